/*
 * Drives the day page: it keeps the shown day, the cards' texts and the day's events and deeds,
 * and emits changed() whenever any of them may differ. Deeds are derived at once from the session
 * store's records. Events are read asynchronously through CalendarService::readEvents, with a
 * counter so that only the latest read is taken. A ClockTimer ticks only while the page is in
 * sight and not still; each tick refreshes now and gathers again once the last read is old enough.
 * Coming in sight and every change of day go through reread, which resets the opened moment,
 * counts an opening and calls gather.
 */
#include "model/DayPageModel.h"

#include "core/L.h"

#include "core/AppSettings.h"
#include "model/DayClock.h"
#include "model/DayTurn.h"
#include "model/PlansAndDeeds.h"
#include "model/SweepModel.h"
#include "platform/time/Clock.h"
#include "sources/CalendarService.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

#include <QPointer>

namespace {

// Read from Clock::current() on every call, so the today checks follow the date turning without
// any cached date.
QDate currentDate()
{
    return Clock::current().now().toLocalTime().date();
}

} // namespace

DayPageModel::DayPageModel(DayNoteStore &days, const SessionStore &store, CalendarService &calendars,
                           const AppSettings &settings, TaskHub &tasks, PlansAndDeeds &plans, SweepModel &sweep,
                           const DayTurn &turn, Take take, SyncIfStale syncIfStale, QObject *parent)
    : QObject(parent)
    , m_days(days)
    , m_store(store)
    , m_calendars(calendars)
    , m_settings(settings)
    , m_tasks(tasks)
    , m_plans(plans)
    , m_sweep(sweep)
    , m_take(std::move(take))
    , m_syncIfStale(std::move(syncIfStale))
    , m_clock(std::make_unique<ClockTimer>())
{
    // The day starts as today. The opened, now and last-read moments share one instant, so the
    // first tick measures from construction.
    const QDateTime now = Clock::current().now();
    m_day = now.toLocalTime().date();
    m_now = m_openedAt = m_lastRead = now;
    m_clock->setInterval(kTickMs);
    // The timer is started only by setInSight; constructing the model never ticks.
    connect(m_clock.get(), &ClockTimer::timeout, this, &DayPageModel::tick);

    connect(&days, &StoreBase::changed, this, &DayPageModel::changed);
    // A change of the session records redoes only the deeds, not the calendar read.
    connect(&store, &StoreBase::changed, this, &DayPageModel::deriveDeeds);
    connect(&calendars, &CalendarService::authorizationChanged, this, &DayPageModel::changed);
    connect(&sweep, &SweepModel::changed, this, &DayPageModel::changed);
    // The shown day stays when the date turns; whether it is today follows
    // at once. A page out of sight reads it all again when it comes in sight.
    connect(&turn, &DayTurn::turned, this, [this] {
        if (m_inSight)
            tick();
    });
    // Without a calendar store there is nothing to listen to; with one, its changes gather again
    // only while in sight.
    if (CalendarStore *calendarStore = calendars.store())
        connect(calendarStore, &CalendarStore::changed, this, [this] {
            if (m_inSight)
                gather();
        });
}

DayPageModel::~DayPageModel() = default;

void DayPageModel::setStill(bool still)
{
    // Setting still stops the timer, but clearing it starts nothing; the next setInSight(true)
    // does that.
    m_still = still;
    if (still)
        m_clock->stop();
}

void DayPageModel::setInSight(bool inSight)
{
    m_inSight = inSight;
    // A still model records sight but never starts the timer, rereads or syncs.
    if (m_still)
        return;
    if (!inSight) {
        m_clock->stop();
        return;
    }
    m_clock->start();
    // Reading comes before the sync, so the stored note shows at once; a sync that ran then hands
    // its lines over through adoptFromSync.
    reread();
    syncIfStale();
}

QDateTime DayPageModel::dayMoment() const
{
    return QDateTime(m_day, QTime(12, 0));
}

void DayPageModel::setDay(const QDate &day)
{
    // An invalid date is ignored, which keeps the shown day and skips the reread.
    if (!day.isValid())
        return;
    m_day = day;
    reread();
}

void DayPageModel::move(int days)
{
    setDay(DayPageRules::moved(m_day, days));
}

void DayPageModel::showToday()
{
    setDay(currentDate());
}

QDate DayPageModel::today() const
{
    return currentDate();
}

