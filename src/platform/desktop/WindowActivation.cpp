#include "platform/desktop/WindowActivation.h"

#include "platform/desktop/XdgActivationClient.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

WindowActivation::Requests g_testing;
std::function<bool(QWindow *)> g_withoutToken;
std::function<bool(QWindow *)> g_attentionWay;

bool tokenOnly()
{
    if (g_testing.tokenOnly)
        return *g_testing.tokenOnly;
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Gives Qt's X11 plugin the X server's current time, which it asks the
// window manager with: Qt's own is the time of the last event the program
// saw, and a click elsewhere (another window, a tray host's menu over D-Bus)
// comes without one, so a window manager that compares it with the time of
// the user's last action elsewhere (mutter) refuses the request as stale.
// The server tells its time at a round trip (a property changed on a
// window of the program's, the notice of which carries it).
void takeServerTime()
{
    if (g_testing.serverTime) {
        g_testing.serverTime();
        return;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return;
    const auto now = quint32(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
    using SetTime = void (*)(QScreen *, quint32);
    // The plugin hands its functions out under one type of its own.
    const auto setTime =
        reinterpret_cast<SetTime>(reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen("setapptime")));
    if (now != 0 && setTime)
        setTime(screen, now);
}

// The plain request, where the desktop needs no token (X11).
void request(QWindow *window)
{
    takeServerTime();
    if (g_testing.activate)
        g_testing.activate(window, QString());
    else
        window->requestActivate();
}

void requestWithToken(QWindow *window, const QString &token)
{
    if (!tokenOnly()) {
        // An X11 window manager needs none (and Qt's plugin takes none).
        request(window);
        return;
    }
    // The program's own activation request, never Qt's: without a token
    // in XDG_ACTIVATION_TOKEN, Qt's asks for one itself and uses whatever
    // comes, a refusal too. A token that names a refusal is never sent.
    if (XdgActivationClient::isRefused(token))
        return;
    if (g_testing.activate)
        g_testing.activate(window, token);
    else
        XdgActivationClient::activateFor(window, token);
}

void askForToken(QWindow *window, bool withInput, std::function<void(const QString &)> done)
{
    if (g_testing.token)
        g_testing.token(window, withInput, std::move(done));
    else
        XdgActivationClient::requestFor(window, withInput, std::move(done));
}

// The top-level window a window stands for, as the compositor sees it: a
// menu's or a tool tip's surface stands for the window it opened from.
QWindow *topLevelOf(QWindow *window)
{
    while (window && (window->type() == Qt::Popup || window->type() == Qt::ToolTip) && window->transientParent())
        window = window->transientParent();
    return window;
}

// Qt's Wayland plugin tells Qt of the window the compositor made active
// only after a round trip to it. A press that comes meanwhile gives a
// control the focus in a window the plugin holds active and Qt does not
// yet, and Qt then asks for its activation itself: with a token asked on
// the window it still holds focused and the press's serial, which KWin
// refuses, and with that refusal. Told at once, Qt asks nothing.
void catchUpWithActivation()
{
    // (Telling Qt sends events of its own, which may come here again.)
    static bool telling = false;
    if (telling)
        return;
    QWindow *focused = QGuiApplication::focusWindow();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        const QPlatformWindow *native = window->handle();
        if (window != focused && native && window->type() != Qt::Popup && window->isVisible() && native->isActive()) {
            telling = true;
            QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
            QWindowSystemInterface::handleWindowActivated(window, Qt::ActiveWindowFocusReason);
            QWindowSystemInterface::setSynchronousWindowSystemEvents(false);
            telling = false;
            return;
        }
    }
}

// The program's window the user last pressed a button or a key in.
class Touched : public QObject
{
public:
    static Touched *watch()
    {
        static QPointer<Touched> installed;
        if (!installed && qApp) {
            installed = new Touched(qApp);
            qApp->installEventFilter(installed);
        }
        return installed;
    }
    QPointer<QWindow> last;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched->isWindowType() && event->spontaneous()
            && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::TouchBegin)) {
            last = topLevelOf(static_cast<QWindow *>(watched));
            if (type != QEvent::KeyPress && tokenOnly())
                catchUpWithActivation();
        }
        return false;
    }

private:
    using QObject::QObject;
};

// A window the compositor can hold active: shown and not minimised (a
// minimised window is active to no compositor, though Qt may still name it
// where nothing else took the keyboard).
bool inSight(const QWindow *window)
{
    return window && window->isVisible() && !(window->windowStates() & Qt::WindowMinimized);
}

// The program's window that has the keyboard, as the compositor sees it.
QWindow *focusedWindow()
{
    QWindow *focused = topLevelOf(QGuiApplication::focusWindow());
    return inSight(focused) ? focused : nullptr;
}

// The surface the user last touched, with that input's serial: where a
// compositor grants a token that raises. Where the user has touched none
// still in sight, the one with the focus.
QWindow *touchedWindow()
{
    const Touched *touched = Touched::watch();
    if (touched && inSight(touched->last))
        return touched->last;
    return focusedWindow();
}

