#pragma once

#include "views/timer/RunningFit.h"

#include <QObject>
#include <array>
#include <vector>

class CompleteTaskButton;
class Crossfade;
class EncoreButton;
class PrimaryButton;
class PutDownButton;
class QAbstractButton;
class QVBoxLayout;
class QWidget;
class QuietButton;
class Reveal;
class RunModel;
class TextBlock;
struct TimerViewState;

// The timer screen's controls and the panel below them, rows of the
// running column: reset, begin/pause/resume and next; and, while paused
// and through every break, the help line, let go and mark done, and the
// offer of one more sitting with its line. The offer stands below the
// controls where the column has room, else in a slot above them.
class TimerControls : public QObject
{
    Q_OBJECT
public:
    // Adds the slot, the controls and the panel to `column`'s layout.
    TimerControls(QWidget *column, QVBoxLayout *columnLayout);

    // Each button makes one call of the run model.
    void connectTo(RunModel *run);
    // The buttons of the state `s`, and the panel as the paused look has it
    // (`kept`): its room is kept in every state of the phase.
    void show(const TimerViewState &s, const TimerViewState &kept);
    // The panel shown or not: at once where `settled`, else with its
    // motion; `newState` has it follow what it holds.
    void showPanel(bool shown, bool settled, bool newState);
    // The offer of one more sitting above the controls or below them.
    void placeEncore(bool above);
    // The line under the offer held as tall as it reads either way at
    // `width` (the column's), as the fit measured it.
    void holdEncoreLine(int width);
    // The help line and the offer's line where the layout leaves them.
    void showRows(bool help, bool encoreLine);
    bool wantsEncore() const { return m_wantsEncore; }

    // The rows of the sitting's column (the controls, the help line, let go
    // and mark done), and the offer's rows of a walk's, at `width`.
    void measureSit(std::vector<RunningFit::Row> &rows, int width) const;
    void measureEncore(std::vector<RunningFit::Row> &rows, int width) const;
    // The line under the offer at `width` (the column's), as tall as it
    // reads either way.
    int encoreLineHeight(int width) const;

    QWidget *controls() const { return m_controls; }
    QWidget *helpRow() const { return m_helpRow; }
    QWidget *putDownRow() const { return m_putDownRow; }
    QWidget *encoreButtonRow() const { return m_encoreButtonRow; }
    QWidget *encoreLineRow() const { return m_encoreLineRow; }
    PrimaryButton *primary() const { return m_primary; }
    Crossfade *controlsFade() const { return m_controlsFade; }
    Reveal *panelBox() const { return m_panelBox; }
    // After one of these, the keyboard goes on to the main button.
    std::vector<QAbstractButton *> actions() const;

private:
    void makeControls(QWidget *column);
    void makePanel();
    void makeEncore();

    QWidget *m_encoreSlot = nullptr;
    QWidget *m_controls = nullptr;
    Crossfade *m_controlsFade = nullptr;
    QuietButton *m_reset = nullptr;
    PrimaryButton *m_primary = nullptr;
    QuietButton *m_nextPhase = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    Reveal *m_panelBox = nullptr;
    TextBlock *m_help = nullptr;
    QWidget *m_helpRow = nullptr;
    QWidget *m_putDownRow = nullptr;
    PutDownButton *m_putDown = nullptr;
    CompleteTaskButton *m_complete = nullptr;
    QWidget *m_encoreRow = nullptr;
    EncoreButton *m_encore = nullptr;
    QWidget *m_encoreButtonRow = nullptr;
    TextBlock *m_encoreLine = nullptr;
    QWidget *m_encoreLineRow = nullptr;
    std::array<TextBlock *, 2> m_encoreLineTwins{};
    bool m_wantsEncore = false;
};
