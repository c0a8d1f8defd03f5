#pragma once

#include "views/ink/ViewContext.h"
#include "views/timer/RoundsChoice.h"

#include <QWidget>

class InkButton;
class QBoxLayout;
class RunModel;
class TaskChooserView;
class TextBlock;

// The sheet in which the tasks of a rounds run are chosen, in order: the
// hub's open tasks (dated first, the undated behind the fold) and the daily
// practices. A click on a row adds its title to the end of the order or
// takes it out; chosen rows show their place. The bottom bar tells how many
// are chosen and about how long the run takes; confirm hands the titles to
// RunModel::beginRounds and asks to close, cancel only asks to close. The
// choice starts empty each time the sheet is built. On paper, as wide as
// the sheet around it makes it; the list scrolls beyond 300 (times the
// text scale), or beyond the room a short window leaves it.
class RoundsPicker : public QWidget
{
    Q_OBJECT
public:
    RoundsPicker(RunModel &run, const ViewContext &context, QWidget *parent = nullptr);

    const RoundsChoice &choice() const { return m_choice; }
    TaskChooserView *list() const { return m_list; }
    // The divider and the bottom bar, under the list until a sheet takes
    // them as its foot, where they stay in view.
    QWidget *foot() const { return m_foot; }
    // The list gives way to the room its sheet leaves the picker at a
    // width: down to a few rows, so that the title, the explanation and
    // the bar stay in place while it scrolls.
    void giveWay(int width, int room);

signals:
    // The presentation closes the sheet (after confirm or cancel).
    void dismissRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshChoice();
    void confirm();
    // The bar's buttons beside the summary where the width allows, else
    // under it, else under each other.
    void fitBar();

    RunModel &m_run;
    RoundsChoice m_choice;
    QWidget *m_empty = nullptr;
    TaskChooserView *m_list = nullptr;
    QWidget *m_foot = nullptr;
    QWidget *m_bar = nullptr;
    QBoxLayout *m_barLayout = nullptr;
    QBoxLayout *m_buttons = nullptr;
    TextBlock *m_summary = nullptr;
    InkButton *m_cancel = nullptr;
    InkButton *m_confirm = nullptr;
};