// Waits for the window's first exposure, then does `then`, once.
class OnExposure : public QObject
{
public:
    OnExposure(QWindow *window, std::function<void(QWindow *)> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            // After the exposure is handled: the plugin asks with the window's surface.
            QMetaObject::invokeMethod(
                window,
                [window = QPointer<QWindow>(window), then = m_then] {
                    if (window && window->isVisible())
                        then(window);
                },
                Qt::QueuedConnection);
            deleteLater();
        } else if (event->type() == QEvent::Hide) {
            window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(QWindow *)> m_then;
};

// What still waits for the window's first exposure.
QList<OnExposure *> waitingOn(const QWindow *window)
{
    QList<OnExposure *> waiting;
    for (QObject *child : window->children())
        if (auto *each = dynamic_cast<OnExposure *>(child))
            waiting << each;
    return waiting;
}

// Drops what still waits for the window's first exposure; true when
// something did (the window is not on screen yet).
bool dropWaiting(QWindow *window)
{
    const QList<OnExposure *> waiting = waitingOn(window);
    for (OnExposure *each : waiting) {
        window->removeEventFilter(each);
        each->deleteLater();
    }
    return !waiting.isEmpty();
}

// Does `then` for the window now where it is on screen, else once it is.
void onScreen(QWindow *window, std::function<void(QWindow *)> then)
{
    if (window->isExposed() || (window->windowStates() & Qt::WindowMinimized))
        then(window);
    else
        new OnExposure(window, std::move(then));
}

// What is done where the compositor refused a token (KWin's
// "not-granted-…"): never use it, but the desktop's other way where it has
// one.
enum class Refused { otherWay, nothing };

// Asks the compositor for a token on `surface` and activates `window` with
// it once it comes, and once the window is on screen. Without a token
// (the compositor lacks the protocol) nothing is asked: Qt's own request
// would ask for one itself and use whatever came, a refusal too.
void activateWithTokenFrom(QWindow *surface, bool withInput, QWindow *window, Refused refused)
{
    askForToken(surface, withInput, [window = QPointer<QWindow>(window), refused](const QString &token) {
        if (!window || !window->isVisible())
            return;
        if (XdgActivationClient::isRefused(token)) {
            if (refused == Refused::otherWay && g_withoutToken)
                onScreen(window, [](QWindow *shown) { g_withoutToken(shown); });
        } else if (!token.isEmpty() && waitingOn(window).isEmpty()) {
            // (A token handed meanwhile, waiting for the window, is newer.)
            onScreen(window, [token](QWindow *shown) { requestWithToken(shown, token); });
        }
    });
}

} // namespace

namespace WindowActivation {

void activate(QWindow *window, const QString &handed, Showing showing)
{
    if (!window)
        return;
    Touched::watch();
    // A token that names a refusal is no leave at all.
    const QString token = XdgActivationClient::isRefused(handed) ? QString() : handed;
    const bool waiting = dropWaiting(window);
    const bool notYetOnScreen = (waiting || showing == Showing::justShown) && !window->isExposed();
    if (!token.isEmpty()) {
        // A newer token replaces one still waiting.
        if (notYetOnScreen)
            new OnExposure(window, [token](QWindow *shown) { requestWithToken(shown, token); });
        else
            requestWithToken(window, token);
        return;
    }
    // Without a token: the plain request where the desktop needs none (X11).
    if (!tokenOnly()) {
        request(window);
        return;
    }
    // On Wayland never Qt's own request without a token: it asks for one
    // on whichever window it holds focused, with the last input's serial,
    // and uses what comes, a refusal too. A token asked for on the surface
    // the user last touched, with that input's serial, raises (KWin gives
    // one that does only to the active surface), a window just shown too
    // once it is on screen; one refused is never used: the desktop's own
    // way then.
    if (QWindow *touched = touchedWindow()) {
        activateWithTokenFrom(touched, true, window, Refused::otherWay);
        return;
    }
    // Untouched, a window the desktop meets for the first time is left to
    // it (it decides whether a new window takes the focus).
    if (notYetOnScreen)
        return;
    if (g_withoutToken && g_withoutToken(window))
        return;
    activateWithTokenFrom(window, false, window, Refused::nothing);
}

void askForAttention(QWindow *window)
{
    if (!window || !window->isVisible())
        return;
    if (window->isActive() && !(window->windowStates() & Qt::WindowMinimized))
        return;
    if (!tokenOnly()) {
        if (g_testing.attention)
            g_testing.attention(window);
        else
            window->alert(0); // the urgency hint, until the window is activated
        return;
    }
    if (g_attentionWay && g_attentionWay(window))
        return;
    // On its own surface: a compositor grants no token that takes the focus
    // for a window that does not have it, and marks the window instead.
    // Without the protocol nothing is asked: Qt's own request would take
    // the focus with the last click's serial. A refused token is not used.
    activateWithTokenFrom(window, false, window, Refused::nothing);
}

void setWithoutToken(std::function<bool(QWindow *)> way)
{
    g_withoutToken = std::move(way);
}

void setAttentionWay(std::function<bool(QWindow *)> way)
{
    g_attentionWay = std::move(way);
}

void setRequestsForTesting(Requests requests)
{
    g_testing = std::move(requests);
}

} // namespace WindowActivation
