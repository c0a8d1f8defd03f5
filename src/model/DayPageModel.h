#pragma once

#include "model/DayPageRules.h"
#include "model/PlacePickerRules.h"
#include "platform/calendar/CalendarStore.h"
#include "stores/DayEvent.h"
#include "stores/DayNote.h"
#include "stores/DayPlan.h"
#include "stores/LocalTask.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class CalendarService;
class ClockTimer;
class DayNoteStore;
class DayTurn;
class PlansAndDeeds;
class SessionStore;
class SweepModel;
class TaskHub;

// What the day page shows and does, one calendar day at a time: the day
// shown and its moves, the day's note and the cards' lines, the calendars'
// events, the deeds, the standing lines, the sweep's invitation and the
// place picker's lists, and the operations the page calls. The events are
// read on a worker when a day is shown, when the page is opened anew and
// when the calendar folders change; while the page is in sight the model
// ticks every minute and reads the day again once the last read is five
// minutes old. Out of sight nothing runs. One changed() tells of every
// change.
class DayPageModel : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kTickMs = 60 * 1000;
    static constexpr qint64 kRereadSeconds = 300;
    // Coming in sight, the page syncs quietly unless a sync was tried
    // within this many seconds.
    static constexpr double kStaleSyncSeconds = 60;

    // Begins a round on a plan; syncs quietly unless a sync was tried
    // within the seconds, and says whether it ran one.
    using Take = std::function<void(const DayPlan &)>;
    using SyncIfStale = std::function<void(double withinSeconds, std::function<void(bool ran)> done)>;

    // All must outlive it.
    DayPageModel(DayNoteStore &days, const SessionStore &store, CalendarService &calendars, const AppSettings &settings,
                 TaskHub &tasks, PlansAndDeeds &plans, SweepModel &sweep, const DayTurn &turn, Take take,
                 SyncIfStale syncIfStale, QObject *parent = nullptr);
    ~DayPageModel() override;

    // A still picture: the model reads what is there, asks nothing of the
    // calendars' access, never ticks and never syncs.
    void setStill(bool still);
    // The page shown or hidden: in sight, the model ticks, and coming in
    // sight it reads the day anew and syncs if the last sync is stale.
    void setInSight(bool inSight);
    bool isInSight() const { return m_inSight; }

    // The day shown; every change of it reads the day anew.
    QDate day() const { return m_day; }
    // Noon of the shown day: the instant the day's stores are asked with.
    QDateTime dayMoment() const;
    void setDay(const QDate &day);
    void move(int days);
    void showToday();
    QDate today() const;
    bool isToday() const;
    bool isPastDay() const;
    // The time as of the last tick or read, and its minute of the day.
    QDateTime now() const { return m_now; }
    int nowMinute() const;
    // The minute of now on today, for the sheets; nothing on another day.
    std::optional<int> nowForSheets() const;
    // When the page was opened anew (its hour decides which card leads),
    // how many times it was, and when the day was last read.
    QDateTime openedAt() const { return m_openedAt; }
    int openings() const { return m_openings; }
    QDateTime lastRead() const { return m_lastRead; }
    // Opens the page anew: the cards take the note's lines, the calendars'
    // access is looked at again and the day is read.
    void reread();

    // The cards' lines: the note's when the page was opened, then what the
    // user typed; after a sync an empty card takes the note's line.
    QString intention() const { return m_intention; }
    QString reflection() const { return m_reflection; }
    // What the timeline shows of the shown day: the calendars' events (the
    // program's own copies left out; they belong to the shown day only:
    // another day's never show while its own are read), the day note's
    // plans in stored order, the deeds and the calendars' copies of rounds,
    // whether it is today and the minute of now, and the calendars' access.
    struct Line
    {
        QList<DayEvent> events;
        QList<DayPlan> plans;
        QList<DayDeed> deeds;
        QList<DayDeed> calendarDeeds;
        bool today = false;
        int nowMinute = 0;
        CalendarAccess access = CalendarAccess::NotDetermined;
        bool operator==(const Line &) const = default;
    };
    Line line() const;

    // What the rest of the page shows: the title of the day, whether it is
    // today, the standing lines, the looks of the two cards (by the hour the
    // page was opened) and the sweep banner's message while today invites a
    // sweep.
    struct Shown
    {
        QString title;
        bool today = false;
        QList<DayPageRules::StandingLine> standing;
        DayPageRules::CardLook morning;
        DayPageRules::CardLook evening;
        std::optional<QString> sweepBanner;
    };
    Shown shown() const;

    // Whether a tap on a free stretch places a deed (see DayPageRules::placesDeed).
    bool placesDeed(std::optional<bool> column, int slotEnd) const;

    // The place picker's lists for the shown day: the open tasks (those
    // planned on it first, the undated ones apart) and the daily practices.
    struct Picker
    {
        PlacePickerRules::Split tasks;
        QList<LocalTask> practices;
    };
    Picker picker() const;

    // Today, tomorrow, or the short month and day of the date.
    static QString nearDayLabel(const QDateTime &date);

    // The cards write only what the user typed into the shown day's note.
    void setIntention(const QString &text);
    void setReflection(const QString &text);
    // A timed plan of the task (or of "作務" with none), or a hand-written
    // deed of the task's title, at minutes of the shown day.
    void place(const std::optional<LocalTask> &task, bool isDaily, int start, int minutes, bool asDeed);
    // A plan of the task on the shown day, with no time yet.
    void placeOnDay(const LocalTask &task);
    // A new local task of the title, shown in the task list at once.
    std::optional<LocalTask> addTask(const QString &title);
    // Gives the plan a time and length; without a length (a dropped plan)
    // it keeps its own.
    void movePlan(const QUuid &id, int start, std::optional<int> minutes = std::nullopt);
    void removePlan(const QUuid &id);
    bool editDeed(const QUuid &id, const QString &title, int start, int minutes);
    void removeDeed(const QUuid &id);
    // Takes the plan to the timer; what a screen reader is told of it.
    QString start(const DayPlan &plan);
    // Asks for the calendars' access and reads the day again.
    void askForCalendars();

signals:
    void changed();

private:
    void gather();
    void takeEvents(const QList<DayEvent> &raw);
    void deriveDeeds();
    void adoptFromSync();
    void syncIfStale();
    void tick();

    DayNoteStore &m_days;
    const SessionStore &m_store;
    CalendarService &m_calendars;
    const AppSettings &m_settings;
    TaskHub &m_tasks;
    PlansAndDeeds &m_plans;
    SweepModel &m_sweep;
    Take m_take;
    SyncIfStale m_syncIfStale;
    std::unique_ptr<ClockTimer> m_clock;
    bool m_still = false;
    bool m_inSight = false;
    QDate m_day;
    QDateTime m_now;
    QDateTime m_openedAt;
    QDateTime m_lastRead;
    int m_openings = 0;
    QString m_intention;
    QString m_reflection;
    QList<DayEvent> m_events;
    QList<DayDeed> m_deeds;
    QList<DayDeed> m_calendarDeeds;
    QDate m_eventsDay;        // the day m_events and m_calendarDeeds belong to
    quint64 m_eventsRead = 0; // the latest read of the events asked for
};
