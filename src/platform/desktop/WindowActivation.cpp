#include "platform/desktop/WindowActivation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

WindowActivation::Requests g_testing;
std::function<bool(QWindow *)> g_withoutToken;

bool tokenOnly()
{
    if (g_testing.tokenOnly)
        return *g_testing.tokenOnly;
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void request(QWindow *window)
{
    if (g_testing.activate)
        g_testing.activate(window);
    else
        window->requestActivate();
}

void requestWithToken(QWindow *window, const QString &token)
{
    qputenv(WindowActivation::kTokenVariable, token.toUtf8());
    request(window);
    // A plugin that did not take it (X11, or a compositor without the
    // protocol) must not leave it for the next program the user opens
    // from here.
    if (qEnvironmentVariable(WindowActivation::kTokenVariable) == token)
        qunsetenv(WindowActivation::kTokenVariable);
}

void askForAttention(QWindow *window)
{
    if (g_testing.attention) {
        g_testing.attention(window);
        return;
    }
    // Urgency on X11; on Wayland (from Qt 6.5) a token asked for without a
    // click, which the compositor answers by marking the window.
    window->alert(0);
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Qt's Wayland plugin asks nothing on alert() before 6.5. An activation
    // on a token the compositor never gave is refused, and KWin marks the
    // window as asking for attention instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        requestWithToken(window, QStringLiteral("quillmere-no-token"));
#endif
}

// Waits for the window's first exposure, then asks with the token, once.
class OnExposure : public QObject
{
public:
    OnExposure(QWindow *window, const QString &token)
        : QObject(window)
        , m_token(token)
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
                [window = QPointer<QWindow>(window), token = m_token] {
                    if (window && window->isVisible())
                        requestWithToken(window, token);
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
    QString m_token;
};

// Drops a token still waiting for the window's first exposure; true when
// there was one (the window is not on screen yet).
bool dropWaiting(QWindow *window)
{
    bool waited = false;
    for (QObject *child : window->children()) {
        if (auto *waiting = dynamic_cast<OnExposure *>(child)) {
            window->removeEventFilter(waiting);
            waiting->deleteLater();
            waited = true;
        }
    }
    return waited;
}

} // namespace

namespace WindowActivation {

void activate(QWindow *window, const QString &token, Showing showing)
{
    if (!window)
        return;
    const bool waiting = dropWaiting(window);
    const bool notYetOnScreen = (waiting || showing == Showing::justShown) && !window->isExposed();
    if (!token.isEmpty()) {
        // A newer token replaces one still waiting.
        if (notYetOnScreen)
            new OnExposure(window, token);
        else
            requestWithToken(window, token);
        return;
    }
    // Without a token: the plain request, where the desktop needs none (X11),
    // for a window it meets for the first time (it decides whether a new
    // window takes the focus), or while the program has the focus (Qt's
    // plugin then asks for a token itself).
    if (!tokenOnly() || notYetOnScreen || QGuiApplication::focusWindow()) {
        request(window);
        return;
    }
    if (g_withoutToken && g_withoutToken(window))
        return;
    askForAttention(window);
}

void setWithoutToken(std::function<bool(QWindow *)> way)
{
    g_withoutToken = std::move(way);
}

void setRequestsForTesting(Requests requests)
{
    g_testing = std::move(requests);
}

} // namespace WindowActivation
