#pragma once

#include "views/tasks/TodoPopover.h"

#include <QDateTime>

class MonthGrid;
class TaskRowModel;

// The due day of a local task: a month to pick a day in, "日を決めない"
// and "決める". A click picks a day; "決める", or Return on a day, sets it
// through the row's model and closes; "日を決めない" clears the due day.
class DuePopover : public TodoPopover
{
    Q_OBJECT
public:
    DuePopover(QWidget *anchor, TaskRowModel &model);

    // The day picked so far: the task's due day, else today.
    QDateTime picked() const { return m_picked; }
    // Opens below the anchor with the keyboard on the picked day.
    void openForTyping();
    // Whether it closed on a choice (a day, or none), not dismissed.
    bool decided() const { return m_decided; }

signals:
    void pickedChanged(const QDateTime &day);

private:
    QDateTime m_picked;
    bool m_decided = false;
    MonthGrid *m_calendar = nullptr;
};
