#include "model/AppModel.h"

#include "sources/LocalTaskSource.h"

#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "core/TaskTitle.h"
#include "model/ClockText.h"
#include "model/DayPageModel.h"
#include "model/PlansAndDeeds.h"
#include "model/PracticeShelfModel.h"
#include "model/SweepModel.h"
#include "model/DayTurn.h"
#include "model/HistoryPageModel.h"
#include "model/TaskListModel.h"
#include "model/SettingsModel.h"
#include "model/RunModel.h"
#include "model/UnsavedChanges.h"
#include "platform/time/Clock.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/files/Preferences.h"
#include "sound/Ambience.h"
#include "sound/AmbienceLibrary.h"
#include "sound/AmbienceScene.h"
#include "sound/Chime.h"
#include "sources/CalendarService.h"
#include "sources/NoticeRoute.h"
#include "sources/Notifier.h"
#include "sources/TaskHub.h"
#include "stores/DayNote.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "stores/Shikunichi.h"
#include "sync/GoogleAuth.h"
#include "sync/Keychain.h"
#include "sync/SyncService.h"

#include <memory>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSignalBlocker>
#include <cmath>
#include <vector>

namespace {

// The object in slot, made from args the first time it is asked for.
template<typename T, typename... Args>
T &madeOnce(std::unique_ptr<T> &slot, Args &&...args)
{
    if (!slot)
        slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}

} // namespace

namespace {

qint64 stepMs(Preparation step)
{
    return step == Preparation::breath ? 6000 : 4000;
}

bool sameFound(const std::optional<NewVersion::Found> &a, const std::optional<NewVersion::Found> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->version == b->version && a->url == b->url && a->note == b->note;
}

} // namespace

AppModel::AppModel(AppCollaborators &collaborators, QObject *parent)
    : QObject(parent)
    , m_collaborators(collaborators)
{
    const AppModelParts &parts = collaborators.parts();
    m_defaults = &collaborators.defaults();
    m_notifier = parts.notifier ? parts.notifier : &Notifier::shared();
    m_noticeRoute = parts.noticeRoute ? parts.noticeRoute : &NoticeRoute::shared();
    m_ambience = parts.ambience;
    m_ringBell = parts.ringBell;
    m_updateFeed = parts.updateFeed;
    m_version = parts.version;
    m_driveConfig = parts.drive;
    m_syncStoreFactory = parts.syncStore;

    m_googleAuth = &collaborators.googleAuth();
    m_settings = &collaborators.settings();
    Kiv::setScale(m_settings->textScale());
    m_engine = &collaborators.engine();
    m_store = &collaborators.store();
    m_calendarService = &collaborators.calendarService();
    m_taskHub = &collaborators.taskHub();
    if (parts.readCalendarsInBackground)
        readCalendarsWhenWanted();
    m_days = &collaborators.days();
    m_sync = &collaborators.sync();
    m_unsaved = &collaborators.unsaved();

    m_preparationFlow = std::make_unique<ClockTimer>();
    m_preparationFlow->setSingleShot(true);
    connect(m_preparationFlow.get(), &ClockTimer::timeout, this, &AppModel::runPreparationStep);
    m_previewWatch = std::make_unique<ClockTimer>();
    m_previewWatch->setSingleShot(true);
    // The preview's end by time gives the ambience back to the sitting, as
    // ending it by hand does.
    connect(m_previewWatch.get(), &ClockTimer::timeout, this, &AppModel::endAmbiencePreview);
    m_pushSoon = std::make_unique<ClockTimer>();
    m_pushSoon->setSingleShot(true);
    // The delayed sync runs on a later turn of its own, so that a new
    // syncSoon cancelling the timer never reaches a sync already on its way.
    connect(m_pushSoon.get(), &ClockTimer::timeout, this, [this] {
        later([this] {
            if (m_syncing)
                syncSoon(kSyncRetrySeconds);
            else
                syncNow(true);
        });
    });

    // The model follows the day's turn first, so that the screens that
    // follow it too find the tasks ordered and the notices of the new day.
    m_dayTurn = std::make_unique<DayTurn>(parts.clockJumps);
    connect(m_dayTurn.get(), &DayTurn::turned, this, &AppModel::onDayTurned);
    m_plans = std::make_unique<PlansAndDeeds>(*m_days, *m_store, m_taskHub->local(), *m_calendarService, *m_settings,
                                              teller());
    m_sweep = std::make_unique<SweepModel>(*m_taskHub, *m_store, *m_days, *m_dayTurn, shower(), teller());

    wireCallbacks();
    wireRoundEnds();
    wireDerivedSignals();
    startUp();
}

