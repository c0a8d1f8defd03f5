/*
 * Sits between the timer screens and the pomodoro engine, task hub, settings and sounds: it reads
 * the engine into Now and Tick snapshots, composes the tray and picker texts, and turns user
 * actions into engine and hub calls. A begin may pass through a preparation of three steps (body,
 * breath, mind) paced by a single-shot timer; only when the mind step passes, or the preparation
 * is skipped, does beginEngine start the engine with the round titles beginRounds stored. Its own
 * state is small: the preparation under way, the pending titles, when the last phase ended, and
 * the set of clock viewers that sets the engine's tick rate.
 */
#include "model/RunModel.h"

#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "core/TaskTitle.h"
#include "model/ClockText.h"
#include "model/DayTurn.h"
#include "model/PlansAndDeeds.h"
#include "model/RunSounds.h"
#include "platform/time/Clock.h"
#include "sound/AmbienceLibrary.h"
#include "sound/AmbienceScene.h"
#include "sources/LocalTaskSource.h"
#include "sources/TaskHub.h"
#include "stores/DayPlan.h"

#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace {

// Breath lasts 6 s, body and mind 4 s each, so a full preparation takes 14 s before the engine
// starts.
qint64 stepMs(Preparation step)
{
    return step == Preparation::breath ? 6000 : 4000;
}

// One bit per viewer by its enum position, e.g. trayMenu, the third, gives 1 << 2 = 4.
unsigned bit(RunModel::ClockViewer viewer)
{
    return 1u << unsigned(viewer);
}

} // namespace

