#pragma once

#include "views/timer/RunAnnouncement.h"

#include <QObject>
#include <functional>

class QWidget;
class RunModel;

// Tells a screen reader, once each, the end of a phase and of the run and
// the pause and resume of a run (RunAnnouncement), whichever page is shown
// and whichever of the program's windows holds the keyboard: the running
// page is built only while its tab is shown, and a round goes on while the
// user is on the day page, the task list or in History. It is said through
// the announcer of the active window of the program, else of the main
// window (`fallback`).
class RunSpeaker : public QObject
{
    Q_OBJECT
public:
    RunSpeaker(RunModel *run, std::function<QWidget *()> fallback, QObject *parent = nullptr);

    // The window whose announcer speaks now.
    QWidget *speakingWindow() const;

private:
    void look();

    RunModel *m_run;
    std::function<QWidget *()> m_fallback;
    RunAnnouncement::Moment m_said; // the run when last looked at
    bool m_pending = false;
};