bool DayPageModel::isToday() const
{
    return m_day == currentDate();
}

bool DayPageModel::isPastDay() const
{
    return m_day < currentDate();
}

int DayPageModel::nowMinute() const
{
    // Computed from m_now, the last tick or read, not the live clock, so it can lag by up to one
    // tick.
    return DayClock::minutesOf(m_now);
}

std::optional<int> DayPageModel::nowForSheets() const
{
    // Another day gives nullopt; today gives the minute of the last tick.
    if (!isToday())
        return std::nullopt;
    return nowMinute();
}

void DayPageModel::reread()
{
    // m_openedAt decides in shown() which card leads, so every reread can change the cards' looks.
    m_openedAt = m_now = Clock::current().now();
    ++m_openings;
    const DayNote shown = m_days.note(dayMoment());
    m_intention = shown.intention;
    m_reflection = shown.reflection;
    // A still model never touches the authorization.
    if (!m_still)
        m_calendars.refreshAuthorization();
    gather();
}

DayPageModel::Line DayPageModel::line() const
{
    Line line;
    line.events = m_events;
    // The plans are read from the note on each call, while events and deeds are the cached results
    // of the last read.
    line.plans = m_days.note(dayMoment()).plans;
    line.deeds = m_deeds;
    line.calendarDeeds = m_calendarDeeds;
    line.today = isToday();
    line.nowMinute = nowMinute();
    line.access = m_calendars.authorization();
    return line;
}

DayPageModel::Shown DayPageModel::shown() const
{
    Shown shown;
    shown.title = DayPageRules::title(m_day, Lang::isJapanese());
    shown.today = isToday();
    shown.standing = DayPageRules::standing(m_day, m_days);
    // The hour of opening, not the current hour, decides the cards, so they keep their look while
    // the page stays open past 17:00.
    const int openedHour = m_openedAt.toLocalTime().time().hour();
    shown.morning = DayPageRules::morningCard(openedHour);
    shown.evening = DayPageRules::eveningCard(openedHour);
    // The banner shows only on today and only while the sweep invites one.
    if (shown.today && m_sweep.invitesShikunichi())
        shown.sweepBanner = DayPageRules::bannerText(currentDate().day());
    return shown;
}

bool DayPageModel::placesDeed(std::optional<bool> column, int slotEnd) const
{
    return DayPageRules::placesDeed(column, isPastDay(), isToday(), slotEnd, nowMinute());
}

DayPageModel::Picker DayPageModel::picker() const
{
    QList<QUuid> placed;
    // The task ids already planned on the shown day; plans with no task are skipped.
    for (const DayPlan &p : m_days.note(dayMoment()).plans)
        if (p.taskID)
            placed << *p.taskID;
    const LocalTaskStore &local = m_tasks.local();
    const QList<LocalTask> samu = PlacePickerRules::samu(local.open(), placed, Clock::current().now());
    return Picker{PlacePickerRules::split(samu, placed), local.daily()};
}

QString DayPageModel::nearDayLabel(const QDateTime &date)
{
    return PlansAndDeeds::nearDayLabel(date);
}

void DayPageModel::setIntention(const QString &text)
{
    m_intention = text;
    m_days.setIntention(text, dayMoment());
}

void DayPageModel::setReflection(const QString &text)
{
    m_reflection = text;
    m_days.setReflection(text, dayMoment());
}

void DayPageModel::place(const std::optional<LocalTask> &task, bool isDaily, int start, int minutes, bool asDeed)
{
    if (!asDeed) {
        DayPlan plan;
        plan.id = QUuid::createUuid();
        // A plan with no task has no task id and takes the title "作務"; a task's title is flattened
        // to one line.
        plan.taskID = task ? std::optional<QUuid>(task->id) : std::nullopt;
        plan.isDaily = isDaily;
        plan.title = task ? DayPageRules::oneLine(task->title) : QStringLiteral("作務");
        plan.startMinutes = start;
        plan.minutes = minutes;
        plan.timed = true;
        m_plans.placePlan(plan, dayMoment());
    } else {
        m_plans.writeDeed(task ? task->title : QString(), start, minutes, dayMoment());
        // The deeds are derived again at once after a deed is written.
        deriveDeeds();
    }
}

void DayPageModel::placeOnDay(const LocalTask &task)
{
    m_plans.placeOnDay(task, dayMoment());
}