// The screens' models, each made when first asked for, so that nothing is
// built or followed for a screen nobody opens.
DayPageModel &AppModel::dayPage()
{
    return madeOnce(m_dayPage, *this, *m_days, *m_store, *m_calendarService, *m_settings, *m_taskHub, *m_plans,
                    *m_sweep, *m_dayTurn);
}

HistoryPageModel &AppModel::historyPage()
{
    return madeOnce(m_historyPage, *m_store, *m_calendarService, *m_plans);
}

PracticeShelfModel &AppModel::practices()
{
    return madeOnce(m_practices, *m_taskHub, *m_store, *m_plans, *m_days, *m_dayTurn,
                    [this](const TodoItem &item) { take(item); });
}

RunModel &AppModel::run()
{
    return madeOnce(m_run, *this, *m_engine, *m_taskHub, *m_settings, *m_plans);
}

SettingsModel &AppModel::settingsPage()
{
    return madeOnce(m_settingsPage, *this, m_collaborators);
}

SweepModel &AppModel::sweep()
{
    return *m_sweep;
}

TaskListModel &AppModel::taskList()
{
    return madeOnce(
        m_taskList, *m_taskHub, *m_days, *m_plans, *m_sweep, *m_dayTurn, [this](const TodoItem &item) { take(item); },
        teller());
}

AppModel::~AppModel()
{
    // The collaborators outlive the model: none of their signals may reach
    // it once it has gone.
    disconnect(m_engine, nullptr, this, nullptr);
    for (StoreBase *store : std::initializer_list<StoreBase *>{m_store, &m_taskHub->local(), m_days})
        disconnect(store, &StoreBase::changedLocally, this, nullptr);
    disconnect(m_settings, &AppSettings::changedLocally, this, nullptr);
    disconnect(m_taskHub, &TaskHub::adopted, this, nullptr);
    disconnect(m_noticeRoute, &NoticeRoute::planTapped, this, nullptr);
}

void AppModel::later(std::function<void()> fn)
{
    ClockTimer::singleShot(0, this, std::move(fn));
}

void AppModel::wireCallbacks()
{
    connect(m_taskHub, &TaskHub::adopted, this,
            [this](int count) { showNotice(L(QStringLiteral("{0} 件を迎え入れました。"), count)); });
    // Every save that fails is told, whenever it happens; what was not saved
    // stays in memory and goes to disk with the next change.
    for (StoreBase *s : std::initializer_list<StoreBase *>{m_store, &m_taskHub->local(), m_days})
        if (s)
            connect(s, &StoreBase::saveFailed, this, &AppModel::showNotice);
    auto toldFailure = [this](const QString &path) {
        return [this, name = QFileInfo(path).fileName()](const QString &error) {
            showNotice(L(QStringLiteral("{0} を保存できませんでした: {1}"), name, error));
        };
    };
    for (Preferences *prefs : m_collaborators.preferenceFiles())
        connect(prefs, &Preferences::saveFailed, this, toldFailure(prefs->filePath()));
    connect(&Keychain::notifier(), &KeychainNotifier::saveFailed, this, toldFailure(Keychain::filePath()));
    // Why changes wait stays in the banner until they are written; a notice
    // of their failure still showing goes with it.
    connect(m_unsaved, &UnsavedChanges::changed, this, [this] {
        const QStringList before = m_unsavedLines;
        m_unsavedLines = m_unsaved->lines();
        if (m_notice && before.contains(*m_notice) && !m_unsavedLines.contains(*m_notice))
            setNotice(std::nullopt);
        else
            emit noticeChanged();
    });
}

