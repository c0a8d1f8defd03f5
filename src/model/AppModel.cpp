#include "model/AppModel.h"

#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "model/CalendarNames.h"
#include "model/DayPageModel.h"
#include "model/DayTurn.h"
#include "model/HistoryPageModel.h"
#include "model/PlansAndDeeds.h"
#include "model/PracticeShelfModel.h"
#include "model/RunModel.h"
#include "model/RunSounds.h"
#include "model/SanshinModel.h"
#include "model/SettingsModel.h"
#include "model/SweepModel.h"
#include "model/TaskListModel.h"
#include "model/UnsavedChanges.h"
#include "platform/files/Preferences.h"
#include "platform/time/Clock.h"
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

#include <QCryptographicHash>
#include <QFileInfo>
#include <QPointer>
#include <QSignalBlocker>
#include <cmath>
#include <memory>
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

bool sameFound(const std::optional<NewVersion::Found> &a, const std::optional<NewVersion::Found> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->version == b->version && a->url == b->url && a->note == b->note;
}

} // namespace

AppModel::AppModel(AppCollaborators &collaborators, QObject *parent)
    : QObject(parent)
    , m_parts(collaborators)
{
    const AppModelParts &parts = collaborators.parts();
    AppSettings &settings = collaborators.settings();
    Kiv::setScale(settings.textScale());
    if (parts.readCalendarsInBackground)
        readCalendarsWhenWanted();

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

    // What several screens share, and the models of the run and the sweep,
    // which the model itself follows from the start.
    TaskHub &tasks = collaborators.taskHub();
    m_calendarNames = std::make_unique<CalendarNames>(settings, collaborators.calendarService());
    m_plans = std::make_unique<PlansAndDeeds>(collaborators.days(), collaborators.store(), tasks.local(),
                                              collaborators.calendarService(), settings, teller());
    m_sounds = std::make_unique<RunSounds>(settings, collaborators.engine(), parts.ambience, parts.ringBell, teller());
    m_run = std::make_unique<RunModel>(collaborators.engine(), tasks, settings, *m_sounds, *m_plans, *m_dayTurn,
                                       shower(), teller());
    m_sweep = std::make_unique<SweepModel>(tasks, collaborators.store(), collaborators.days(), *m_dayTurn, shower(),
                                           teller());

    wireCallbacks();
    wireRoundEnds();
    wireDerivedSignals();
    startUp();
}

// The screens' models other than the run's and the sweep's, each made when
// first asked for, from what it uses.
DayPageModel &AppModel::dayPage()
{
    return madeOnce(
        m_dayPage, m_parts.days(), m_parts.store(), m_parts.calendarService(), m_parts.settings(), m_parts.taskHub(),
        *m_plans, *m_sweep, *m_dayTurn, [this](const DayPlan &plan) { m_run->take(plan); },
        [this](double within, std::function<void(bool)> done) { syncIfStale(within, std::move(done)); });
}

HistoryPageModel &AppModel::historyPage()
{
    return madeOnce(m_historyPage, m_parts.store(), m_parts.calendarService(), *m_plans);
}

PracticeShelfModel &AppModel::practices()
{
    return madeOnce(m_practices, m_parts.taskHub(), m_parts.store(), *m_plans, m_parts.days(), *m_dayTurn,
                    [this](const TodoItem &item) { m_run->take(item); });
}

RunModel &AppModel::run()
{
    return *m_run;
}

SanshinModel &AppModel::sanshin()
{
    return madeOnce(m_sanshin, *m_dayTurn, glossaryOpener());
}

SettingsModel &AppModel::settingsPage()
{
    return madeOnce(
        m_settingsPage, m_parts.settings(), m_parts.calendarService(), m_parts.taskHub(), m_parts.googleAuth(),
        m_parts.sync(), m_parts.store(), m_parts.days(), *m_sounds, *m_dayTurn,
        [this](std::function<void(const QString &)> done) { syncNow(true, std::move(done)); }, glossaryOpener(),
        [this] { m_sweep->begin(); }, teller());
}

