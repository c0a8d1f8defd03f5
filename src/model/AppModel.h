#pragma once

#include "core/Mode.h"
#include "core/Models.h"
#include "core/TaskSource.h"
#include "model/AppCollaborators.h"
#include "model/RootTab.h"
#include "sound/ChimeBell.h"
#include "sources/NewVersion.h"
#include "sources/PlanNotice.h"
#include "stores/LocalTask.h"
#include "stores/Lookback.h"
#include "sync/DriveSyncStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class Ambience;
class AppSettings;
class CalendarService;
class ClockJumps;
class ClockTimer;
class DayNoteStore;
class DayPageModel;
class DayTurn;
class GoogleAuth;
class HistoryPageModel;
class NoticeRoute;
class PlansAndDeeds;
class Notifier;
class PomodoroEngine;
class PracticeShelfModel;
class Preferences;
class RunModel;
class SessionStore;
class SettingsModel;
class SweepModel;
class SyncService;
class SyncStore;
class TaskHub;
class TaskListModel;
class UnsavedChanges;
struct DayPlan;

// The one coordinator of the program. Over the collaborators it is given
// (the timer engine, the stores, the calendar service, the task hub, the
// sync service and the Google sign-in: AppCollaborators) it turns their
// events into work (recording finished phases, bells, notifications,
// ambience; what a round's end sets off is in one place,
// AppModelRoundEnds.cpp), makes the screens' models and offers the
// operations the shell calls. It hands none of its collaborators out.
// Everything runs on the main thread; timed work runs on Clock::current().
class AppModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> notice READ notice WRITE setNotice NOTIFY noticeChanged)
    Q_PROPERTY(std::optional<AppModel::Preparing> preparing READ preparing NOTIFY preparingChanged)
    Q_PROPERTY(std::optional<QDateTime> lastRunEnded READ lastRunEnded NOTIFY lastRunEndedChanged)
    Q_PROPERTY(int glossaryRequest READ glossaryRequest WRITE setGlossaryRequest NOTIFY glossaryRequestChanged)
    Q_PROPERTY(RootTab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QList<PlanNotice::Item> planNotices READ planNotices NOTIFY planNoticesChanged)
    Q_PROPERTY(QList<PlanNotice::Item> planArrivals READ planArrivals NOTIFY planArrivalsChanged)
    Q_PROPERTY(std::optional<AppModel::ScheduledEnd> scheduledEnd READ scheduledEnd NOTIFY scheduledEndChanged)
    Q_PROPERTY(bool previewingAmbience READ previewingAmbience NOTIFY previewingAmbienceChanged)
    Q_PROPERTY(std::optional<NewVersion::Found> newVersion READ newVersion WRITE setNewVersion NOTIFY newVersionChanged)
    // Derived texts; they follow every change of the engine and the settings.
    Q_PROPERTY(QString trayTitle READ trayTitle NOTIFY trayTitleChanged)
    Q_PROPERTY(QString ambienceTitle READ ambienceTitle NOTIFY ambienceTitleChanged)
    Q_PROPERTY(bool showsSanshinFooter READ showsSanshinFooter NOTIFY showsSanshinFooterChanged)

