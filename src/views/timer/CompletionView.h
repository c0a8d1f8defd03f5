#pragma once

#include <QWidget>

class AgainButton;
class CompleteTaskButton;
class EnsoMark;
class PutDownButton;
class RunModel;
class RoundsDwellList;
class TextBlock;

// The close of a finished run, in place of the face and controls: the
// brush circle, a word of thanks, what was worked on (after a rounds run,
// the tasks one may stay with), the mode's name, and the ways on: again
// (the same mode at once, RunModel::again), let go (RunModel::putDown)
// and, while a task is linked, mark it done (RunModel::completeSelectedTask
// alone). It follows the run model; its host shows it while
// the engine is finished with a mode.
class CompletionView : public QWidget
{
    Q_OBJECT
public:
    explicit CompletionView(RunModel &run, QWidget *parent = nullptr);

    void refresh();
    // Where its ways on (again, let go, mark done) stand, as laid out.
    QRect actionsArea() const;
    // The brush circle, which gives way where a short room needs its
    // height for the rest.
    void setMarkShown(bool shown);
    bool markShown() const;
    // The height the brush circle takes with its gap below it.
    int markRoom() const;

private:
    RunModel &m_run;
    EnsoMark *m_mark;
    TextBlock *m_thanks;
    TextBlock *m_title;
    QWidget *m_titleRow = nullptr;
    RoundsDwellList *m_rounds;
    TextBlock *m_mode;
    AgainButton *m_again;
    PutDownButton *m_putDown;
    CompleteTaskButton *m_complete;
};
