#include "app/QuillmereApp.h"

#include "app/CommandActions.h"
#include "app/Pages.h"
#include "app/PaperWindow.h"
#include "app/QuitGuard.h"
#include "app/RootView.h"
#include "app/TrayController.h"
#include "app/WindowPlacement.h"
#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "core/L.h"
#include "model/AppModel.h"
#include "views/ink/ClickGuard.h"
#include "views/ink/FocusRing.h"
#include "views/ink/WheelGuard.h"
#include "views/settings/SettingsView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>

namespace {
// A compositor's title bar (some 37 in KWin's Breeze) and a top panel.
constexpr int kWaylandFrameAndPanel = 72;
} // namespace

QuillmereApp::QuillmereApp(const ViewContext &context, KeepAbove *keepAbove, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_keepAbove(keepAbove)
{
    Q_ASSERT(context.model);
    // The wheel scrolls pages; values change only under the focus. Focus
    // rings show while the user works with the keyboard.
    WheelGuard::install();
    // A click does not press a control that the click before it brought up.
    ClickGuard::install();
    FocusRing::watch();
    m_commands = new CommandActions(
        *context.model, [] { QApplication::quit(); }, keepAbove, this);
    m_main = makeMain();
    // Quitting while changes wait to be written asks first.
    m_quitGuard = new QuitGuard(
        *context.model, [this] { return m_main; }, this);
    // The root view rebuilds the main window at a new text scale; the other
    // windows are rebuilt here (after it, so the theme has the scale).
    connect(&context.model->settings(), &AppSettings::textScaleChanged, this, &QuillmereApp::rescaleWindows);
}

QWidget *QuillmereApp::makePage(const QString &id) const
{
    if (id == QLatin1String("history"))
        return Pages::history(m_context, nullptr);
    if (id == QLatin1String("glossary")) {
        ViewContext glossaryContext = m_context;
        glossaryContext.model = nullptr; // the glossary shows no model
        return Pages::glossary(glossaryContext, nullptr);
    }
    return new SettingsView(m_context);
}

void QuillmereApp::rescaleWindows()
{
    Kiv::setScale(m_context.model->settings().textScale());
    const std::pair<QString, QPointer<PaperWindow> *> windows[] = {
        {QStringLiteral("history"), &m_history},
        {QStringLiteral("glossary"), &m_glossary},
        {QStringLiteral("settings"), &m_settings},
    };
    for (const auto &[id, slot] : windows) {
        if (!*slot)
            continue;
        // A closed window is made anew when it opens again.
        if ((*slot)->isVisible()) {
            (*slot)->replaceContent(makePage(id));
            keepOnScreen(*slot);
        } else {
            PaperWindow *closed = *slot;
            *slot = nullptr;
            closed->deleteLater();
        }
    }
}

QuillmereApp::~QuillmereApp()
{
    delete m_trayController;
    delete m_history.data();
    delete m_glossary.data();
    delete m_settings.data();
    delete m_main;
}

PaperWindow *QuillmereApp::makeMain()
{
    m_root = new RootView(m_context, windowActions());
    auto *window = new PaperWindow(QStringLiteral("timer"), kTitle, m_root, PaperWindow::Paper::ownedByPage);
    m_commands->attach(window);
    // The smallest size follows the root's content (through the window's layout).
    window->resize(m_root->sizeHint());
    // Centred on the screen it opens on, whole on it. Until it is shown the
    // desktop's frame is unknown: a title bar of the style's height is
    // reckoned with, and the window is fitted again once the frame is known.
    // On Wayland the program learns neither its frame nor the panels (the
    // screen's available area is the whole screen) and cannot place its
    // window: a frame of KWin's or GNOME's height and a panel's are
    // reckoned with instead.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    m_main = window;
    fitMain(QMargins(0, wayland ? kWaylandFrameAndPanel : std::max(titleBar, 24), 0, 0), true);
    window->installEventFilter(this);
    return window;
}

void QuillmereApp::fitMain(const QMargins &decorations, bool centre)
{
    QScreen *screen = m_main->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize around(decorations.left() + decorations.right(), decorations.top() + decorations.bottom());
    // The most the root may have: where that is less than its least size,
    // its least gives way and its pages scroll.
    m_root->setRoom((available.size() - around).expandedTo(QSize(1, 1)));
    if (QLayout *layout = m_main->layout())
        layout->activate();
    QRect frame;
    if (centre)
        frame =
            WindowPlacement::centred(RootView::kIdealSize.expandedTo(m_root->minimumSizeHint()) + around, available);
    else
        frame = WindowPlacement::fitted(QRect(m_main->frameGeometry().topLeft(), m_main->size() + around), available);
    const QSize size = frame.size() - around;
    if (size != m_main->size())
        m_main->resize(size);
    if (frame.topLeft() != m_main->frameGeometry().topLeft())
        m_main->move(frame.topLeft());
}

bool QuillmereApp::eventFilter(QObject *watched, QEvent *event)
{
    // The desktop frames the main window once it is shown: with the frame
    // known, the window is fitted to the screen again, once.
    if (watched == m_main && m_mainFitPending && m_main->isVisible()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        const QRect frame = m_main->frameGeometry();
        const QRect inner = m_main->geometry();
        if (frame != inner) {
            m_mainFitPending = false;
            fitMain(QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                             frame.bottom() - inner.bottom()),
                    false);
        }
    }
    return QObject::eventFilter(watched, event);
}

