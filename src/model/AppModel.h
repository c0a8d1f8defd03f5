#pragma once

#include "core/Mode.h"
#include "core/Models.h"
#include "model/AppCollaborators.h"
#include "model/RootTab.h"
#include "sources/NewVersion.h"
#include "sources/PlanNotice.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class CalendarNames;
class ClockTimer;
class DayPageModel;
class DayTurn;
class HistoryPageModel;
class PlansAndDeeds;
class PracticeShelfModel;
class RunModel;
class RunSounds;
class SanshinModel;
class SettingsModel;
class SweepModel;
class SyncStore;
class TaskListModel;

// The one coordinator of the program. Over the collaborators it is given
// (the timer engine, the stores, the calendar service, the task hub, the
// sync service and the Google sign-in: AppCollaborators) it makes the
// screens' models, each from the collaborators and operations it uses, and
// does what concerns several of them: a round's end (the record, its
// calendar event, the task's progress, the bell, the notices; all in
// AppModelRoundEnds.cpp), sync, the day's turn, the notice banner, the main
// window's page and the start. It hands none of its collaborators out.
// Everything runs on the main thread; timed work runs on Clock::current().
class AppModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> notice READ notice WRITE setNotice NOTIFY noticeChanged)
    Q_PROPERTY(RootTab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QList<PlanNotice::Item> planNotices READ planNotices NOTIFY planNoticesChanged)
    Q_PROPERTY(QList<PlanNotice::Item> planArrivals READ planArrivals NOTIFY planArrivalsChanged)
    Q_PROPERTY(std::optional<AppModel::ScheduledEnd> scheduledEnd READ scheduledEnd NOTIFY scheduledEndChanged)
    Q_PROPERTY(std::optional<NewVersion::Found> newVersion READ newVersion WRITE setNewVersion NOTIFY newVersionChanged)
    Q_PROPERTY(bool showsSanshinFooter READ showsSanshinFooter NOTIFY showsSanshinFooterChanged)

public:
    // Milliseconds after which a notice clears itself.
    static constexpr qint64 kNoticeMs = 4000;

    struct ScheduledEnd
    {
        QDateTime at;
        QString title;
        bool operator==(const ScheduledEnd &) const = default;
    };

    // Seconds after a local change before the quiet sync, and the delay of a
    // sync that comes due while another runs.
    static constexpr double kSyncDelaySeconds = 5;
    static constexpr double kSyncRetrySeconds = 10;
    // Quiet sync failures are told at most this often.
    static constexpr qint64 kFailureQuietSeconds = 1800;
    static constexpr qint64 kDisconnectedNoticeMs = 1500;

    using Parts = AppModelParts;

    // The collaborators must outlive the model.
    explicit AppModel(AppCollaborators &collaborators, QObject *parent = nullptr);
    ~AppModel() override;

    // The screens' models. The run and the sweep are made with the model;
    // the others when first asked for, so that nothing is built or followed
    // for a screen nobody opens.
    RunModel &run();
    SweepModel &sweep();
    TaskListModel &taskList();
    DayPageModel &dayPage();
    HistoryPageModel &historyPage();
    SettingsModel &settingsPage();
    PracticeShelfModel &practices();
    SanshinModel &sanshin();

    // The local date; dayChanged() tells when it turns (at midnight, or
    // found on waking or after the clock was set), once the model has
    // ordered the tasks and scheduled the plan notices of the new day.
    QDate today() const;

    // Observable state.
    std::optional<QString> notice() const { return m_notice; }
    void setNotice(const std::optional<QString> &notice);
    RootTab tab() const { return m_tab; }
    void setTab(RootTab tab);
    QList<PlanNotice::Item> planNotices() const { return m_planNotices; }
    QList<PlanNotice::Item> planArrivals() const { return m_planArrivals; }
    std::optional<ScheduledEnd> scheduledEnd() const { return m_scheduledEnd; }
    std::optional<NewVersion::Found> newVersion() const { return m_newVersion; }
    void setNewVersion(const std::optional<NewVersion::Found> &found);

    // The transient notice: shown now, cleared after 4 s unless replaced.
    void showNotice(const QString &text);

    // The files that could not be read at start and were kept aside (their
    // stores and settings started empty): one line for each, in the
    // interface language. They stay until the user dismisses them, so that
    // an introduction in front or a passing notice cannot hide them.
    QStringList keptAside() const { return m_keptAside; }
    void dismissKeptAside();
    // What the notice banner shows: the transient notice while there is one
    // (it is brief), else why changes wait to be written (until they are),
    // else the kept-aside lines, which only the user puts away.
    struct NoticeBanner
    {
        QString text;
        bool dismissable = false;
        bool operator==(const NoticeBanner &) const = default;
    };
    std::optional<NoticeBanner> noticeBanner() const;
    // Why changes wait to be written, a line for each file (none: nothing
    // waits), and a try to write them now, which gives whether nothing waits.
    QStringList waitingLines() const;
    bool writeWhatWaits();

    // The program is ending (quit, a closed last window, a signal, the end of
    // the session): a round under way is let go as stop() lets it go, so its
    // worked part is recorded, saved and written back to its task now rather
    // than on a later turn that will never come. A preparation is dropped.
    // Later calls do nothing. What still waits to be written is tried once
    // more.
    //
    // Quietly: the screens are past use (the process is in exit(), its
    // display gone and Qt's own objects half torn down), so the model and its
    // collaborators send no Qt signal while it records; only the files are
    // written.
    enum class Ending { withScreens, quietly };
    void endForQuit(Ending ending = Ending::withScreens);

    // A tap on a plan's notice: the plan of that day taken as the round's.
    void takePlan(const QUuid &planID, const QString &day);

    // Looks for a newer version (at most once a day once one was found);
    // done, when given, is called once the answer is in.
    void lookForNewVersion(std::function<void()> done = {});
    // The footer shows the day's mind, except on the timer tab while a run
    // is set up.
    bool showsSanshinFooter() const;

    // Sync now: syncNow runs one sync and gives the text of its outcome;
    // syncIfStale runs a quiet sync unless one was tried within the last
    // seconds and gives whether it ran one.
    void syncNow(bool quiet, std::function<void(QString)> done = {});
    void syncIfStale(double withinSeconds, std::function<void(bool)> done = {});

