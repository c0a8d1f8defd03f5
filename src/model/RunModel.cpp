#include "model/RunModel.h"

#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "model/AppModel.h"
#include "model/PlansAndDeeds.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"

RunModel::RunModel(AppModel &model, PomodoroEngine &engine, TaskHub &tasks, AppSettings &settings,
                   const PlansAndDeeds &plans, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_engine(engine)
    , m_tasks(tasks)
    , m_settings(settings)
    , m_plans(plans)
{
    // The engine's look moves at a run's steps only; its clock a few times a
    // second, told apart so a face follows the tick without a refresh.
    connect(&engine, &PomodoroEngine::lookChanged, this, &RunModel::changed);
    connect(&engine, &PomodoroEngine::remainingChanged, this, &RunModel::remainingChanged);
    for (auto signal : {&TaskHub::itemsChanged, &TaskHub::dailyItemsChanged, &TaskHub::selectedChanged})
        connect(&tasks, signal, this, &RunModel::changed);
    for (auto signal : {&AppModel::preparingChanged, &AppModel::ambienceTitleChanged, &AppModel::dayChanged})
        connect(&model, signal, this, &RunModel::changed);
    for (auto signal : {&AppSettings::focusVisualChanged, &AppSettings::showSecondsInMenuBarChanged})
        connect(&settings, signal, this, &RunModel::changed);
}

RunModel::~RunModel() = default;

RunModel *RunModel::of(AppModel *model)
{
    return model ? &model->run() : nullptr;
}

std::optional<Mode> RunModel::mode() const
{
    return m_engine.mode();
}

Phase RunModel::phase() const
{
    return m_engine.phase();
}

RunState RunModel::state() const
{
    return m_engine.state();
}

double RunModel::remaining() const
{
    return m_engine.remaining();
}

double RunModel::progress() const
{
    return m_engine.progress();
}

int RunModel::stepIndex() const
{
    return m_engine.stepIndex();
}

int RunModel::planIndex() const
{
    return m_engine.planIndex();
}

bool RunModel::isOpenEnded() const
{
    return m_engine.isOpenEnded();
}

QStringList RunModel::rounds() const
{
    return m_engine.rounds();
}

std::optional<QString> RunModel::nextRoundTitle() const
{
    return m_engine.nextRoundTitle();
}

std::optional<QString> RunModel::lastRoundTitle() const
{
    return m_engine.lastRoundTitle();
}

bool RunModel::canEncore() const
{
    return m_engine.canEncore();
}

bool RunModel::encoreChosen() const
{
    return m_engine.phaseAt(m_engine.stepIndex() + 1).has_value();
}

QString RunModel::taskTitle() const
{
    return m_engine.taskTitle();
}

QString RunModel::displayTitle() const
{
    return m_engine.displayTitle();
}

std::optional<Preparation> RunModel::preparing() const
{
    if (const std::optional<AppModel::Preparing> preparing = m_model.preparing())
        return preparing->step;
    return std::nullopt;
}

std::optional<TodoItem> RunModel::linkedTask() const
{
    return m_model.linkedTask();
}

QString RunModel::pausedHelp() const
{
    return m_model.pausedHelp();
}

QStringList RunModel::roundsToDwell() const
{
    return m_model.roundsToDwell();
}

QString RunModel::trayTitle() const
{
    return m_model.trayTitle();
}

QString RunModel::ambienceTitle() const
{
    return m_model.ambienceTitle();
}

FocusVisual RunModel::focusVisual() const
{
    return m_settings.focusVisual();
}

const PomodoroConfiguring &RunModel::durations() const
{
    return m_settings;
}

QList<TodoItem> RunModel::choosable() const
{
    return m_tasks.items();
}

QList<TodoItem> RunModel::choosablePractices() const
{
    return m_tasks.dailyItems();
}

std::optional<QString> RunModel::pickerNote(const TodoItem &item) const
{
    QStringList parts;
    if (item.due)
        parts << L(QStringLiteral("{0}まで"), PlansAndDeeds::nearDayLabel(*item.due));
    if (const std::optional<LocalTask> task = m_plans.localTask(item.ref)) {
        const QList<QDateTime> days = m_plans.placedDays(task->id, Clock::current().now());
        if (!days.isEmpty())
            parts << L(QStringLiteral("{0}に置いた"), PlansAndDeeds::nearDayLabel(days.first()));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" ・ "));
}

void RunModel::begin(Mode mode)
{
    m_model.begin(mode);
}

void RunModel::beginRounds(const QStringList &titles)
{
    m_model.beginRounds(titles);
}

void RunModel::beginAtOnce(Mode mode)
{
    m_model.cancelPreparation();
    if (m_engine.mode())
        m_engine.stop();
    m_engine.begin(mode, false, {});
}

void RunModel::skipPreparation()
{
    m_model.skipPreparation();
}

void RunModel::cancelPreparation()
{
    m_model.cancelPreparation();
}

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
    if (m_engine.hasNextRound()) {
        m_engine.nextRound(completed);
        return;
    }
    // A round ended by marking its task done is a round completed, not one
    // let go of.
    m_engine.stop(completed);
    m_engine.setTaskTitle(QString());
    m_tasks.setSelected(std::nullopt);
}

void RunModel::putDown()
{
    leaveRound(false);
}

void RunModel::completeTask()
{
    m_model.completeSelectedTask();
    leaveRound(true);
}

void RunModel::completeSelectedTask()
{
    m_model.completeSelectedTask();
}

void RunModel::stay(const QString &title)
{
    m_model.dwell(title);
    m_model.begin(Mode::quick);
}

void RunModel::dwell(const QString &title)
{
    m_model.dwell(title);
}

void RunModel::take(const TodoItem &item)
{
    m_model.take(item);
}

void RunModel::setTaskTitle(const QString &title)
{
    if (m_engine.taskTitle() != title)
        m_engine.setTaskTitle(title);
}

void RunModel::followAmbience()
{
    m_model.updateAmbience(m_engine.phase(), m_engine.state());
}

void RunModel::showTimer()
{
    m_model.setTab(RootTab::pomodoro);
}

void RunModel::showTasks()
{
    if (m_model.tab() != RootTab::tasks)
        m_model.setTab(RootTab::tasks);
}

void RunModel::setClockInSight(ClockViewer viewer, bool inSight)
{
    AppModel::ClockViewer seen = AppModel::ClockViewer::timerScreen;
    switch (viewer) {
    case ClockViewer::timerScreen:
        seen = AppModel::ClockViewer::timerScreen;
        break;
    case ClockViewer::timerScreenSeconds:
        seen = AppModel::ClockViewer::timerScreenSeconds;
        break;
    case ClockViewer::trayMenu:
        seen = AppModel::ClockViewer::trayMenu;
        break;
    case ClockViewer::trayItem:
        seen = AppModel::ClockViewer::trayItem;
        break;
    }
    m_model.setClockInSight(seen, inSight);
}