void QuillmereApp::openWindow(const QString &id)
{
    if (id == QLatin1String("timer")) {
        m_main->bringForward();
        return;
    }
    QPointer<PaperWindow> *slot = nullptr;
    if (id == QLatin1String("history"))
        slot = &m_history;
    else if (id == QLatin1String("glossary"))
        slot = &m_glossary;
    else
        return;
    if (!*slot) {
        PaperWindow *window = nullptr;
        if (slot == &m_history) {
            window = new PaperWindow(id, L("記録"), makePage(id), PaperWindow::Paper::ownedByPage, m_main);
            window->resize(kHistorySize);
        } else {
            window = new PaperWindow(id, L("言葉のしおり"), makePage(id), PaperWindow::Paper::ownedByPage, m_main);
            window->resize(kGlossarySize);
        }
        m_commands->attach(window);
        *slot = window;
    }
    if (!(*slot)->isVisible())
        placeBesideMain(*slot);
    (*slot)->bringForward();
}

void QuillmereApp::activateMain(const QString &activationToken)
{
    m_main->bringForward(activationToken);
}

void QuillmereApp::keepOnScreen(QWidget *window)
{
    // A page at a larger text scale may ask for a larger window than it
    // had: grown towards the screen's edge, it is moved back within it.
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QPoint at = WindowPlacement::within(frame.topLeft(), frame.size(), screen->availableGeometry());
    if (at != frame.topLeft())
        window->move(at);
}

void QuillmereApp::placeBesideMain(QWidget *window) const
{
    QScreen *screen = m_main->isVisible() ? m_main->screen() : window->screen();
    if (!screen)
        return;
    // The frame the window will have: its size and the main window's
    // decorations (the same window manager draws both).
    const QRect main = m_main->frameGeometry();
    const QSize decorations = m_main->isVisible() ? main.size() - m_main->size() : QSize(0, 0);
    // No larger than the screen has room for (the page scrolls).
    const QSize room = (screen->availableGeometry().size() - decorations).expandedTo(QSize(1, 1));
    const QSize size = window->size().expandedTo(window->minimumSizeHint()).boundedTo(room);
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
    const QSize frame = size + decorations;
    // Not exactly over another of the program's windows already open there.
    QList<QPoint> taken;
    for (const QPointer<PaperWindow> &other : {m_history, m_glossary, m_settings})
        if (other && other != window && other->isVisible())
            taken.append(other->frameGeometry().topLeft());
    window->move(WindowPlacement::besideClear(main, frame, screen->availableGeometry(), taken));
}

void QuillmereApp::openSettings()
{
    if (!m_settings) {
        m_settings = new PaperWindow(QStringLiteral("settings"), L("設定"), makePage(QStringLiteral("settings")),
                                     PaperWindow::Paper::behindPage, m_main);
        m_settings->setFixedSize(SettingsView::kWidth, SettingsView::kHeight);
        m_commands->attach(m_settings);
    }
    if (!m_settings->isVisible())
        placeBesideMain(m_settings);
    m_settings->bringForward();
}

PaperWindow *QuillmereApp::window(const QString &id) const
{
    if (id == QLatin1String("timer"))
        return m_main;
    if (id == QLatin1String("history"))
        return m_history;
    if (id == QLatin1String("glossary"))
        return m_glossary;
    if (id == QLatin1String("settings"))
        return m_settings;
    return nullptr;
}

WindowActions QuillmereApp::windowActions()
{
    WindowActions actions;
    actions.openWindow = [this](const QString &id) { openWindow(id); };
    actions.openSettings = [this] { openSettings(); };
    actions.keepAbove = m_keepAbove;
    return actions;
}

ShellActions QuillmereApp::shellActions()
{
    ShellActions actions;
    actions.activate = [this] {
        if (!m_main->isVisible())
            m_main->bringForward();
        QApplication::setActiveWindow(m_main);
    };
    actions.openWindow = [this](const QString &id) { openWindow(id); };
    actions.activateMain = [this](const QString &activationToken) { activateMain(activationToken); };
    actions.quit = [] { QApplication::quit(); };
    return actions;
}

QSystemTrayIcon *QuillmereApp::tray() const
{
    return m_trayController ? m_trayController->tray() : nullptr;
}

void QuillmereApp::showTray()
{
    if (!m_trayController)
        m_trayController = new TrayController(*m_context.model, shellActions());
    m_trayController->show();
}
