#include "app/TrayController.h"

#include "app/MenuFill.h"
#include "app/QuillmereApp.h"
#include "model/RunModel.h"
#include "platform/desktop/TrayItemAdaptor.h"
#include "views/ink/Announcer.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <cmath>

TrayController::TrayController(RunModel &run, ShellActions shell, QObject *parent)
    : QObject(parent)
    , m_run(run)
    , m_shell(std::move(shell))
{
    // The menu's windows come forward with the leave the host handed for
    // the click on the item, where it handed one.
    m_menuShell = m_shell;
    m_menuShell.openWindow = [this](const QString &window, const QString &token) {
        if (m_shell.openWindow)
            m_shell.openWindow(window, token.isEmpty() ? takeActivationToken() : token);
    };
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("tray.menu"));
    m_menu->setWindowTitle(QuillmereApp::kTitle); // what a reader calls it
    // A new appearance reaches every window, this menu included: the icon
    // is then drawn again in the other colours.
    m_menu->installEventFilter(this);
    connect(m_menu, &QMenu::aboutToShow, this, &TrayController::fillMenu);
    // The open menu's status line shows the clock's seconds.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_menuOpen = true;
        m_run.setClockInSight(RunModel::ClockViewer::trayMenu, true);
    });
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        m_run.setClockInSight(RunModel::ClockViewer::trayMenu, false);
    });
    fillMenu();

    m_toolTip = MenuBarMenu::toolTip(run);
    followIcon(true);

    // The clock moves the status line, the icon's ring and the title.
    connect(&run, &RunModel::remainingChanged, this, [this] {
        followClock();
        followIcon(false);
        followTitle();
    });
    // The menu is built anew for a new mode, phase or state; what else the
    // title shows changes with the run's look or the settings.
    connect(&run, &RunModel::changed, this, [this] {
        if (stepOfRun() != m_menuStep)
            queueFill();
        followIcon(false);
        m_titleStale = true;
        followTitle();
    });
}

TrayController::Step TrayController::stepOfRun() const
{
    const RunModel::Now now = m_run.now();
    return Step{now.mode, now.phase, now.state};
}

TrayController::~TrayController()
{
    delete m_tray;
    delete m_menu;
}

void TrayController::show()
{
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Its title and icon follow the clock's whole seconds.
    m_run.setClockInSight(RunModel::ClockViewer::trayItem, true);
    m_tray = new QSystemTrayIcon(m_icon);
    m_tray->setObjectName(QStringLiteral("tray"));
    m_tray->setToolTip(m_toolTip);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) && m_shell.openWindow)
            m_shell.openWindow(QStringLiteral("timer"), takeActivationToken());
    });
    m_tray->show();
    m_item = TrayItemAdaptor::installOverQtItem();
    if (m_item)
        m_item->setIcon(m_icon, TrayIconPainter::sides());
    showLabel();
}

QString TrayController::takeActivationToken()
{
    return m_item ? m_item->takeActivationToken() : QString();
}

void TrayController::fillMenu()
{
    m_fillQueued = false;
    m_shownSecond = -1;
    m_menuStep = stepOfRun();
    // The same actions each time, updated: a tray host knows the items by
    // ids that must not change under it (see MenuFill::sync).
    MenuFill::sync(m_menu, MenuBarMenu::entries(m_run, m_menuShell));
    // The status line, found once per filling rather than at every second.
    m_status = m_menu->findChild<QAction *>(QStringLiteral("tray.status"), Qt::FindDirectChildrenOnly);
}

void TrayController::queueFill()
{
    // Queued: the change may come from one of the menu's own actions, which
    // must not be deleted while it is being triggered.
    if (m_fillQueued)
        return;
    m_fillQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_fillQueued)
                fillMenu();
        },
        Qt::QueuedConnection);
}

void TrayController::followTitle()
{
    // The title shows the clock in whole seconds (or minutes): a tick within
    // the same second, with the run as it was, changes nothing.
    const double remaining = m_run.tick().remaining;
    const qint64 second = 2 * qint64(std::floor(remaining)) + (std::ceil(remaining) != std::floor(remaining));
    if (!m_titleStale && second == m_titleSecond)
        return;
    m_titleStale = false;
    m_titleSecond = second;
    const QString text = MenuBarMenu::toolTip(m_run);
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    if (m_tray)
        m_tray->setToolTip(text);
    showLabel();
}

void TrayController::showLabel()
{
    // As wide as the title gets: a glyph, hours, minutes and seconds, the pause.
    if (!m_item)
        return;
    m_item->setToolTip(m_toolTip);
    m_item->setLabel(m_toolTip, QStringLiteral("◯ 00:00:00 ⏸"));
}

void TrayController::followIcon(bool redraw)
{
    const TrayIconPainter::State state = TrayIconPainter::stateOf(m_run);
    if (!redraw && state == m_iconState)
        return;
    m_iconState = state;
    m_icon = TrayIconPainter::icon(state);
    if (m_tray)
        m_tray->setIcon(m_icon);
    if (m_item)
        m_item->setIcon(m_icon, TrayIconPainter::sides());
    emit iconChanged();
}

void TrayController::followClock()
{
    if (m_fillQueued)
        return; // the whole menu is about to be built anew
    // A closed menu's line is seen by nobody, and opening the menu builds
    // it anew: a running round does not write it every second meanwhile.
    if (!m_menuOpen)
        return;
    // The line shows whole seconds (rounded up while counting down, down
    // while counting up): a tick within the same second changes nothing.
    const double remaining = m_run.tick().remaining;
    const qint64 second = 2 * qint64(std::floor(remaining)) + (std::ceil(remaining) != std::floor(remaining));
    if (second == m_shownSecond)
        return;
    m_shownSecond = second;
    if (!m_status)
        return;
    const QString text = MenuBarMenu::statusLine(m_run);
    if (m_status->text() != text)
        m_status->setText(text);
}

bool TrayController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menu && event->type() == QEvent::PaletteChange)
        followIcon(true);
    // Opened from the tray, the menu takes no focus that a reader would
    // hear until the arrows move in it: it says what it is and its first
    // line as it opens.
    if (watched == m_menu && event->type() == QEvent::Show && QAccessible::isActive()) {
        QStringList said{m_menu->windowTitle()};
        for (QAction *action : m_menu->actions())
            if (action->isVisible() && !action->isSeparator() && !action->text().isEmpty()) {
                said << action->text().remove(QLatin1Char('&'));
                break;
            }
        Announcer::of(m_menu)->announce(said.join(QStringLiteral(", ")));
    }
    return QObject::eventFilter(watched, event);
}