void AppModel::wireDerivedSignals()
{
    connect(m_engine, &PomodoroEngine::changed, this, &AppModel::trayTitleChanged);
    connect(m_engine, &PomodoroEngine::modeChanged, this, &AppModel::showsSanshinFooterChanged);
    connect(this, &AppModel::tabChanged, this, &AppModel::showsSanshinFooterChanged);
    connect(m_settings, &AppSettings::showSecondsInMenuBarChanged, this, &AppModel::trayTitleChanged);
    connect(m_settings, &AppSettings::ambienceSceneChanged, this, &AppModel::ambienceTitleChanged);
    connect(m_settings, &AppSettings::customSoundNameChanged, this, &AppModel::ambienceTitleChanged);
    // The notice settings take effect at once.
    connect(m_settings, &AppSettings::planNoticesChanged, this, [this] { updatePlanNotices(Clock::current().now()); });
    for (auto sig :
         {&AppSettings::dayPromptsChanged, &AppSettings::morningHourChanged, &AppSettings::eveningHourChanged})
        connect(m_settings, sig, this, &AppModel::applyDayPrompts);
    // Round lengths and the ambience take effect at once, whether changed
    // here or arriving by sync while the program runs: an idle engine shows
    // the new length, and a sitting's ambience follows its scene and volume.
    for (auto sig : {&AppSettings::focusMinutesChanged, &AppSettings::shortBreakMinutesChanged,
                     &AppSettings::longBreakMinutesChanged, &AppSettings::choreMinutesChanged})
        connect(m_settings, sig, m_engine, &PomodoroEngine::applyDurationChangeIfIdle);
    for (auto sig : {&AppSettings::ambienceSceneChanged, &AppSettings::ambienceVolumeChanged})
        connect(m_settings, sig, this, [this] { updateAmbience(m_engine->phase(), m_engine->state()); });
}

QDate AppModel::today() const
{
    return m_dayTurn->today();
}

void AppModel::onDayTurned()
{
    // The tasks are ranked against the new day (what was due today is past
    // due now), and the plan notices are those of the new day's plans.
    m_taskHub->reload();
    updatePlanNotices(Clock::current().now());
    emit dayChanged();
}

void AppModel::readCalendarsWhenWanted()
{
    CalendarStore *calendars = m_calendarService->store();
    if (!calendars)
        return;
    // Rounds written to a calendar and to-dos taken from the calendar folders
    // want the calendars from the start; without either, nothing is read
    // until a page asks for them.
    if (m_settings->calendarEnabled() || m_taskHub->externalMode() != TaskHub::ExternalMode::off)
        calendars->loadInBackground();
    else
        calendars->loadWhenFirstAsked();
    // Turned on later, the first question starts the reading put off.
    connect(m_settings, &AppSettings::calendarEnabledChanged, calendars, [this, calendars] {
        if (m_settings->calendarEnabled())
            calendars->calendars(CollectionKind::Events);
    });
}

