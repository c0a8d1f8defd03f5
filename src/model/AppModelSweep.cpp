/*
 * Runs the periodic review of local tasks, one task at a time. beginSweep picks the quiet tasks
 * through Sweep::quiet with kSweepLimit, stores them in m_sweeping at an opening step and switches
 * to the tasks tab. answerSweep keeps or sets aside the task at the current asking step, then
 * moves on to the next index or to tidying. endSweep saves an optional guide, marks the day swept
 * and clears m_sweeping. needsSweep and invitesShikunichi read the swept state and the guides from
 * the day-note store.
 */
#include "model/AppModel.h"

#include "platform/time/Clock.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "stores/Shikunichi.h"
#include "stores/Sweep.h"

#include <algorithm>

namespace {
// Whether any stored task is not deleted, read in place.
bool hasLiveTask(const QList<LocalTask> &tasks)
{
    return std::any_of(tasks.cbegin(), tasks.cend(), [](const LocalTask &t) { return !t.deletedAt; });
}
} // namespace

bool AppModel::needsSweep() const
{
    const QDateTime now = Clock::current().now();
    // A sweep is due only on a sweep day that is not yet swept and only when at least one task is
    // not deleted.
    return Shikunichi::isSweepDay(now) && !m_days->isSwept(now) && hasLiveTask(m_taskHub->local().allTasks());
}

void AppModel::setSweeping(const std::optional<Sweeping> &sweeping)
{
    assign(m_sweeping, sweeping, &AppModel::sweepingChanged);
}

std::optional<int> AppModel::sweepingIndex() const
{
    // An index exists only at an asking step and only when it lies within the stored targets.
    // Otherwise nullopt is returned, which makes answerSweep do nothing.
    if (!m_sweeping || m_sweeping->step.kind != SweepStep::Kind::asking)
        return std::nullopt;
    const int i = m_sweeping->step.index;
    if (i < 0 || i >= m_sweeping->targets.size())
        return std::nullopt;
    return i;
}

std::optional<LocalTask> AppModel::sweepingTask() const
{
    if (const std::optional<int> i = sweepingIndex())
        return m_sweeping->targets.at(*i);
    return std::nullopt;
}

void AppModel::beginSweep()
{
    const QList<LocalTask> targets = Sweep::quiet(m_taskHub->local().allTasks(), Clock::current().now(), kSweepLimit);
    setSweeping(Sweeping{SweepStep::opening(), targets});
    setTab(RootTab::tasks);
}

Lookback::Summary AppModel::lookback() const
{
    const QDateTime now = Clock::current().now();
    return Lookback::summary(m_store->records(), m_days->lastSwept(now), now);
}

void AppModel::answerSweep(bool keep)
{
    const std::optional<int> i = sweepingIndex();
    if (!i)
        return;
    // The targets are copied because setSweeping below replaces m_sweeping.
    const QList<LocalTask> targets = m_sweeping->targets;
    const QDateTime now = Clock::current().now();
    if (keep)
        m_taskHub->local().markReviewed(targets.at(*i).id, now);
    else
        m_taskHub->local().setAside(targets.at(*i).id, now);
    m_taskHub->reload();
    const int next = *i + 1;
    // Example: with three targets, answering index 2 gives next 3, which is not below 3, so the
    // step becomes tidying.
    setSweeping(Sweeping{next < targets.size() ? SweepStep::asking(next) : SweepStep::tidying(), targets});
}

void AppModel::endSweep(const std::optional<QString> &guide)
{
    const QDateTime now = Clock::current().now();
    if (guide) {
        // A guide of only whitespace is not saved, but the day is still marked swept.
        const QString trimmed = guide->trimmed();
        if (!trimmed.isEmpty())
            m_days->setGuide(trimmed, now);
    }
    m_days->markSwept(now, now);
    setSweeping(std::nullopt);
}

bool AppModel::invitesShikunichi() const
{
    const QDateTime now = Clock::current().now();
    // No invitation once today is swept or while a sweep is open. On a sweep day there is always
    // one; on other days only when there is no current guide but an earlier guide exists.
    if (m_days->isSwept(now) || m_sweeping)
        return false;
    if (Shikunichi::isSweepDay(now))
        return true;
    if (m_days->currentGuide(now))
        return false;
    return m_days->lastGuide(now).has_value();
}
