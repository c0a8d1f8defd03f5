#pragma once

#include <QStringList>
#include <QWidget>

class DwellButton;
class QVBoxLayout;
class RunModel;
class TextBlock;

// The end of a rounds run on the completion view: "One round complete."
// and, while some of the run's tasks are still open, a question and one
// button per such task. A click makes that task the current one and stops
// the finished run (RunModel::dwell); nothing begins.
class RoundsDwellList : public QWidget
{
    Q_OBJECT
public:
    explicit RoundsDwellList(RunModel &run, QWidget *parent = nullptr);

    // The titles offered, in the order of their buttons.
    QStringList titles() const { return m_titles; }

    void refresh();

private:
    void rebuild(const QStringList &titles);

    RunModel &m_run;
    TextBlock *m_heading;
    TextBlock *m_question;
    QWidget *m_buttons;
    QVBoxLayout *m_buttonsLayout;
    QStringList m_titles;
    QList<DwellButton *> m_buttonList;
};