SweepModel &AppModel::sweep()
{
    return *m_sweep;
}

TaskListModel &AppModel::taskList()
{
    return madeOnce(
        m_taskList, m_parts.taskHub(), m_parts.days(), *m_plans, *m_sweep, *m_dayTurn,
        [this](const TodoItem &item) { m_run->take(item); }, teller());
}

AppModel::~AppModel()
{
    // The collaborators outlive the model: none of their signals may reach
    // it once it has gone.
    disconnect(&m_parts.engine(), nullptr, this, nullptr);
    for (StoreBase *store :
         std::initializer_list<StoreBase *>{&m_parts.store(), &m_parts.taskHub().local(), &m_parts.days()})
        disconnect(store, &StoreBase::changedLocally, this, nullptr);
    disconnect(&m_parts.settings(), &AppSettings::changedLocally, this, nullptr);
    disconnect(&m_parts.taskHub(), &TaskHub::adopted, this, nullptr);
    disconnect(&m_parts.noticeRoute(), &NoticeRoute::planTapped, this, nullptr);
}

void AppModel::later(std::function<void()> fn)
{
    ClockTimer::singleShot(0, this, std::move(fn));
}

void AppModel::wireCallbacks()
{
    connect(&m_parts.taskHub(), &TaskHub::adopted, this,
            [this](int count) { showNotice(L(QStringLiteral("{0} 件を迎え入れました。"), count)); });
    // Every save that fails is told, whenever it happens; what was not saved
    // stays in memory and goes to disk with the next change.
    for (StoreBase *s :
         std::initializer_list<StoreBase *>{&m_parts.store(), &m_parts.taskHub().local(), &m_parts.days()})
        if (s)
            connect(s, &StoreBase::saveFailed, this, &AppModel::showNotice);
    auto toldFailure = [this](const QString &path) {
        return [this, name = QFileInfo(path).fileName()](const QString &error) {
            showNotice(L(QStringLiteral("{0} を保存できませんでした: {1}"), name, error));
        };
    };
    for (Preferences *prefs : m_parts.preferenceFiles())
        connect(prefs, &Preferences::saveFailed, this, toldFailure(prefs->filePath()));
    connect(&Keychain::notifier(), &KeychainNotifier::saveFailed, this, toldFailure(Keychain::filePath()));
    // Why changes wait stays in the banner until they are written; a notice
    // of their failure still showing goes with it.
    connect(&m_parts.unsaved(), &UnsavedChanges::changed, this, [this] {
        const QStringList before = m_unsavedLines;
        m_unsavedLines = m_parts.unsaved().lines();
        if (m_notice && before.contains(*m_notice) && !m_unsavedLines.contains(*m_notice))
            setNotice(std::nullopt);
        else
            emit noticeChanged();
    });
}

void AppModel::wireDerivedSignals()
{
    AppSettings &settings = m_parts.settings();
    connect(&m_parts.engine(), &PomodoroEngine::modeChanged, this, &AppModel::showsSanshinFooterChanged);
    connect(this, &AppModel::tabChanged, this, &AppModel::showsSanshinFooterChanged);
    // The notice settings take effect at once.
    connect(&settings, &AppSettings::planNoticesChanged, this, [this] { updatePlanNotices(Clock::current().now()); });
    for (auto sig :
         {&AppSettings::dayPromptsChanged, &AppSettings::morningHourChanged, &AppSettings::eveningHourChanged})
        connect(&settings, sig, this, &AppModel::applyDayPrompts);
    // Round lengths take effect at once, whether changed here or arriving by
    // sync while the program runs: an idle engine shows the new length.
    for (auto sig : {&AppSettings::focusMinutesChanged, &AppSettings::shortBreakMinutesChanged,
                     &AppSettings::longBreakMinutesChanged, &AppSettings::choreMinutesChanged})
        connect(&settings, sig, &m_parts.engine(), &PomodoroEngine::applyDurationChangeIfIdle);
}

QDate AppModel::today() const
{
    return m_dayTurn->today();
}