void AppModel::startUp()
{
    QPointer<TaskHub> hub(m_taskHub);
    later([hub] {
        if (hub)
            hub->refresh();
    });

    if (auto raw = m_defaults->string(QStringLiteral("startTab")))
        if (auto tab = rootTabFromRaw(*raw))
            setTab(*tab);
    // A stored start mode begins at once: no bell, no preparation.
    if (auto raw = m_defaults->string(QStringLiteral("startMode")))
        if (auto mode = modeFromRaw(*raw))
            m_engine->begin(*mode, false, {});

    applyDayPrompts();

    const QDateTime now = Clock::current().now();
    if (Shikunichi::isSweepDay(now) && !m_days->isSwept(now)) {
        ClockTimer::singleShot(1000, this, [this] {
            if (m_sweep->needsSweep())
                showNotice(L(QStringLiteral("今日は四九日（しくにち）。作務を払う日です。")));
        });
    }

    // A file that could not be read was kept aside and what it held starts
    // empty: say so, one line a file, until the user has seen it.
    QStringList keptAside;
    for (const StoreBase *s : std::initializer_list<const StoreBase *>{m_store, &m_taskHub->local(), m_days})
        if (s && !s->lastError().isEmpty())
            keptAside << s->lastError();
    for (const Preferences *prefs : m_collaborators.preferenceFiles()) {
        const std::optional<QString> kept = prefs->keptAsideAs();
        if (!kept)
            continue;
        const QString name = QFileInfo(prefs->filePath()).fileName();
        if (!kept->isEmpty())
            keptAside << L("{0} を読めませんでした。{1} として残し、設定は初めの状態で始めます。", name,
                           QFileInfo(*kept).fileName());
    }
    if (!keptAside.isEmpty()) {
        m_keptAside = keptAside;
        emit keptAsideChanged();
    }

    auto changed = [self = QPointer<AppModel>(this)] {
        if (self)
            self->later([self] {
                if (self)
                    self->localDataChanged();
            });
    };
    connect(m_store, &StoreBase::changedLocally, this, changed);
    connect(&m_taskHub->local(), &StoreBase::changedLocally, this, changed);
    connect(m_settings, &AppSettings::changedLocally, this, changed);
    connect(m_days, &StoreBase::changedLocally, this, [self = QPointer<AppModel>(this), changed] {
        changed();
        if (self)
            self->later([self] {
                if (self)
                    self->updatePlanNotices(Clock::current().now());
            });
    });

    // What an earlier run could not write and kept aside comes back, read
    // and merged on workers so that it holds up no start; the user is then
    // told what came back and what was set aside, beside the files that did
    // not read.
    connect(m_unsaved, &UnsavedChanges::tookBack, this, [this](const UnsavedChanges::TakenBack &taken) {
        if (taken.lines.isEmpty())
            return;
        m_keptAside << taken.lines;
        emit keptAsideChanged();
    });
    m_unsaved->takeBackInBackground();

    updatePlanNotices(now);

    // Calendar names are matched once the calendars are read (a reading
    // put off is not started for them).
    CalendarStore *calendars = m_calendarService->store();
    if (calendars && (calendars->isLoading() || calendars->isReadingPutOff())) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(calendars, &CalendarStore::changed, this, [this, once] {
            disconnect(*once);
            rememberCalendarNames(false);
            resolveCalendarNames();
        });
    } else {
        rememberCalendarNames(false);
        resolveCalendarNames();
    }

    // A tap on a plan notice that came before the model was ready is taken
    // now; later ones come through the signal.
    connect(m_noticeRoute, &NoticeRoute::planTapped, this, &AppModel::takePlan);
    if (const std::optional<NoticeRoute::Tap> tap = m_noticeRoute->takePending())
        takePlan(tap->planID, tap->day);

    QPointer<AppModel> self(this);

    // The first quiet sync of the run.
    if (m_settings->syncPlace() == SyncPlace::drive && m_googleAuth->isConnected())
        later([self] {
            if (self)
                self->syncNow(true);
        });
    tellIfDisconnected();
}

void AppModel::localDataChanged()
{
    syncSoon(kSyncDelaySeconds);
}

// MARK: observable state

void AppModel::setNotice(const std::optional<QString> &notice)
{
    assign(m_notice, notice, &AppModel::noticeChanged);
}

void AppModel::dismissKeptAside()
{
    if (m_keptAside.isEmpty())
        return;
    m_keptAside.clear();
    emit keptAsideChanged();
}

std::optional<AppModel::NoticeBanner> AppModel::noticeBanner() const
{
    if (m_notice)
        return NoticeBanner{*m_notice, false};
    if (!m_unsavedLines.isEmpty())
        return NoticeBanner{m_unsavedLines.join(QLatin1Char('\n')), false};
    if (!m_keptAside.isEmpty())
        return NoticeBanner{m_keptAside.join(QLatin1Char('\n')), true};
    return std::nullopt;
}

