#include "app/RunSpeaker.h"

#include "model/RunModel.h"
#include "views/ink/Announcer.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

RunSpeaker::RunSpeaker(RunModel *run, std::function<QWidget *()> fallback, QObject *parent)
    : QObject(parent)
    , m_run(run)
    , m_fallback(std::move(fallback))
    , m_said(RunAnnouncement::Moment::of(*run))
{
    // The engine passes through steps within one change (a phase ends, the
    // next begins): the run is looked at once it has settled, on a later
    // turn, once however many changes came.
    connect(run, &RunModel::changed, this, [this] {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, &RunSpeaker::look);
    });
}

QWidget *RunSpeaker::speakingWindow() const
{
    // The window the keyboard is in (a popover or menu open in it leaves
    // it the active one), else the main window.
    if (QWidget *active = QApplication::activeWindow(); active && active->windowType() != Qt::Popup)
        return active;
    return m_fallback ? m_fallback() : nullptr;
}

void RunSpeaker::look()
{
    m_pending = false;
    const RunAnnouncement::Moment now = RunAnnouncement::Moment::of(*m_run);
    const std::optional<QString> said = RunAnnouncement::between(m_said, now);
    m_said = now;
    if (!said)
        return;
    if (QWidget *window = speakingWindow())
        Announcer::of(window)->announce(*said);
}