public:
    // Milliseconds after which a notice clears itself.
    static constexpr qint64 kNoticeMs = 4000;
    // A run begun within this many seconds of the last recorded phase skips the preparation.
    static constexpr qint64 kPreparationGapSeconds = 300;
    // Length of an ambience preview.
    static constexpr double kPreviewSeconds = 14.0;

    struct Preparing
    {
        Mode mode = Mode::quick;
        Preparation step = Preparation::body;
        bool operator==(const Preparing &) const = default;
    };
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
    // The tasks tab's model, made on first use.
    TaskListModel &taskList();
    // The day page's model, made when first asked for.
    DayPageModel &dayPage();
    // The history window's model, made on first use.
    HistoryPageModel &historyPage();
    // The settings window's model, made on first use.
    SettingsModel &settingsPage();
    // The practice shelf's model, made on first use.
    PracticeShelfModel &practices();
    // The sweep of a sweep day, which the sweep screen works on.
    SweepModel &sweep();

    // The run as the timer screens and the shell see it, made on first use.
    RunModel &run();

    // The local date; dayChanged() tells when it turns (at midnight, or
    // found on waking or after the clock was set), once the model has
    // ordered the tasks and scheduled the plan notices of the new day.
    QDate today() const;

    // Observable state.
    std::optional<QString> notice() const { return m_notice; }
    void setNotice(const std::optional<QString> &notice);
    std::optional<Preparing> preparing() const { return m_preparing; }
    std::optional<QDateTime> lastRunEnded() const { return m_lastRunEnded; }
    int glossaryRequest() const { return m_glossaryRequest; }
    void setGlossaryRequest(int request);
    RootTab tab() const { return m_tab; }
    void setTab(RootTab tab);
    QList<PlanNotice::Item> planNotices() const { return m_planNotices; }
    QList<PlanNotice::Item> planArrivals() const { return m_planArrivals; }
    std::optional<ScheduledEnd> scheduledEnd() const { return m_scheduledEnd; }
    bool previewingAmbience() const { return m_previewingAmbience; }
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

    // Beginning rounds and the preparation.
    void begin(Mode mode);
    void beginRounds(const QStringList &titles);
    void advancePreparation();
    void skipPreparation();
    void cancelPreparation();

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

    // Plays the sitting's ambience while a focus phase runs, else none.
    void updateAmbience(Phase phase, RunState state);

    // A tap on a plan's notice: the plan of that day taken as the round's.
    void takePlan(const QUuid &planID, const QString &day);

    // Task operations around rounds.
    void take(const TodoItem &item);
    void take(const DayPlan &plan);
    QStringList roundsToDwell() const;
    void dwell(const QString &title);
    QString pausedHelp() const;
    std::optional<TodoItem> linkedTask() const;
    void completeSelectedTask();

    // What shows the running clock: to a fraction of a second, the timer
    // screen in sight (shown, its window not minimised) with a face that
    // moves with the engine's ticks (the breathing ring), and the tray's
    // menu open; in whole seconds (or minutes), the timer screen in sight
    // with a face that draws its own frames (the incense, the walker: its
    // digits show whole seconds) and the tray item's title and icon. The
    // engine ticks as finely as the finest of them needs, and only at a
    // phase's end when none is there.
    enum class ClockViewer : unsigned { timerScreen = 1, trayMenu = 2, trayItem = 4, timerScreenSeconds = 8 };
    void setClockInSight(ClockViewer viewer, bool inSight);

    // The tray item's title (the countdown beside its icon), the ambience
    // preview and the update check.
    QString trayTitle() const;
    void previewAmbience();
    // Rings the bell chosen in the settings at once (to hear it).
    void ringChosenBell();
    QString ambienceTitle() const;
    // Looks for a newer version (at most once a day once one was found);
    // done, when given, is called once the answer is in.
    void lookForNewVersion(std::function<void()> done = {});
    bool showsSanshinFooter() const;

    // Calendar choices by title: the titles of this machine's chosen
    // calendars go into the synced settings, and synced titles are turned
    // back into this machine's calendars.
    void rememberCalendarNames(bool fromUser);
    void resolveCalendarNames();

    // Sync now: syncNow runs one sync and gives the text of its outcome;
    // syncIfStale runs a quiet sync unless one was tried within the last
    // seconds and gives whether it ran one.
    void syncNow(bool quiet, std::function<void(QString)> done = {});
    void syncIfStale(double withinSeconds, std::function<void(bool)> done = {});

    // Merges an exported file into the stores, shows the merged tasks at
    // once and tells the counts, or why nothing was taken in, as the notice.
    // Gives whether the file was taken in.
    bool importArchive(const QString &path);
    // Writes every record, task and day note into one file at path, whole
    // or not at all (an existing file is replaced in one step), complete or
    // with titles hidden, and tells the outcome as the notice. Gives whether
    // the file was written.
    bool exportArchive(const QString &path, bool hidingTitles);

signals:
    void noticeChanged();
    void keptAsideChanged();
    void preparingChanged();
    void lastRunEndedChanged();
    void glossaryRequestChanged();
    void tabChanged();
    void planNoticesChanged();
    void planArrivalsChanged();
    void scheduledEndChanged();
    void previewingAmbienceChanged();
    void newVersionChanged();
    void trayTitleChanged();
    void ambienceTitleChanged();
    void showsSanshinFooterChanged();
    void dayChanged();