RunModel::RunModel(PomodoroEngine &engine, TaskHub &tasks, AppSettings &settings, RunSounds &sounds,
                   const PlansAndDeeds &plans, const DayTurn &turn, Show show, Tell tell, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_tasks(tasks)
    , m_settings(settings)
    , m_sounds(sounds)
    , m_plans(plans)
    , m_show(std::move(show))
    , m_tell(std::move(tell))
    , m_preparationFlow(std::make_unique<ClockTimer>())
{
    // Single shot: runPreparationStep re-arms it with each new step's length.
    m_preparationFlow->setSingleShot(true);
    connect(m_preparationFlow.get(), &ClockTimer::timeout, this, &RunModel::runPreparationStep);
    // The engine's look moves at a run's steps only; its clock a few times a
    // second, told apart so a face follows the tick without a refresh.
    connect(&engine, &PomodoroEngine::lookChanged, this, &RunModel::changed);
    connect(&engine, &PomodoroEngine::remainingChanged, this, &RunModel::remainingChanged);
    // The task list, the daily list and the selection feed choices, linkedTask and roundsToDwell,
    // so each re-emits changed().
    for (auto signal : {&TaskHub::itemsChanged, &TaskHub::dailyItemsChanged, &TaskHub::selectedChanged})
        connect(&tasks, signal, this, &RunModel::changed);
    for (auto signal : {&AppSettings::focusVisualChanged, &AppSettings::showSecondsInMenuBarChanged,
                        &AppSettings::ambienceSceneChanged, &AppSettings::customSoundNameChanged})
        connect(&settings, signal, this, &RunModel::changed);
    connect(&turn, &DayTurn::turned, this, &RunModel::changed);
}

RunModel::~RunModel() = default;

// MARK: what the run shows

RunModel::Tick RunModel::tick() const
{
    return Tick{m_engine.mode(),      m_engine.phase(),    m_engine.state(),
                m_engine.remaining(), m_engine.progress(), m_engine.isOpenEnded()};
}

RunModel::Now RunModel::now() const
{
    Now now;
    now.mode = m_engine.mode();
    now.phase = m_engine.phase();
    now.state = m_engine.state();
    now.remaining = m_engine.remaining();
    now.progress = m_engine.progress();
    now.stepIndex = m_engine.stepIndex();
    now.planIndex = m_engine.planIndex();
    now.isOpenEnded = m_engine.isOpenEnded();
    now.rounds = m_engine.rounds();
    now.nextRoundTitle = m_engine.nextRoundTitle();
    now.lastRoundTitle = m_engine.lastRoundTitle();
    now.canEncore = m_engine.canEncore();
    // An encore counts as chosen when the engine already holds a step after the current one.
    now.encoreChosen = m_engine.phaseAt(now.stepIndex + 1).has_value();
    now.taskTitle = m_engine.taskTitle();
    now.displayTitle = m_engine.displayTitle();
    now.face = m_settings.focusVisual();
    return now;
}

const PomodoroConfiguring &RunModel::durations() const
{
    return m_settings;
}

void RunModel::setLastRunEnded(const QDateTime &at)
{
    m_lastRunEnded = at;
}

std::optional<TodoItem> RunModel::linkedTask() const
{
    std::optional<TodoItem> selected = m_tasks.selected();
    // The selection is linked only while the run's title matches it by TaskTitle::same, so
    // retitling the run drops the link without clearing the selection.
    if (selected && TaskTitle::same(m_engine.taskTitle(), selected->title))
        return selected;
    return std::nullopt;
}

QString RunModel::pausedHelp() const
{
    QString help = L(QStringLiteral("手を離す＝ここまでにする"));
    // The second hint is added only when linkedTask() finds a task.
    if (linkedTask())
        help += L(QStringLiteral("　／　了とする＝この作務を終える"));
    return help;
}

QStringList RunModel::roundsToDwell() const
{
    if (m_engine.mode() != Mode::rounds)
        return {};
    // The run holds its titles trimmed; a task whose own title carries
    // blanks at its ends is still offered under the run's title.
    QStringList titles;
    const QList<TodoItem> open = candidates();
    for (const QString &title : m_engine.rounds()) {
        // A title repeated in the run is listed once, at its first place.
        if (titles.contains(title))
            continue;
        if (std::any_of(open.begin(), open.end(), [&](const TodoItem &i) { return TaskTitle::same(i.title, title); }))
            titles << title;
    }
    return titles;
}

QString RunModel::trayTitle() const
{
    // With no mode the tray shows only the glyph, without a time.
    if (!m_engine.mode())
        return QStringLiteral("◯");
    if (m_engine.state() == RunState::finished)
        return L(QStringLiteral("◯ 済"));
    QString glyph;
    switch (m_engine.phase()) {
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
    const double remaining = m_engine.remaining();
    // Phase glyph, a space, then the remaining time, full or compact by the setting; a pause sign
    // follows when paused.
    QString text = glyph + QLatin1Char(' ')
                   + (m_settings.showSecondsInMenuBar() ? ClockText::full(remaining) : ClockText::compact(remaining));
    if (m_engine.state() == RunState::paused)
        text += QStringLiteral(" ⏸");
    return text;
}

QString RunModel::ambienceTitle() const
{
    const auto scene = AmbienceScenes::fromRawValue(m_settings.ambienceScene()).value_or(AmbienceScene::bell);
    if (scene != AmbienceScene::custom)
        return AmbienceScenes::title(scene);
    // Name the sound that plays: the stored one while the library holds it,
    // else the first of the library (as the settings' file lookup falls
    // back), so a removed file is never named while another one plays.
    const std::optional<QUrl> playing = m_settings.customSoundURL();
    if (!playing)
        return L(QStringLiteral("音源が未選択"));
    // A stored URL found in the library is named as the library names it; otherwise the file's
    // base name is shown.
    for (const AmbienceLibrary::Sound &sound : AmbienceLibrary::sounds())
        if (sound.url == *playing)
            return sound.name;
    return QFileInfo(playing->toLocalFile()).completeBaseName();
}

RunModel::Choices RunModel::choices() const
{
    return Choices{m_tasks.items(), m_tasks.dailyItems()};
}

std::optional<QString> RunModel::pickerNote(const TodoItem &item) const
{
    QStringList parts;
    if (item.due)
        parts << L(QStringLiteral("{0}まで"), PlansAndDeeds::nearDayLabel(*item.due));
    // Either part can be missing: no due day, or no local task or no placed day; with neither the
    // result is nullopt. Only the first of the days placedDays returns is named.
    if (const std::optional<LocalTask> task = m_plans.localTask(item.ref)) {
        const QList<QDateTime> days = m_plans.placedDays(task->id, Clock::current().now());
        if (!days.isEmpty())
            parts << L(QStringLiteral("{0}に置いた"), PlansAndDeeds::nearDayLabel(days.first()));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" ・ "));
}

// MARK: beginning rounds and the preparation

void RunModel::begin(Mode mode)
{
    // A preparation still running is abandoned, so it can never start a
    // second run after this one.
    m_preparationFlow->stop();
    setPreparing(std::nullopt);

    // The bell rings when a run is asked for, before any preparation, and only with sound enabled.
    if (m_settings.soundEnabled())
        m_sounds.ring(m_sounds.chosenBell());
    const QDateTime now = Clock::current().now();
    // Preparation runs when the setting asks and either no phase has ended yet or the last ended
    // more than 300 s ago; e.g. a run begun 299 s or exactly 300 s after the last phase starts the
    // engine at once.
    if (m_settings.prepares() && (!m_lastRunEnded || m_lastRunEnded->msecsTo(now) > kPreparationGapSeconds * 1000)) {
        setPreparing(Preparing{mode, Preparation::body});
        m_preparationFlow->start(stepMs(Preparation::body));
        return;
    }
    beginEngine(mode);
}

void RunModel::beginEngine(Mode mode)
{
    // Pending titles apply only to a rounds run and are cleared either way, so they never reach a
    // later rounds run.
    const QStringList rounds = mode == Mode::rounds ? m_pendingRounds : QStringList();
    m_pendingRounds.clear();
    m_engine.begin(mode, false, rounds);
}

void RunModel::beginRounds(const QStringList &titles)
{
    QStringList cleaned;
    for (const QString &title : titles) {
        // QString::trimmed also takes the ideographic space and the Unicode line
        // and paragraph separators.
        const QString t = title.trimmed();
        if (!t.isEmpty())
            cleaned << t;
    }
    // All-blank input begins nothing and leaves any earlier pending titles in place.
    if (cleaned.isEmpty())
        return;
    // Kept until the engine actually begins, which may be after a preparation of up to 14 s.
    m_pendingRounds = cleaned;
    begin(Mode::rounds);
}

void RunModel::beginAtOnce(Mode mode)
{
    cancelPreparation();
    if (m_engine.mode())
        m_engine.stop();
    m_engine.begin(mode, false, {});
    m_show(RootTab::pomodoro);
}

void RunModel::setPreparing(const std::optional<Preparing> &preparing)
{
    // Equal values emit nothing, so clearing an already empty preparation stays silent.
    if (m_preparing == preparing)
        return;
    m_preparing = preparing;
    emit changed();
}

void RunModel::runPreparationStep()
{
    // The timer only fires for the step it was armed for: skip and cancel
    // stop it, and each new step re-arms it.
    if (!m_preparing)
        return;
    // Advancing past the mind step clears m_preparing and begins the engine, so the timer is
    // re-armed only while a step remains.
    advancePreparation();
    if (m_preparing)
        m_preparationFlow->start(stepMs(m_preparing->step));
}

void RunModel::advancePreparation()
{
    if (!m_preparing)
        return;
    // Copied because setPreparing replaces m_preparing before its mode is used.
    const Preparing current = *m_preparing;
    switch (current.step) {
    case Preparation::body:
    case Preparation::breath:
        // Body goes to breath and breath to mind; each such change rings the inkin when sound is
        // enabled.
        setPreparing(
            Preparing{current.mode, current.step == Preparation::body ? Preparation::breath : Preparation::mind});
        if (m_settings.soundEnabled())
            m_sounds.ring(ChimeBell::inkin);
        break;
    case Preparation::mind:
        setPreparing(std::nullopt);
        // Needed for a manual advance; when the timer has just fired this stop is harmless.
        m_preparationFlow->stop();
        beginEngine(current.mode);
        break;
    }
}

void RunModel::skipPreparation()
{
    if (!m_preparing)
        return;
    // The mode is read before the preparation is cleared.
    const Mode mode = m_preparing->mode;
    m_preparationFlow->stop();
    setPreparing(std::nullopt);
    beginEngine(mode);
}

void RunModel::cancelPreparation()
{
    m_preparationFlow->stop();
    setPreparing(std::nullopt);
}

// MARK: the buttons of a run

void RunModel::startOrPause()
{
    if (m_engine.state() == RunState::running)
        m_engine.pause();
    else
        m_engine.start();
}

void RunModel::next()
{
    if (m_engine.state() != RunState::finished)
        m_engine.finishPhase(m_engine.isOpenEnded());
}

void RunModel::reset()
{
    m_engine.reset();
}

void RunModel::stop()
{
    m_engine.stop();
}

void RunModel::toggleEncore()
{
    m_engine.toggleEncore();
}

void RunModel::again()
{
    if (const std::optional<Mode> mode = m_engine.mode())
        m_engine.begin(*mode, false, {});
}

void RunModel::leaveRound(bool completed)
{
    // A further round takes over the run; the title and selection are not cleared here.
    if (m_engine.hasNextRound()) {
        m_engine.nextRound(completed);
        return;
    }
    // A round ended by marking its task done is a round completed, not one
    // let go of.
    m_engine.stop(completed);
    // With the run stopped, clearing title and selection leaves the timer with no task chosen.
    m_engine.setTaskTitle(QString());
    m_tasks.setSelected(std::nullopt);
}

void RunModel::putDown()
{
    leaveRound(false);
}

void RunModel::completeTask()
{
    // The item is copied into the queued call before leaveRound may clear the selection, so the
    // right task is still completed.
    completeSelectedTask();
    leaveRound(true);
}

void RunModel::completeSelectedTask()
{
    const std::optional<TodoItem> selected = m_tasks.selected();
    if (!selected)
        return;
    const TodoItem &item = *selected;
    // Sent on a later turn; its answer comes when the source has written it.
    QPointer<TaskHub> hub(&m_tasks);
    // The model is the timer's context, so the call is dropped if the model goes first; the lambda
    // holds its own copies of the item and the Tell callback.
    ClockTimer::singleShot(0, this, [hub, item, tell = m_tell] {
        if (!hub)
            return;
        hub->complete(item.ref, [item, tell](bool ok) {
            // The notice names the task on success and gives a general message on failure.
            tell(ok ? L(QStringLiteral("「{0}」を完了にしました。"), item.title)
                    : L(QStringLiteral("完了にできませんでした。")));
        });
    });
}

void RunModel::stay(const QString &title)
{
    // dwell stops the run and selects the task first; begin then applies bell and preparation as
    // for any start.
    dwell(title);
    begin(Mode::quick);
}

// MARK: the round's task

QList<TodoItem> RunModel::candidates() const
{
    return m_tasks.items() + m_tasks.dailyItems();
}

void RunModel::selectAndTitle(const std::optional<TodoItem> &item, const QString &title, bool stopFirst)
{
    if (stopFirst)
        m_engine.stop();
    m_tasks.setSelected(item);
    m_engine.setTaskTitle(title);
    m_show(RootTab::pomodoro);
}

void RunModel::take(const TodoItem &item)
{
    // Only a finished run is stopped first; a run under way keeps going with the new task and
    // title.
    selectAndTitle(item, item.title, m_engine.state() == RunState::finished);
}

void RunModel::take(const DayPlan &plan)
{
    // A plan linked to a task id takes the candidate whose local id matches; failing that, only
    // the plan's title is set with no selection.
    if (plan.taskID) {
        for (const TodoItem &item : candidates()) {
            if (LocalTaskSource::localId(item.ref) == plan.taskID) {
                take(item);
                return;
            }
        }
    }
    selectAndTitle(std::nullopt, plan.title, m_engine.state() == RunState::finished);
}

void RunModel::dwell(const QString &title)
{
    std::optional<TodoItem> found;
    // The first candidate with the same title wins, open tasks before daily ones.
    for (const TodoItem &item : candidates()) {
        if (TaskTitle::same(item.title, title)) {
            found = item;
            break;
        }
    }
    selectAndTitle(found, title, true);
}

void RunModel::setTaskTitle(const QString &title)
{
    // An unchanged title is not written to the engine.
    if (m_engine.taskTitle() != title)
        m_engine.setTaskTitle(title);
}

void RunModel::chooseScene(const QString &scene)
{
    m_settings.setAmbienceScene(scene);
    // Sounds re-read the settings so a sitting under way switches at once.
    m_sounds.followTheRun();
}

void RunModel::chooseSound(const QString &name)
{
    // A chosen sound switches the scene to custom, then records which sound.
    m_settings.setAmbienceScene(AmbienceScenes::rawValue(AmbienceScene::custom));
    m_settings.setCustomSoundName(name);
    m_sounds.followTheRun();
}

void RunModel::showTasks()
{
    m_show(RootTab::tasks);
}

void RunModel::setClockInSight(ClockViewer viewer, bool inSight)
{
    if (inSight)
        m_clockViewers |= bit(viewer);
    else
        m_clockViewers &= ~bit(viewer);
    // Tick rate: fine while the timer screen or tray menu is in sight, seconds while any other
    // viewer is, step end when none; e.g. only trayItem (bit 8) against the fine mask 1 | 4 = 5
    // gives seconds.
    const unsigned fine = bit(ClockViewer::timerScreen) | bit(ClockViewer::trayMenu);
    m_engine.setTicks((m_clockViewers & fine) ? PomodoroEngine::Ticks::fine
                      : m_clockViewers != 0   ? PomodoroEngine::Ticks::seconds
                                              : PomodoroEngine::Ticks::stepEnd);
}
