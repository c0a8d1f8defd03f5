#pragma once

#include "model/PlaceChipLine.h"
#include "stores/LocalTask.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>

class DayNoteStore;
class DayTurn;
class PlansAndDeeds;

// The days one local task is placed on, from today on, and the taps that
// put it on a day or take it off: what the placement chips and the
// placement calendar show and do, for a task of the list or a practice.
// It keeps only the task; the days are read from the day notes at every
// call. changed() tells of every change of the day notes and of the day
// turning.
class TaskPlacement : public QObject
{
    Q_OBJECT
public:
    // All must outlive it.
    TaskPlacement(PlansAndDeeds &plans, const DayNoteStore &days, const DayTurn &day, const LocalTask &task,
                  QObject *parent = nullptr);

    const LocalTask &task() const { return m_task; }
    // The task as it now stands (its title, its id).
    void setTask(const LocalTask &task);

    // The days it lies on from the start of today on, ascending.
    QList<QDateTime> placedDays() const;
    QList<QDate> placedDates() const;
    // What the chips show.
    PlaceChipLine chipLine() const;

    // Puts it on the day that holds `day`, or takes it off that day.
    void placeOn(const QDateTime &day);
    void unplace(const QDateTime &day);
    // Takes it off the day that holds `day` and every later day.
    void unplaceFrom(const QDateTime &day);
    // A tap on a day of the calendar: puts it on that day, or takes it off
    // the day it lies on; days before today do nothing.
    void toggle(const QDate &date);
    // A tap on the today (or tomorrow) chip, as the chip shows it.
    void toggleNear(bool tomorrow);
    // A tap on the other-days chip: with one other day the task comes off
    // it; with several the calendar is wanted (true).
    bool tapOther();

signals:
    void changed();

private:
    PlansAndDeeds &m_plans;
    LocalTask m_task;
};