private:
    // Notices of phase ends, plans and day prompts.
    void updateScheduledNotice();
    void updatePlanNotices(const QDateTime &now);
    void applyDayPrompts();
    // Ends the ambience preview and gives the ambience back to the sitting.
    void endAmbiencePreview();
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
    // showNotice for the screens' models, safe to call once the model is gone.
    std::function<void(const QString &)> teller();
    // setTab for the screens' models.
    std::function<void(RootTab)> shower();
    void wireCallbacks();
    void wireDerivedSignals();
    void onDayTurned();

    // A round's end (AppModelRoundEnds.cpp). The engine's end signals reach
    // these at once, inside the operation that ended the phase, in this order:
    //  1. onSessionFinished, for every phase recorded (one that ran a second
    //     or more): the task it was for is attached, its calendar event
    //     written, the record saved to the history file, and the task's
    //     progress written back (on a later turn, at once while ending);
    //  2. onPhaseCompleted, for a phase that ran its course: the bell and
    //     the phase's notice;
    //  3. onRunChanged, after every change of step or state: the ambience, the
    //     scheduled phase-end notice, the plan notices;
    //  4. onPlanCompleted, when the run has no further step: the run's notice.
    // So a phase is on disk before anything rings or tells of its end.
    void wireRoundEnds();
    void onSessionFinished(const SessionRecord &finished);
    std::optional<TaskRef> taskRefForCurrentTitle() const;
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
    void runPreparationStep();
    void beginEngine(Mode mode);
    void setPreparing(const std::optional<Preparing> &preparing);
    void setLastRunEnded(const std::optional<QDateTime> &at);
    void setPlanLists(const QList<PlanNotice::Item> &advance, const QList<PlanNotice::Item> &arrivals);
    void setScheduledEnd(const std::optional<ScheduledEnd> &end);
    void setPreviewingAmbience(bool previewing);
    void ring(ChimeBell bell);
    // The bell chosen in the settings, read when it rings.
    ChimeBell chosenBell() const;
    void selectAndTitle(const std::optional<TodoItem> &item, const QString &title, bool stopFirst);
    QList<TodoItem> candidates() const;

    // The collaborators, and each of them by itself.
    AppCollaborators &m_collaborators;
    AppSettings *m_settings = nullptr;
    PomodoroEngine *m_engine = nullptr;
    // The viewers (ClockViewer bits) that have the clock in sight; until the
    // timer screen says otherwise it is taken to be in sight.
    unsigned m_clockViewers = unsigned(ClockViewer::timerScreen);
    SessionStore *m_store = nullptr;
    CalendarService *m_calendarService = nullptr;
    TaskHub *m_taskHub = nullptr;
    DayNoteStore *m_days = nullptr;
    SyncService *m_sync = nullptr;
    GoogleAuth *m_googleAuth = nullptr;

    Preferences *m_defaults = nullptr;
    Notifier *m_notifier = nullptr;
    NoticeRoute *m_noticeRoute = nullptr;
    Ambience *m_ambience = nullptr;
    std::function<void(ChimeBell)> m_ringBell;
    NewVersionConfig m_updateFeed;
    QString m_version;

    std::optional<QString> m_notice;
    QStringList m_keptAside;
    bool m_didWarnAboutCalendar = false;
    std::optional<Preparing> m_preparing;
    std::unique_ptr<ClockTimer> m_preparationFlow;
    std::optional<QDateTime> m_lastRunEnded;
    QStringList m_pendingRounds;
    int m_glossaryRequest = 0;
    RootTab m_tab = RootTab::pomodoro;
    QList<PlanNotice::Item> m_planNotices;
    QList<PlanNotice::Item> m_planArrivals;
    std::optional<ScheduledEnd> m_scheduledEnd;
    bool m_previewingAmbience = false;
    std::unique_ptr<ClockTimer> m_previewWatch;
    std::optional<NewVersion::Found> m_newVersion;

    DriveSyncConfig m_driveConfig;
    std::function<std::shared_ptr<SyncStore>()> m_syncStoreFactory;
    std::optional<QDateTime> m_lastQuietSyncAt;
    std::unique_ptr<ClockTimer> m_pushSoon;
    bool m_syncing = false;
    std::optional<QDateTime> m_lastFailureToldAt;
    bool m_toldDisconnected = false;

    std::unique_ptr<DayTurn> m_dayTurn;
    // Plans and deeds, shared by the screens that place and record.
    std::unique_ptr<PlansAndDeeds> m_plans;
    std::unique_ptr<SweepModel> m_sweep;
    bool m_ending = false;
    UnsavedChanges *m_unsaved = nullptr;
    QStringList m_unsavedLines;
    std::unique_ptr<TaskListModel> m_taskList;
    std::unique_ptr<DayPageModel> m_dayPage;
    std::unique_ptr<HistoryPageModel> m_historyPage;
    std::unique_ptr<SettingsModel> m_settingsPage;
    std::unique_ptr<RunModel> m_run;
    std::unique_ptr<PracticeShelfModel> m_practices;
};
