// A round's end: what the model does when the engine ends a phase or a run,
// all of it here, in the order it happens.
#include "model/AppModel.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "model/RunModel.h"
#include "model/RunSounds.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/time/Clock.h"
#include "sound/ChimeBell.h"
#include "sources/CalendarService.h"
#include "sources/Notifier.h"
#include "sources/TaskHub.h"
#include "stores/SessionStore.h"

#include <QPointer>
#include <cmath>

namespace {

// The bell at a phase's end: the chosen one after a sit; after a walk or a
// rest the temple bell gives way to the small one.
ChimeBell bellAtTheEndOf(Phase phase, ChimeBell chosen)
{
    if (phase == Phase::focus)
        return chosen;
    return chosen == ChimeBell::temple || chosen == ChimeBell::small ? ChimeBell(ChimeBell::small) : chosen;
}

} // namespace

void AppModel::wireRoundEnds()
{
    PomodoroEngine *engine = &m_parts.engine();
    connect(engine, &PomodoroEngine::sessionFinished, this, &AppModel::onSessionFinished);
    connect(engine, &PomodoroEngine::phaseCompleted, this, &AppModel::onPhaseCompleted);
    connect(engine, &PomodoroEngine::runChanged, this, &AppModel::onRunChanged);
    connect(engine, &PomodoroEngine::planCompleted, this, &AppModel::onPlanCompleted);
}

void AppModel::onSessionFinished(const SessionRecord &finished)
{
    m_run->setLastRunEnded(finished.end);
    SessionRecord r = finished;
    // The task the round was for: the selected one, while the run's title
    // is still its title.
    if (const std::optional<TodoItem> task = m_run->linkedTask())
        r.taskRef = task->ref;
    writeCalendarEvent(r);
    // Written to the history file now; a write the disk refuses waits in
    // UnsavedChanges and is tried again.
    m_parts.store().append(r);
    writeBackToTask(r);
}

bool AppModel::shouldSendToCalendar(const SessionRecord &r) const
{
    return m_parts.settings().calendarEnabled()
           && m_parts.calendarService().authorization() == CalendarAccess::FullAccess
           && (r.phase == Phase::focus || m_parts.settings().recordBreaks());
}

void AppModel::writeCalendarEvent(SessionRecord &r)
{
    if (shouldSendToCalendar(r)) {
        r.calendarEventID = m_parts.calendarService().write(r, m_parts.settings().calendarIdentifier(),
                                                            m_parts.settings().calendarShowsTitle());
        if (!r.calendarEventID && !m_parts.calendarService().lastError().isEmpty())
            showNotice(m_parts.calendarService().lastError());
    } else if (m_parts.settings().calendarEnabled()
               && m_parts.calendarService().authorization() != CalendarAccess::FullAccess && !m_didWarnAboutCalendar) {
        m_didWarnAboutCalendar = true;
        showNotice(
            L(QStringLiteral("カレンダーが許可されていないので、書き出せませんでした。設定から許可してください。")));
    }
}

void AppModel::writeBackToTask(const SessionRecord &r)
{
    if (r.phase != Phase::focus || !r.taskRef)
        return;
    const SessionStore::FocusSummary summary = m_parts.store().focusSummary(*r.taskRef, r.start);
    if (summary.sessions < 1 && summary.minutes < 1)
        return;
    const TaskProgress progress{r.start, summary.sessions, summary.minutes};
    const TaskRef ref = *r.taskRef;
    if (m_ending) {
        m_parts.taskHub().logProgress(progress, ref, [](bool) {});
        return;
    }
    QPointer<TaskHub> hub(&m_parts.taskHub());
    later([hub, progress, ref] {
        if (hub)
            hub->logProgress(progress, ref, [](bool) {});
    });
}

void AppModel::onPhaseCompleted(Phase phase)
{
    // The bell tells that the phase is kept: it rings once the history
    // holding it has reached the disk (or failed to, which is told apart).
    if (m_parts.settings().soundEnabled())
        m_parts.store().afterWrites(
            [self = QPointer<AppModel>(this), bell = bellAtTheEndOf(phase, m_sounds->chosenBell())] {
                if (self)
                    self->m_sounds->ring(bell);
            });
    if (const auto &attention = m_parts.parts().requestAttention)
        attention();
    postPhaseEndNotice(phase);
}

void AppModel::postPhaseEndNotice(Phase phase)
{
    // The phase that ends the run is told by the run's own notice: a sit
    // with no walk after it is not sent off to walk.
    if (!m_parts.engine().phaseAt(m_parts.engine().stepIndex() + 1))
        return;
    QString body;
    switch (phase) {
    case Phase::focus:
        body = L(QStringLiteral("ひと区切りつきました。立って、歩きましょう。"));
        break;
    case Phase::shortBreak:
        body = L(QStringLiteral("経行はここまで。戻りましょう。"));
        break;
    case Phase::longBreak:
        body = L(QStringLiteral("十分に休みました。次の一巡へ。"));
        break;
    }
    m_parts.notifier().postEnding(L(QStringLiteral("{0}を終えました"), phaseTitle(phase)), body);
}

void AppModel::onRunChanged(Phase phase, RunState state)
{
    m_sounds->follow(phase, state);
    updateScheduledNotice();
    updatePlanNotices(Clock::current().now());
    // Leave to post notices is asked for when a round first runs.
    if (state == RunState::running)
        m_parts.notifier().requestAuthorizationIfNeeded();
}

void AppModel::onPlanCompleted(Mode mode)
{
    // The run's notice: how long was spent with it.
    const long long minutes = std::llround(m_parts.engine().focusSecondsInRun() / 60.0);
    const QString body =
        minutes < 1 ? L(QStringLiteral("おつかれさまでした。")) : L(QStringLiteral("{0}分、向き合いました。"), minutes);
    m_parts.notifier().postEnding(L(QStringLiteral("{0}を終えました"), ModeInfo::title(mode)), body);
}
