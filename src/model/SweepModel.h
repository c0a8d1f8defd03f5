#pragma once

#include "model/RootTab.h"
#include "model/Sweeping.h"
#include "stores/LocalTask.h"
#include "stores/Lookback.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class DayNoteStore;
class DayTurn;
class SessionStore;
class TaskHub;

// The sweep of a sweep day (the days of the month ending in 4 or 9): whether
// one is due, the sweep under way and its page, the quiet task under review,
// the look-back since the last sweep, the guide last set, and what its pages
// do (moving on, keeping or setting down a quiet task, ending or abandoning
// the sweep). The sweep screen works on it; the task list, the day page and
// the settings invite to it, and the main window's tab row marks it.
//
// changed() tells of every change of the sweep under way; dueChanged() that
// needsSweep() may have changed (the tasks, the day notes or the date did).
class SweepModel : public QObject
{
    Q_OBJECT
public:
    // At most this many quiet tasks are asked about in one sweep.
    static constexpr int kSweepLimit = 7;

    // Brings a page of the main window forward; tells the user a notice.
    using Show = std::function<void(RootTab)>;
    using Tell = std::function<void(const QString &)>;

    // All must outlive it.
    SweepModel(TaskHub &tasks, const SessionStore &store, DayNoteStore &days, const DayTurn &turn, Show show, Tell tell,
               QObject *parent = nullptr);

    // A sweep day not yet swept, with local tasks to sweep.
    bool needsSweep() const;
    // The day page invites a sweep: on a sweep day not yet swept, or once
    // the guide set at the last sweep has lapsed.
    bool invitesShikunichi() const;

    std::optional<Sweeping> sweeping() const { return m_sweeping; }
    // A step on, or nothing to abandon the sweep (the day stays unswept).
    void setSweeping(const std::optional<Sweeping> &sweeping);
    // The quiet task of the review under way, if any.
    std::optional<LocalTask> sweepingTask() const;

    // Begins a sweep over today's quiet tasks, from its opening page, on
    // the tasks tab; one under way begins again.
    void begin();
    // The rounds since the last sweep, and the morning and evening words of
    // the same days.
    Lookback::Summary lookback() const;
    QList<Lookback::DayWords> lookbackWords(const Lookback::Summary &summary) const;
    // The text of the guide set at the last sweep, if any.
    std::optional<QString> lastGuide() const;

    // Keeps the quiet task under review, or sets it down, and moves on.
    void answer(bool keep);
    // Ends the sweep: today's guide (when not blank) and the sweep are
    // written to today's note, and the notice tells the user.
    void end(const std::optional<QString> &guide, const QString &notice);

signals:
    void changed();
    void dueChanged();

private:
    std::optional<int> askingIndex() const;

    TaskHub &m_tasks;
    const SessionStore &m_store;
    DayNoteStore &m_days;
    Show m_show;
    Tell m_tell;
    std::optional<Sweeping> m_sweeping;
};