signals:
    void noticeChanged();
    void keptAsideChanged();
    // A screen asked for the glossary (the note on a mind, the settings);
    // the shell opens its window.
    void glossaryAsked();
    void tabChanged();
    void planNoticesChanged();
    void planArrivalsChanged();
    void scheduledEndChanged();
    void newVersionChanged();
    void showsSanshinFooterChanged();
    void dayChanged();

private:
    // Notices of phase ends, plans and day prompts.
    void updateScheduledNotice();
    void updatePlanNotices(const QDateTime &now);
    void applyDayPrompts();
    // A sync later: replaces any sync scheduled before.
    void syncSoon(double afterSeconds);
    // Tells once that sync to Drive has lost its Google connection.
    void tellIfDisconnected();
    // Starts reading the calendars, now or when they are first asked for.
    void readCalendarsWhenWanted();
    template<typename T, typename Signal>
    void assign(T &field, const T &value, Signal notify)
    {
        if (field == value)
            return;
        field = value;
        emit(this->*notify)();
    }
    // Runs fn on a later turn of the event loop (through the clock), unless
    // the model is gone by then.
    void later(std::function<void()> fn);
    // What the screens' models are handed to tell a notice (safe to call
    // once the model is gone), to bring a page forward and to open the
    // glossary.
    std::function<void(const QString &)> teller();
    std::function<void(RootTab)> shower();
    std::function<void()> glossaryOpener();
    void wireCallbacks();
    void wireDerivedSignals();
    void onDayTurned();

    // A round's end (AppModelRoundEnds.cpp). The engine's end signals reach
    // these at once, inside the operation that ended the phase, in this order:
    //  1. onSessionFinished, for every phase recorded (one that ran a second
    //     or more): the run learns when it ended, then the task it was for is
    //     attached, its calendar event written, the record saved to the
    //     history file, and the task's progress written back (on a later
    //     turn, at once while ending);
    //  2. onPhaseCompleted, for a phase that ran its course: the bell, the
    //     desktop's attention (once) and the phase's notice;
    //  3. onRunChanged, after every change of step or state: the ambience, the
    //     scheduled phase-end notice, the plan notices;
    //  4. onPlanCompleted, when the run has no further step: the run's notice.
    // So a phase is on disk before anything rings or tells of its end.
    void wireRoundEnds();
    void onSessionFinished(const SessionRecord &finished);
    bool shouldSendToCalendar(const SessionRecord &record) const;
    // Writes the record's calendar event and keeps its id in the record, or
    // tells why not.
    void writeCalendarEvent(SessionRecord &record);
    void writeBackToTask(const SessionRecord &record);
    void onPhaseCompleted(Phase phase);
    void postPhaseEndNotice(Phase phase);
    void onRunChanged(Phase phase, RunState state);
    void onPlanCompleted(Mode mode);
    void startUp();
    void localDataChanged();
    std::shared_ptr<SyncStore> syncStore(bool quiet);
    void syncEnded(bool ok, bool quiet, const std::function<void(QString)> &done);
    void setPlanLists(const QList<PlanNotice::Item> &advance, const QList<PlanNotice::Item> &arrivals);
    void setScheduledEnd(const std::optional<ScheduledEnd> &end);

    // The collaborators, and the parts of the model over them that several
    // screens share.
    AppCollaborators &m_parts;
    std::unique_ptr<DayTurn> m_dayTurn;
    std::unique_ptr<CalendarNames> m_calendarNames;
    std::unique_ptr<PlansAndDeeds> m_plans;
    std::unique_ptr<RunSounds> m_sounds;

    std::optional<QString> m_notice;
    QStringList m_keptAside;
    // What the records that did not read are told as, and whether their set
    // differs from the one told last (which it then remembers as told).
    QStringList unreadNotes() const;
    bool unreadToBeTold();
    bool m_didWarnAboutCalendar = false;
    RootTab m_tab = RootTab::pomodoro;
    QList<PlanNotice::Item> m_planNotices;
    QList<PlanNotice::Item> m_planArrivals;
    std::optional<ScheduledEnd> m_scheduledEnd;
    std::optional<NewVersion::Found> m_newVersion;

    std::optional<QDateTime> m_lastQuietSyncAt;
    std::unique_ptr<ClockTimer> m_pushSoon;
    bool m_syncing = false;
    std::optional<QDateTime> m_lastFailureToldAt;
    bool m_toldDisconnected = false;

    bool m_ending = false;
    QStringList m_unsavedLines;

    // The screens' models, after what they are made over.
    std::unique_ptr<RunModel> m_run;
    std::unique_ptr<SweepModel> m_sweep;
    std::unique_ptr<TaskListModel> m_taskList;
    std::unique_ptr<DayPageModel> m_dayPage;
    std::unique_ptr<HistoryPageModel> m_historyPage;
    std::unique_ptr<SettingsModel> m_settingsPage;
    std::unique_ptr<PracticeShelfModel> m_practices;
    std::unique_ptr<SanshinModel> m_sanshin;
};
