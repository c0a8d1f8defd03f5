#pragma once

#include "app/QuitAlert.h"

#include <QObject>
#include <QPointer>
#include <functional>

class AppModel;
class QWidget;

// Stands between the interface's ways to quit (Quit, Ctrl+Q, the tray's
// Quit, the last window closed) and the program's end: each asks the
// application to quit with a Quit event, which this filter sees first. When
// changes still wait to be written, it tries once more; when they still
// cannot be written, the quit is held and the user is asked (QuitAlert):
// "Quit Anyway" quits, "Keep Running" keeps the program and its main window.
// A signal ends the program without asking (it leaves the event loop
// directly, see ProgramEnd).
class QuitGuard : public QObject
{
    Q_OBJECT
public:
    // mainWindow: the window the question shows over (brought back when the
    // last window was closed).
    QuitGuard(AppModel &model, std::function<QWidget *()> mainWindow, QObject *parent = nullptr);
    ~QuitGuard() override;

    // The question, while it is open.
    QuitAlert *alert() const { return m_alert; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ask();

    AppModel &m_model;
    std::function<QWidget *()> m_mainWindow;
    QPointer<QuitAlert> m_alert;
    bool m_quitting = false;
};