void AppModel::onDayTurned()
{
    // The tasks are ranked against the new day (what was due today is past
    // due now), and the plan notices are those of the new day's plans.
    m_parts.taskHub().reload();
    updatePlanNotices(Clock::current().now());
    emit dayChanged();
}

void AppModel::readCalendarsWhenWanted()
{
    CalendarStore *calendars = m_parts.calendarService().store();
    if (!calendars)
        return;
    // Rounds written to a calendar and to-dos taken from the calendar folders
    // want the calendars from the start; without either, nothing is read
    // until a page asks for them.
    if (m_parts.settings().calendarEnabled() || m_parts.taskHub().externalMode() != TaskHub::ExternalMode::off)
        calendars->loadInBackground();
    else
        calendars->loadWhenFirstAsked();
    // Turned on later, the first question starts the reading put off.
    connect(&m_parts.settings(), &AppSettings::calendarEnabledChanged, calendars, [this, calendars] {
        if (m_parts.settings().calendarEnabled())
            calendars->calendars(CollectionKind::Events);
    });
}

void AppModel::startUp()
{
    QPointer<TaskHub> hub(&m_parts.taskHub());
    later([hub] {
        if (hub)
            hub->refresh();
    });

    const AppSettings &settings = m_parts.settings();
    if (const std::optional<QString> raw = settings.startTab())
        if (const std::optional<RootTab> tab = rootTabFromRaw(*raw))
            setTab(*tab);
    // A stored start mode begins at once: no bell, no preparation.
    if (const std::optional<Mode> mode = settings.startMode())
        m_parts.engine().begin(*mode, false, {});

    applyDayPrompts();

    const QDateTime now = Clock::current().now();
    if (Shikunichi::isSweepDay(now) && !m_parts.days().isSwept(now)) {
        ClockTimer::singleShot(1000, this, [this] {
            if (m_sweep->needsSweep())
                showNotice(L(QStringLiteral("今日は四九日（しくにち）。作務を払う日です。")));
        });
    }

    // A file that could not be read was kept aside and what it held starts
    // empty; records that did not read stay in their file as they were: say
    // so, one line a file, until the user has seen it.
    QStringList keptAside;
    for (const StoreBase *s :
         std::initializer_list<const StoreBase *>{&m_parts.store(), &m_parts.taskHub().local(), &m_parts.days()}) {
        if (s && !s->lastError().isEmpty())
            keptAside << s->lastError();
    }
    // Records that did not read are told once, until the set of them
    // changes (a new bad record, from a file, a sync or an import).
    if (unreadToBeTold())
        keptAside << unreadNotes();
    for (const Preferences *prefs : m_parts.preferenceFiles()) {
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
    connect(&m_parts.store(), &StoreBase::changedLocally, this, changed);
    connect(&m_parts.taskHub().local(), &StoreBase::changedLocally, this, changed);
    connect(&m_parts.settings(), &AppSettings::changedLocally, this, changed);
    connect(&m_parts.days(), &StoreBase::changedLocally, this, [self = QPointer<AppModel>(this), changed] {
        changed();
        if (self)
            self->later([self] {
                if (self)
                    self->updatePlanNotices(Clock::current().now());
            });
    });

    // Records that did not read in an imported file or a synced copy are
    // kept in the store's file: told as at start, the line of a file
    // replacing its earlier one.
    for (StoreBase *s :
         std::initializer_list<StoreBase *>{&m_parts.store(), &m_parts.taskHub().local(), &m_parts.days()}) {
        connect(s, &StoreBase::unreadChanged, this, [this, s, told = s->unreadNote()]() mutable {
            m_keptAside.removeAll(told);
            told = s->unreadNote();
            if (unreadToBeTold())
                m_keptAside << told;
            emit keptAsideChanged();
        });
    }

    // What an earlier run could not write and kept aside comes back, read
    // and merged on workers so that it holds up no start; the user is then
    // told what came back and what was set aside, beside the files that did
    // not read.
    connect(&m_parts.unsaved(), &UnsavedChanges::tookBack, this, [this](const UnsavedChanges::TakenBack &taken) {
        if (taken.lines.isEmpty())
            return;
        m_keptAside << taken.lines;
        emit keptAsideChanged();
    });
    m_parts.unsaved().takeBackInBackground();

    updatePlanNotices(now);

    // Calendar names are matched once the calendars are read (a reading
    // put off is not started for them).
    CalendarStore *calendars = m_parts.calendarService().store();
    if (calendars && (calendars->isLoading() || calendars->isReadingPutOff())) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(calendars, &CalendarStore::changed, this, [this, once] {
            disconnect(*once);
            m_calendarNames->remember(false);
            m_calendarNames->resolve();
        });
    } else {
        m_calendarNames->remember(false);
        m_calendarNames->resolve();
    }

    // A tap on a plan notice that came before the model was ready is taken
    // now; later ones come through the signal.
    connect(&m_parts.noticeRoute(), &NoticeRoute::planTapped, this, &AppModel::takePlan);
    if (const std::optional<NoticeRoute::Tap> tap = m_parts.noticeRoute().takePending())
        takePlan(tap->planID, tap->day);

    QPointer<AppModel> self(this);

    // The first quiet sync of the run.
    if (m_parts.settings().syncPlace() == SyncPlace::drive && m_parts.googleAuth().isConnected())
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

QStringList AppModel::unreadNotes() const
{
    QStringList out;
    for (const StoreBase *s :
         std::initializer_list<const StoreBase *>{&m_parts.store(), &m_parts.taskHub().local(), &m_parts.days()})
        if (!s->unreadNote().isEmpty())
            out << s->unreadNote();
    return out;
}

bool AppModel::unreadToBeTold()
{
    // One digest of every file's unread records, each file's by its name.
    QByteArray all;
    bool none = true;
    for (const StoreBase *s :
         std::initializer_list<const StoreBase *>{&m_parts.store(), &m_parts.taskHub().local(), &m_parts.days()}) {
        const QList<UnreadRecord> unread = s->allUnread();
        none = none && unread.isEmpty();
        all += QFileInfo(s->filePath()).fileName().toUtf8() + ':' + UnreadRecord::digest(unread) + '\n';
    }
    const std::optional<QString> digest =
        none ? std::nullopt
             : std::optional(QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex()));
    if (m_parts.settings().unreadTold() == digest)
        return false;
    m_parts.settings().setUnreadTold(digest);
    return digest.has_value();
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

void AppModel::setPlanLists(const QList<PlanNotice::Item> &advance, const QList<PlanNotice::Item> &arrivals)
{
    assign(m_planNotices, advance, &AppModel::planNoticesChanged);
    assign(m_planArrivals, arrivals, &AppModel::planArrivalsChanged);
}

void AppModel::setScheduledEnd(const std::optional<ScheduledEnd> &end)
{
    assign(m_scheduledEnd, end, &AppModel::scheduledEndChanged);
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

std::function<void()> AppModel::glossaryOpener()
{
    return [this] { emit glossaryAsked(); };
}

void AppModel::showNotice(const QString &text)
{
    setNotice(text);
    ClockTimer::singleShot(kNoticeMs, this, [this, text] {
        if (m_notice == text)
            setNotice(std::nullopt);
    });
}

void AppModel::endForQuit(Ending ending)
{
    if (m_ending)
        return;
    m_ending = true;
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    if (ending == Ending::quietly) {
        for (QObject *o : std::initializer_list<QObject *>{
                 this, m_run.get(), m_sweep.get(), m_sounds.get(), &m_parts.engine(), &m_parts.store(),
                 &m_parts.taskHub().local(), &m_parts.days(), &m_parts.taskHub(), &m_parts.calendarService(),
                 m_parts.calendarService().store(), &m_parts.settings(), &m_parts.settings().defaults(),
                 &m_parts.defaults(), &m_parts.sync(), &m_parts.unsaved()})
            if (o)
                quiet.push_back(std::make_unique<QSignalBlocker>(o));
    }
    m_run->cancelPreparation();
    // Nothing follows the run any more: its sound and its pending notices end
    // with the program.
    disconnect(&m_parts.engine(), &PomodoroEngine::runChanged, this, &AppModel::onRunChanged);
    if (m_parts.engine().mode()) {
        const std::optional<SessionRecord> last = m_parts.engine().stop();
        // Quietly the engine's signals are blocked with the rest, so the
        // record the stop made never reached the model: it is kept here. (The
        // stop leaves the task title, which ties the record to its task.)
        if (last && m_parts.engine().signalsBlocked())
            onSessionFinished(*last);
    }
    m_parts.unsaved().retryOnceMore();
}

// MARK: notices

void AppModel::updateScheduledNotice()
{
    const double remaining = m_parts.engine().remaining();
    if (m_parts.engine().state() == RunState::running && !m_parts.engine().isOpenEnded() && remaining > 0.5) {
        const QString title = L(QStringLiteral("{0}を終えました"), phaseTitle(m_parts.engine().phase()));
        const QString body = m_parts.engine().taskTitle().isEmpty()
                                 ? L(QStringLiteral("ひと区切りです"))
                                 : L(QStringLiteral("「{0}」"), m_parts.engine().taskTitle());
        setScheduledEnd(ScheduledEnd{Clock::current().now().addMSecs(qint64(std::llround(remaining * 1000.0))), title});
        m_parts.notifier().schedule(remaining, title, body);
        return;
    }
    setScheduledEnd(std::nullopt);
    // Scheduling nothing withdraws the pending phase-end notice.
    m_parts.notifier().schedule(0, QString(), QString());
}

void AppModel::updatePlanNotices(const QDateTime &now)
{
    if (!m_parts.settings().planNotices()) {
        // Both kinds go: the advance and the arrival notices.
        m_parts.notifier().cancelPlanNotices();
        setPlanLists({}, {});
        return;
    }
    const QList<DayPlan> plans = m_parts.days().note(now).plans;
    const bool running = m_parts.engine().state() == RunState::running;
    const QList<PlanNotice::Item> advance = PlanNotice::upcoming(plans, now, now, running);
    const QList<PlanNotice::Item> arrivals = PlanNotice::arrivals(plans, now, now, running);
    setPlanLists(advance, arrivals);
    if (!advance.isEmpty() || !arrivals.isEmpty())
        m_parts.notifier().requestAuthorizationIfNeeded();
    m_parts.notifier().schedulePlanNotices(advance, arrivals, now, now);
}

void AppModel::applyDayPrompts()
{
    if (m_parts.settings().dayPrompts())
        m_parts.notifier().requestAuthorizationIfNeeded();
    m_parts.notifier().scheduleDayPrompts(m_parts.settings().morningHour(), m_parts.settings().eveningHour(),
                                          m_parts.settings().dayPrompts());
}

void AppModel::takePlan(const QUuid &planID, const QString &day)
{
    const std::optional<QDateTime> date = DayNote::dateOfKey(day);
    if (!date)
        return;
    for (const DayPlan &plan : m_parts.days().note(*date).plans) {
        if (plan.id == planID) {
            m_run->take(plan);
            return;
        }
    }
}

// MARK: the update check and the footer

void AppModel::lookForNewVersion(std::function<void()> done)
{
    const QString version = m_parts.parts().version;
    const QString here = version.isEmpty() ? QStringLiteral("0") : version;
    QPointer<AppModel> self(this);
    NewVersion::check(
        here, m_parts.settings().lastLookedForVersionAt(), Clock::current().now(),
        [self, done = std::move(done)](const std::optional<NewVersion::Found> &found) {
            if (self && found) {
                self->m_parts.settings().setLastLookedForVersionAt(Clock::current().now());
                self->setNewVersion(found);
            }
            if (done)
                done();
        },
        m_parts.parts().updateFeed);
}

QStringList AppModel::waitingLines() const
{
    return m_parts.unsaved().lines();
}

bool AppModel::writeWhatWaits()
{
    return m_parts.unsaved().retryAndWait();
}

bool AppModel::showsSanshinFooter() const
{
    return m_tab != RootTab::pomodoro || !m_parts.engine().mode();
}