void AppModel::setGlossaryRequest(int request)
{
    assign(m_glossaryRequest, request, &AppModel::glossaryRequestChanged);
}

void AppModel::setTab(RootTab tab)
{
    assign(m_tab, tab, &AppModel::tabChanged);
}

void AppModel::setNewVersion(const std::optional<NewVersion::Found> &found)
{
    if (sameFound(m_newVersion, found))
        return;
    m_newVersion = found;
    emit newVersionChanged();
}

void AppModel::setPreparing(const std::optional<Preparing> &preparing)
{
    assign(m_preparing, preparing, &AppModel::preparingChanged);
}

void AppModel::setLastRunEnded(const std::optional<QDateTime> &at)
{
    assign(m_lastRunEnded, at, &AppModel::lastRunEndedChanged);
}

void AppModel::setPlanLists(const QList<PlanNotice::Item> &advance, const QList<PlanNotice::Item> &arrivals)
{
    assign(m_planNotices, advance, &AppModel::planNoticesChanged);
    assign(m_planArrivals, arrivals, &AppModel::planArrivalsChanged);
}

void AppModel::setScheduledEnd(const std::optional<ScheduledEnd> &end)
{
    assign(m_scheduledEnd, end, &AppModel::scheduledEndChanged);
}

void AppModel::setPreviewingAmbience(bool previewing)
{
    assign(m_previewingAmbience, previewing, &AppModel::previewingAmbienceChanged);
}

// MARK: transient notice

std::function<void(const QString &)> AppModel::teller()
{
    // Some tell later (a task's completion answers when its source has
    // written it): by then the model may be gone.
    return [self = QPointer<AppModel>(this)](const QString &text) {
        if (self)
            self->showNotice(text);
    };
}

std::function<void(RootTab)> AppModel::shower()
{
    return [this](RootTab tab) { setTab(tab); };
}

void AppModel::showNotice(const QString &text)
{
    setNotice(text);
    ClockTimer::singleShot(kNoticeMs, this, [this, text] {
        if (m_notice == text)
            setNotice(std::nullopt);
    });
}

// MARK: beginning rounds and the preparation

ChimeBell AppModel::chosenBell() const
{
    return ChimeBell::from(m_settings->bell());
}

void AppModel::ring(ChimeBell bell)
{
    if (m_ringBell)
        m_ringBell(bell);
    else
        Chime::shared().play(bell);
}

void AppModel::begin(Mode mode)
{
    // A preparation still running is abandoned, so it can never start a
    // second run after this one.
    m_preparationFlow->stop();
    setPreparing(std::nullopt);

    if (m_settings->soundEnabled())
        ring(chosenBell());
    const QDateTime now = Clock::current().now();
    if (m_settings->prepares() && (!m_lastRunEnded || m_lastRunEnded->msecsTo(now) > kPreparationGapSeconds * 1000)) {
        setPreparing(Preparing{mode, Preparation::body});
        m_preparationFlow->start(stepMs(Preparation::body));
        return;
    }
    beginEngine(mode);
}

void AppModel::beginEngine(Mode mode)
{
    const QStringList rounds = mode == Mode::rounds ? m_pendingRounds : QStringList();
    m_pendingRounds.clear();
    m_engine->begin(mode, false, rounds);
}

void AppModel::beginRounds(const QStringList &titles)
{
    QStringList cleaned;
    for (const QString &title : titles) {
        // QString::trimmed also takes the ideographic space and the Unicode line
        // and paragraph separators.
        const QString t = title.trimmed();
        if (!t.isEmpty())
            cleaned << t;
    }
    if (cleaned.isEmpty())
        return;
    m_pendingRounds = cleaned;
    begin(Mode::rounds);
}

void AppModel::runPreparationStep()
{
    // The timer only fires for the step it was armed for: skip and cancel
    // stop it, and each new step re-arms it.
    if (!m_preparing)
        return;
    advancePreparation();
    if (m_preparing)
        m_preparationFlow->start(stepMs(m_preparing->step));
}

