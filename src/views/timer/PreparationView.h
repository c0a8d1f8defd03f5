#pragma once

#include "core/Mode.h"
#include "views/ink/ViewContext.h"

#include <QWidget>
#include <optional>
#include <utility>

class BreathMark;
class StepMark;
class InkButton;
class RunModel;
class TextBlock;

// The three steps before a round (body, breath, mind), as the model steps
// them: the step's word and reading, a breathing circle in the breath step,
// the instruction, the round's title, three step marks (the current one
// fills in vermilion over its step), a hint, the begin-now button and a
// cancel button. The
// screen owns no timing; it follows RunModel::preparing. A click anywhere,
// Space or Return starts the round now (RunModel::skipPreparation); the
// cancel button or Escape abandons it (RunModel::cancelPreparation). It
// takes the keyboard when shown, so the keys work without a click.
class PreparationView : public QWidget
{
    Q_OBJECT
public:
    PreparationView(RunModel &run, const ViewContext &context, QWidget *parent = nullptr);

    // The step shown (none once the model's preparation is over).
    std::optional<Preparation> step() const { return m_step; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class StepWord;
    class Shrinking;

    // The body (in a scroll area) over the foot.
    std::pair<QWidget *, QWidget *> makeFrame();
    // The step's word, reading, breathing circle, instruction and title.
    void makeStep(QWidget *body);
    // The step marks, the hints, begin now and cancel.
    void makeFoot(QWidget *foot);
    void refresh();
    // Tells a screen reader the step's instruction, once per step.
    void sayStep();
    void skip();
    void cancel();

    ViewContext m_context;
    RunModel &m_run;
    std::optional<Preparation> m_step;
    std::optional<Preparation> m_said; // the step last told, while shown
    StepWord *m_word = nullptr;
    TextBlock *m_reading = nullptr;
    BreathMark *m_breath = nullptr;
    TextBlock *m_instruction = nullptr;
    TextBlock *m_title = nullptr;
    QWidget *m_titleLine = nullptr; // the title with its padding
    QList<StepMark *> m_marks;
    InkButton *m_beginNow = nullptr;
    InkButton *m_cancel = nullptr;
};