std::optional<LocalTask> DayPageModel::addTask(const QString &title)
{
    std::optional<LocalTask> task = m_tasks.local().add(title, std::nullopt);
    // Reloads only when a task was made; nullopt is passed back as is.
    if (task)
        m_tasks.reload();
    return task;
}

void DayPageModel::movePlan(const QUuid &id, int start, std::optional<int> minutes)
{
    const QDateTime day = dayMoment();
    // Without a length, the stored plan's is taken. If the id is not on the shown day, nothing
    // moves.
    if (!minutes)
        for (const DayPlan &p : m_days.note(day).plans)
            if (p.id == id)
                minutes = p.minutes;
    if (minutes)
        m_plans.movePlan(id, start, *minutes, day);
}

void DayPageModel::removePlan(const QUuid &id)
{
    m_plans.removePlan(id, dayMoment());
}

bool DayPageModel::editDeed(const QUuid &id, const QString &title, int start, int minutes)
{
    const bool edited = m_plans.editDeed(id, title, start, minutes, dayMoment());
    // The deeds are derived again even when the edit failed.
    deriveDeeds();
    return edited;
}

void DayPageModel::removeDeed(const QUuid &id)
{
    m_plans.removeDeed(id);
    deriveDeeds();
}

QString DayPageModel::start(const DayPlan &plan)
{
    m_take(plan);
    // The plan's title fills {0} of the message.
    return L(QStringLiteral("「{0}」に向かいます。"), plan.title);
}

void DayPageModel::askForCalendars()
{
    m_calendars.requestAccess();
    // The page reads again right after asking; a later change of access only emits changed,
    // through the constructor's connection.
    reread();
}

void DayPageModel::gather()
{
    // Deeds are read synchronously on every gather; events follow asynchronously below.
    m_deeds = DayDeed::deeds(m_store.records(), m_day);
    m_lastRead = Clock::current().now();
    // Another day's events never show on this one while its own are read.
    if (m_eventsDay != m_day) {
        // The events are cleared only when the day changed, so rereads of the same day keep the
        // old events until the new ones come.
        m_events.clear();
        m_calendarDeeds.clear();
        m_eventsDay = m_day;
    }
    // The calendars are expanded on a worker (they may hold many repeating
    // items); the events follow when read, unless a newer read has begun.
    const quint64 read = ++m_eventsRead;
    m_calendars.readEvents(m_day, m_settings.visibleCalendarIDs(), *this, [this, read](const QList<DayEvent> &raw) {
        if (read == m_eventsRead)
            takeEvents(raw);
    });
    // This first changed shows the new deeds and, on a new day, the cleared events; takeEvents
    // emits again later.
    emit changed();
}

void DayPageModel::takeEvents(const QList<DayEvent> &raw)
{
    const QList<DayPlan> timed = m_days.note(dayMoment()).timedPlans();
    // Events are filtered against the records and the shown day's timed plans; the calendar deeds
    // are matched against all records, not only this day's.
    m_events = DayEvent::withoutOwn(raw, m_store.records(), timed, m_day);
    m_calendarDeeds = DayEvent::recordCopies(raw, m_store.allRecords(), m_day);
    emit changed();
}

void DayPageModel::deriveDeeds()
{
    m_deeds = DayDeed::deeds(m_store.records(), m_day);
    emit changed();
}

void DayPageModel::adoptFromSync()
{
    const DayNote shown = m_days.note(dayMoment());
    // Only an empty card takes the synced line, so text typed before the sync ended is kept.
    if (m_intention.isEmpty())
        m_intention = shown.intention;
    if (m_reflection.isEmpty())
        m_reflection = shown.reflection;
    gather();
}

void DayPageModel::syncIfStale()
{
    // The QPointer guards the callback: if the model is gone when the sync ends, nothing is done.
    QPointer<DayPageModel> self(this);
    m_syncIfStale(kStaleSyncSeconds, [self](bool ran) {
        if (self && ran)
            self->adoptFromSync();
    });
}

void DayPageModel::tick()
{
    m_now = Clock::current().now();
    // With kRereadSeconds at 300 and a one-minute tick, about the fifth tick after a read gathers;
    // the other ticks only emit changed so that now moves.
    if (m_lastRead.secsTo(m_now) >= kRereadSeconds)
        gather();
    else
        emit changed();
}