void AppModel::advancePreparation()
{
    if (!m_preparing)
        return;
    const Preparing current = *m_preparing;
    switch (current.step) {
    case Preparation::body:
    case Preparation::breath:
        setPreparing(
            Preparing{current.mode, current.step == Preparation::body ? Preparation::breath : Preparation::mind});
        if (m_settings->soundEnabled())
            ring(ChimeBell::inkin);
        break;
    case Preparation::mind:
        setPreparing(std::nullopt);
        m_preparationFlow->stop();
        beginEngine(current.mode);
        break;
    }
}

void AppModel::skipPreparation()
{
    if (!m_preparing)
        return;
    const Mode mode = m_preparing->mode;
    m_preparationFlow->stop();
    setPreparing(std::nullopt);
    beginEngine(mode);
}

void AppModel::cancelPreparation()
{
    m_preparationFlow->stop();
    setPreparing(std::nullopt);
}

void AppModel::endForQuit(Ending ending)
{
    if (m_ending)
        return;
    m_ending = true;
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    if (ending == Ending::quietly) {
        for (QObject *o : std::initializer_list<QObject *>{
                 this, m_engine, m_store, &m_taskHub->local(), m_days, m_taskHub, m_calendarService,
                 m_calendarService->store(), m_settings, &m_settings->defaults(), m_defaults, m_sync, m_unsaved})
            if (o)
                quiet.push_back(std::make_unique<QSignalBlocker>(o));
    }
    cancelPreparation();
    // Nothing follows the run any more: its sound and its pending notices end
    // with the program.
    disconnect(m_engine, &PomodoroEngine::runChanged, this, &AppModel::onRunChanged);
    if (m_engine->mode()) {
        const std::optional<SessionRecord> last = m_engine->stop();
        // Quietly the engine's signals are blocked with the rest, so the
        // record the stop made never reached the model: it is kept here. (The
        // stop leaves the task title, which ties the record to its task.)
        if (last && m_engine->signalsBlocked())
            onSessionFinished(*last);
    }
    m_unsaved->retryOnceMore();
}

// MARK: the ambience

void AppModel::updateAmbience(Phase phase, RunState state)
{
    Ambience &ambience = m_ambience ? *m_ambience : Ambience::shared();
    const auto scene = AmbienceScenes::fromRawValue(m_settings->ambienceScene()).value_or(AmbienceScene::bell);
    if (phase == Phase::focus && state == RunState::running && scene != AmbienceScene::silent) {
        ambience.start(scene, m_settings->ambienceVolume(), m_settings->customSoundURL());
        if (ambience.lastError())
            showNotice(*ambience.lastError());
        return;
    }
    ambience.stop();
}

// MARK: notices

void AppModel::updateScheduledNotice()
{
    const double remaining = m_engine->remaining();
    if (m_engine->state() == RunState::running && !m_engine->isOpenEnded() && remaining > 0.5) {
        const QString title = L(QStringLiteral("{0}を終えました"), phaseTitle(m_engine->phase()));
        const QString body = m_engine->taskTitle().isEmpty() ? L(QStringLiteral("ひと区切りです"))
                                                             : L(QStringLiteral("「{0}」"), m_engine->taskTitle());
        setScheduledEnd(ScheduledEnd{Clock::current().now().addMSecs(qint64(std::llround(remaining * 1000.0))), title});
        m_notifier->schedule(remaining, title, body);
        return;
    }
    setScheduledEnd(std::nullopt);
    // Scheduling nothing withdraws the pending phase-end notice.
    m_notifier->schedule(0, QString(), QString());
}

void AppModel::updatePlanNotices(const QDateTime &now)
{
    if (!m_settings->planNotices()) {
        // Both kinds go: the advance and the arrival notices.
        m_notifier->cancelPlanNotices();
        setPlanLists({}, {});
        return;
    }
    const QList<DayPlan> plans = m_days->note(now).plans;
    const bool running = m_engine->state() == RunState::running;
    const QList<PlanNotice::Item> advance = PlanNotice::upcoming(plans, now, now, running);
    const QList<PlanNotice::Item> arrivals = PlanNotice::arrivals(plans, now, now, running);
    setPlanLists(advance, arrivals);
    if (!advance.isEmpty() || !arrivals.isEmpty())
        m_notifier->requestAuthorizationIfNeeded();
    m_notifier->schedulePlanNotices(advance, arrivals, now, now);
}

