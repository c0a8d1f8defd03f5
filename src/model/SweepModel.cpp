/*
 * Tracks the sweep-day review against the program's clock. begin() takes the quiet tasks, answer()
 * walks them one by one and writes each verdict to the local store, and end() writes the guide and
 * the swept mark. Every change of the sweep under way passes through setSweeping().
 */
#include "model/SweepModel.h"

#include "model/DayTurn.h"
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

SweepModel::SweepModel(TaskHub &tasks, const SessionStore &store, DayNoteStore &days, const DayTurn &turn, Show show,
                       Tell tell, QObject *parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_store(store)
    , m_days(days)
    , m_show(std::move(show))
    , m_tell(std::move(tell))
{
    // Each source that needsSweep() reads is relayed as dueChanged().
    connect(&tasks.local(), &LocalTaskStore::changed, this, &SweepModel::dueChanged);
    connect(&days, &DayNoteStore::changed, this, &SweepModel::dueChanged);
    connect(&turn, &DayTurn::turned, this, &SweepModel::dueChanged);
}

bool SweepModel::needsSweep() const
{
    const QDateTime now = Clock::current().now();
    return Shikunichi::isSweepDay(now) && !m_days.isSwept(now) && hasLiveTask(m_tasks.local().allTasks());
}

bool SweepModel::invitesShikunichi() const
{
    const QDateTime now = Clock::current().now();
    // A swept day or a sweep under way never invites; a sweep day does; otherwise only a past
    // guide with none current invites.
    if (m_days.isSwept(now) || m_sweeping)
        return false;
    if (Shikunichi::isSweepDay(now))
        return true;
    if (m_days.currentGuide(now))
        return false;
    return m_days.lastGuide(now).has_value();
}

void SweepModel::setSweeping(const std::optional<Sweeping> &sweeping)
{
    // Equal sweeps emit nothing; Step's equality compares index only for asking.
    if (m_sweeping == sweeping)
        return;
    m_sweeping = sweeping;
    emit changed();
}

std::optional<int> SweepModel::askingIndex() const
{
    if (!m_sweeping || m_sweeping->step.kind != Sweeping::Step::Kind::asking)
        return std::nullopt;
    const int i = m_sweeping->step.index;
    // An index outside the targets gives nothing, so callers never pass it to at().
    if (i < 0 || i >= m_sweeping->targets.size())
        return std::nullopt;
    return i;
}

std::optional<LocalTask> SweepModel::sweepingTask() const
{
    if (const std::optional<int> i = askingIndex())
        return m_sweeping->targets.at(*i);
    return std::nullopt;
}

void SweepModel::begin()
{
    // At most kSweepLimit quiet tasks are taken now; the new sweep replaces any under way, then
    // the tasks tab is shown.
    const QList<LocalTask> targets = Sweep::quiet(m_tasks.local().allTasks(), Clock::current().now(), kSweepLimit);
    setSweeping(Sweeping{Sweeping::Step::opening(), targets});
    m_show(RootTab::tasks);
}

Lookback::Summary SweepModel::lookback() const
{
    const QDateTime now = Clock::current().now();
    return Lookback::summary(m_store.records(), m_days.lastSwept(now), now);
}

QList<Lookback::DayWords> SweepModel::lookbackWords(const Lookback::Summary &summary) const
{
    return Lookback::words(m_days.notes(), summary.from, summary.to);
}

std::optional<QString> SweepModel::lastGuide() const
{
    if (const auto last = m_days.lastGuide(Clock::current().now()))
        return last->text;
    return std::nullopt;
}

void SweepModel::answer(bool keep)
{
    const std::optional<int> i = askingIndex();
    if (!i)
        return;
    // The targets are copied because setSweeping() replaces m_sweeping; with three targets,
    // answering index 2 gives 3, not below 3, so tidying follows.
    const QList<LocalTask> targets = m_sweeping->targets;
    const QDateTime now = Clock::current().now();
    if (keep)
        m_tasks.local().markReviewed(targets.at(*i).id, now);
    else
        m_tasks.local().setAside(targets.at(*i).id, now);
    m_tasks.reload();
    const int next = *i + 1;
    setSweeping(Sweeping{next < targets.size() ? Sweeping::Step::asking(next) : Sweeping::Step::tidying(), targets});
}

void SweepModel::end(const std::optional<QString> &guide, const QString &notice)
{
    const QDateTime now = Clock::current().now();
    if (guide) {
        // A guide that trims to nothing is not stored; the day is marked swept regardless, and the
        // sweep is cleared before the notice.
        const QString trimmed = guide->trimmed();
        if (!trimmed.isEmpty())
            m_days.setGuide(trimmed, now);
    }
    m_days.markSwept(now, now);
    setSweeping(std::nullopt);
    m_tell(notice);
}
