/*
 * Watches every event of the application for a Quit event aimed at the application itself. A quit
 * passes when m_quitting is set or the model manages to write what waits. Otherwise the event is
 * swallowed and ask() opens one QuitAlert. Choosing to quit sets m_quitting before calling quit(),
 * so that second Quit event passes through.
 */
#include "app/QuitGuard.h"

#include "app/PaperWindow.h"
#include "app/QuitAlert.h"
#include "model/AppModel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

QuitGuard::QuitGuard(AppModel &model, std::function<QWidget *()> mainWindow, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_mainWindow(std::move(mainWindow))
{
    QCoreApplication::instance()->installEventFilter(this);
}

QuitGuard::~QuitGuard()
{
    // The alert deletes itself on close, and the QPointer is then null, so this deletes only an
    // alert still open.
    delete m_alert.data();
}

bool QuitGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || m_quitting)
        return false;
    if (m_alert)
        return true; // asked already
    if (m_model.writeWhatWaits())
        return false;
    ask();
    return true;
}

void QuitGuard::ask()
{
    QWidget *main = m_mainWindow ? m_mainWindow() : nullptr;
    // After the last window was closed, the question comes with the window
    // back, which stays should the user keep the program running.
    if (auto *paper = qobject_cast<PaperWindow *>(main); paper && !paper->isVisible())
        paper->bringForward();
    else if (main && !main->isVisible())
        main->show();
    m_alert = new QuitAlert(m_model.waitingLines(), main);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_alert, &QuitAlert::quitChosen, this, [this] {
        m_quitting = true;
        QCoreApplication::quit();
    });
    m_alert->open();
}