void AppModel::applyDayPrompts()
{
    if (m_settings->dayPrompts())
        m_notifier->requestAuthorizationIfNeeded();
    m_notifier->scheduleDayPrompts(m_settings->morningHour(), m_settings->eveningHour(), m_settings->dayPrompts());
}

void AppModel::takePlan(const QUuid &planID, const QString &day)
{
    const std::optional<QDateTime> date = DayNote::dateOfKey(day);
    if (!date)
        return;
    for (const DayPlan &plan : m_days->note(*date).plans) {
        if (plan.id == planID) {
            take(plan);
            return;
        }
    }
}

// MARK: task operations around rounds

QList<TodoItem> AppModel::candidates() const
{
    return m_taskHub->items() + m_taskHub->dailyItems();
}

void AppModel::selectAndTitle(const std::optional<TodoItem> &item, const QString &title, bool stopFirst)
{
    if (stopFirst)
        m_engine->stop();
    m_taskHub->setSelected(item);
    m_engine->setTaskTitle(title);
    setTab(RootTab::pomodoro);
}

void AppModel::take(const TodoItem &item)
{
    selectAndTitle(item, item.title, m_engine->state() == RunState::finished);
}

void AppModel::take(const DayPlan &plan)
{
    if (plan.taskID) {
        for (const TodoItem &item : candidates()) {
            if (LocalTaskSource::localId(item.ref) == plan.taskID) {
                take(item);
                return;
            }
        }
    }
    selectAndTitle(std::nullopt, plan.title, m_engine->state() == RunState::finished);
}

QStringList AppModel::roundsToDwell() const
{
    if (m_engine->mode() != Mode::rounds)
        return {};
    // The run holds its titles trimmed; a task whose own title carries
    // blanks at its ends is still offered under the run's title.
    QStringList titles;
    const QList<TodoItem> open = candidates();
    for (const QString &title : m_engine->rounds()) {
        if (titles.contains(title))
            continue;
        if (std::any_of(open.begin(), open.end(), [&](const TodoItem &i) { return TaskTitle::same(i.title, title); }))
            titles << title;
    }
    return titles;
}

void AppModel::dwell(const QString &title)
{
    std::optional<TodoItem> found;
    for (const TodoItem &item : candidates()) {
        if (TaskTitle::same(item.title, title)) {
            found = item;
            break;
        }
    }
    selectAndTitle(found, title, true);
}

std::optional<TodoItem> AppModel::linkedTask() const
{
    std::optional<TodoItem> selected = m_taskHub->selected();
    if (selected && TaskTitle::same(m_engine->taskTitle(), selected->title))
        return selected;
    return std::nullopt;
}

QString AppModel::pausedHelp() const
{
    QString help = L(QStringLiteral("手を離す＝ここまでにする"));
    if (linkedTask())
        help += L(QStringLiteral("　／　了とする＝この作務を終える"));
    return help;
}

void AppModel::completeSelectedTask()
{
    const std::optional<TodoItem> selected = m_taskHub->selected();
    if (!selected)
        return;
    const TodoItem &item = *selected;
    QPointer<AppModel> self(this);
    later([self, item] {
        if (!self)
            return;
        self->m_taskHub->complete(item.ref, [self, item](bool ok) {
            if (!self)
                return;
            self->showNotice(ok ? L(QStringLiteral("「{0}」を完了にしました。"), item.title)
                                : L(QStringLiteral("完了にできませんでした。")));
        });
    });
}

// MARK: tray title, ambience preview, update check

