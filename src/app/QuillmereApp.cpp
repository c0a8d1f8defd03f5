#include "app/QuillmereApp.h"

#include "app/CommandActions.h"
#include "app/Pages.h"
#include "app/PaperWindow.h"
#include "app/QuitGuard.h"
#include "app/RootView.h"
#include "app/RunSpeaker.h"
#include "app/TrayController.h"
#include "app/WindowPlacement.h"
#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "core/L.h"
#include "model/AppModel.h"
#include "model/SettingsModel.h"
#include "model/RunModel.h"
#include "platform/desktop/PlacementWay.h"
#include "platform/desktop/WindowActivation.h"
#include "views/ink/FocusReturn.h"
#include "views/ink/FocusRing.h"
#include "views/ink/HandGuard.h"
#include "views/ink/WheelGuard.h"
#include "views/settings/SettingsView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {
// A compositor's title bar (some 37 in KWin's Breeze) and a top panel.
constexpr int kWaylandFrameAndPanel = 72;
} // namespace

QuillmereApp::QuillmereApp(AppModel &model, const ViewContext &context, KeepAbove *keepAbove, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_context(context)
    , m_keepAbove(keepAbove)
    , m_placesWindows(!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
    Q_ASSERT(context.settings);
    // The wheel scrolls pages; values change only under the focus. Focus
    // rings show while the user works with the keyboard.
    WheelGuard::install();
    // A press or a key acts on what the user saw, not on what came under
    // the still pointer or the keyboard a moment before.
    HandGuard::install();
    // Sheets, popovers and menus give the keyboard back to what opened them.
    FocusReturn::install();
    FocusRing::watch();
    m_commands = new CommandActions(
        model.run(), *context.settings, [] { QApplication::quit(); }, keepAbove, this);
    m_main = makeMain();
    // The end of a phase or of the run is said wherever the keyboard is.
    if (!context.snapshot)
        new RunSpeaker(
            &model.run(), [this] { return static_cast<QWidget *>(m_main); }, this);
    // Quitting while changes wait to be written asks first.
    m_quitGuard = new QuitGuard(
        model, [this] { return m_main; }, this);
    // The root view rebuilds the main window at a new text scale; the other
    // windows are rebuilt here (after it, so the theme has the scale).
    connect(context.settings, &AppSettings::textScaleChanged, this, &QuillmereApp::rescaleWindows);
    // The screens that ask for the glossary through the model (the note on
    // a mind, the settings) get its one window, as the footer and the menus do.
    connect(&model, &AppModel::glossaryAsked, this, [this] { openWindow(QStringLiteral("glossary")); });
}

QWidget *QuillmereApp::makePage(const QString &id) const
{
    if (id == QLatin1String("history"))
        return Pages::history(m_model, m_context, nullptr);
    if (id == QLatin1String("glossary"))
        return Pages::glossary(m_context, nullptr);
    auto *settings = new SettingsView(m_model.settingsPage(), m_context);
    // A window of a fixed size would float over the others where the
    // desktop tiles windows (sway): there the settings take their tile.
    if (placing() == Placing::byDesktop)
        settings->followWindow();
    return settings;
}

void QuillmereApp::rescaleWindows()
{
    Kiv::setScale(m_context.settings->textScale());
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
            if (QScreen *screen = (*slot)->screen())
                giveWay(*slot, roomOn(screen));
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
    m_root = new RootView(m_model, m_context, windowActions());
    auto *window = new PaperWindow(QStringLiteral("timer"), kTitle, m_root, PaperWindow::Paper::ownedByPage);
    m_commands->attach(window);
    // The smallest size follows the root's content (through the window's layout).
    window->resize(m_root->sizeHint());
    // Centred on the screen it opens on, whole on it. Until it is shown the
    // desktop's frame is unknown: a title bar of the style's height is
    // reckoned with, and the window is fitted again once the frame is known.
    m_main = window;
    fitMain(decorations(), true);
    window->installEventFilter(this);
    return window;
}

QMargins QuillmereApp::decorations() const
{
    if (m_decorations)
        return *m_decorations;
    // On Wayland the program learns neither its frame nor the panels (the
    // screen's available area is the whole screen): a frame of KWin's or
    // GNOME's height and a panel's are reckoned with instead.
    if (!placesWindows())
        return QMargins(0, kWaylandFrameAndPanel, 0, 0);
    const int titleBar = m_main->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_main);
    return QMargins(0, std::max(titleBar, 24), 0, 0);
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
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose && watched->isWindowType()) {
        auto *handle = static_cast<QWindow *>(watched);
        const auto pending =
            std::find_if(m_exposurePending.begin(), m_exposurePending.end(),
                         [handle](const QPointer<PaperWindow> &w) { return w && w->windowHandle() == handle; });
        if (pending != m_exposurePending.end() && handle->isExposed()) {
            PaperWindow *window = *pending;
            m_exposurePending.erase(pending);
            handle->removeEventFilter(this);
            // After the exposure is handled, as the desktop sees it.
            QMetaObject::invokeMethod(
                this,
                [this, window = QPointer<PaperWindow>(window)] {
                    if (window)
                        placeThroughDesktop(window);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show)
        return QObject::eventFilter(watched, event);
    // The desktop frames a window once it is shown: with the frame known,
    // the window is fitted to the screen again, once for each showing.
    if (watched == m_main && m_mainFitPending && m_main->isVisible()) {
        const QRect frame = m_main->frameGeometry();
        const QRect inner = m_main->geometry();
        if (frame != inner) {
            m_mainFitPending = false;
            m_decorations = QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
            fitMain(*m_decorations, false);
        }
    } else if (auto *window = qobject_cast<QWidget *>(watched); window && m_fitPending.contains(window)) {
        if (window->isVisible() && window->frameGeometry() != window->geometry()) {
            m_fitPending.removeAll(window);
            fitFramed(window);
        }
    }
    return QObject::eventFilter(watched, event);
}

void QuillmereApp::openWindow(const QString &id, const QString &activationToken)
{
    if (id == QLatin1String("timer")) {
        m_main->bringForward(activationToken);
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
        // A window of its own, not the main window's.
        PaperWindow *window = nullptr;
        if (slot == &m_history) {
            window = new PaperWindow(id, L("記録"), makePage(id), PaperWindow::Paper::ownedByPage);
            window->resize(kHistorySize);
        } else {
            window = new PaperWindow(id, L("言葉のしおり"), makePage(id), PaperWindow::Paper::ownedByPage);
            // At a larger text it opens as wide as its rows read well
            // (380 × the text scale), though it can be narrowed to its
            // least width where a tile or a side has no more room.
            window->resize(kGlossarySize.expandedTo(QSize(int(std::ceil(380 * Kiv::scale())), 0)));
        }
        m_commands->attach(window);
        window->installEventFilter(this);
        *slot = window;
    }
    const bool opening = !(*slot)->isVisible();
    if (opening)
        placeBesideMain(*slot);
    (*slot)->bringForward(activationToken);
    if (opening)
        placeThroughDesktop(*slot);
}

void QuillmereApp::activateMain(const QString &activationToken)
{
    m_main->bringForward(activationToken);
}

void QuillmereApp::askForAttention()
{
    if (m_main->isVisible())
        WindowActivation::askForAttention(m_main->windowHandle());
}

void QuillmereApp::openSettings()
{
    if (!m_settings) {
        // A window of its own, not the main window's.
        m_settings = new PaperWindow(QStringLiteral("settings"), L("設定"), makePage(QStringLiteral("settings")),
                                     PaperWindow::Paper::behindPage);
        if (placing() == Placing::byDesktop)
            m_settings->resize(SettingsView::kWidth, SettingsView::kHeight);
        else
            m_settings->setFixedSize(SettingsView::kWidth, SettingsView::kHeight);
        m_commands->attach(m_settings);
        m_settings->installEventFilter(this);
    }
    const bool opening = !m_settings->isVisible();
    if (opening)
        placeBesideMain(m_settings);
    m_settings->bringForward();
    if (opening)
        placeThroughDesktop(m_settings);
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
    actions.openWindow = [this](const QString &id, const QString &activationToken) { openWindow(id, activationToken); };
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
        m_trayController = new TrayController(m_model.run(), shellActions());
    m_trayController->show();
}