void AppModel::setClockInSight(ClockViewer viewer, bool inSight)
{
    if (inSight)
        m_clockViewers |= unsigned(viewer);
    else
        m_clockViewers &= ~unsigned(viewer);
    const unsigned fine = unsigned(ClockViewer::timerScreen) | unsigned(ClockViewer::trayMenu);
    m_engine->setTicks((m_clockViewers & fine) ? PomodoroEngine::Ticks::fine
                       : m_clockViewers != 0   ? PomodoroEngine::Ticks::seconds
                                               : PomodoroEngine::Ticks::stepEnd);
}

QString AppModel::trayTitle() const
{
    if (!m_engine->mode())
        return QStringLiteral("◯");
    if (m_engine->state() == RunState::finished)
        return L(QStringLiteral("◯ 済"));
    QString glyph;
    switch (m_engine->phase()) {
    case Phase::focus:
        glyph = QStringLiteral("◯");
        break;
    case Phase::shortBreak:
        glyph = QStringLiteral("·");
        break;
    case Phase::longBreak:
        glyph = QStringLiteral("‥");
        break;
    }
    const double remaining = m_engine->remaining();
    QString text = glyph + QLatin1Char(' ')
                   + (m_settings->showSecondsInMenuBar() ? ClockText::full(remaining) : ClockText::compact(remaining));
    if (m_engine->state() == RunState::paused)
        text += QStringLiteral(" ⏸");
    return text;
}

void AppModel::previewAmbience()
{
    if (m_previewingAmbience) {
        endAmbiencePreview();
        return;
    }
    Ambience &ambience = m_ambience ? *m_ambience : Ambience::shared();
    const auto scene = AmbienceScenes::fromRawValue(m_settings->ambienceScene()).value_or(AmbienceScene::bell);
    if (scene == AmbienceScene::silent) {
        ambience.stop();
        return;
    }
    ambience.preview(scene, m_settings->ambienceVolume(), m_settings->customSoundURL(), kPreviewSeconds);
    if (ambience.lastError()) {
        showNotice(*ambience.lastError());
        return;
    }
    setPreviewingAmbience(true);
    m_previewWatch->start(qint64(kPreviewSeconds * 1000));
}

void AppModel::ringChosenBell()
{
    ring(chosenBell());
}

void AppModel::endAmbiencePreview()
{
    m_previewWatch->stop();
    setPreviewingAmbience(false);
    (m_ambience ? *m_ambience : Ambience::shared()).stop();
    updateAmbience(m_engine->phase(), m_engine->state());
}

QString AppModel::ambienceTitle() const
{
    const auto scene = AmbienceScenes::fromRawValue(m_settings->ambienceScene()).value_or(AmbienceScene::bell);
    if (scene != AmbienceScene::custom)
        return AmbienceScenes::title(scene);
    // Name the sound that plays: the stored one while the library holds it,
    // else the first of the library (as the settings' file lookup falls
    // back), so a removed file is never named while another one plays.
    const std::optional<QUrl> playing = m_settings->customSoundURL();
    if (!playing)
        return L(QStringLiteral("音源が未選択"));
    for (const AmbienceLibrary::Sound &sound : AmbienceLibrary::sounds())
        if (sound.url == *playing)
            return sound.name;
    return QFileInfo(playing->toLocalFile()).completeBaseName();
}

void AppModel::lookForNewVersion(std::function<void()> done)
{
    const QString here = m_version.isEmpty() ? QStringLiteral("0") : m_version;
    QPointer<AppModel> self(this);
    NewVersion::check(
        here, m_settings->lastLookedForVersionAt(), Clock::current().now(),
        [self, done = std::move(done)](const std::optional<NewVersion::Found> &found) {
            if (self && found) {
                self->m_settings->setLastLookedForVersionAt(Clock::current().now());
                self->setNewVersion(found);
            }
            if (done)
                done();
        },
        m_updateFeed);
}

QStringList AppModel::waitingLines() const
{
    return m_unsaved->lines();
}

bool AppModel::writeWhatWaits()
{
    return m_unsaved->retry();
}

bool AppModel::showsSanshinFooter() const
{
    return m_tab != RootTab::pomodoro || !m_engine->mode();
}
