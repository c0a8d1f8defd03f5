#include "platform/desktop/WindowActivation.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace {

std::function<void(QWindow *)> g_request;

void request(QWindow *window)
{
    if (g_request)
        g_request(window);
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

} // namespace

namespace WindowActivation {

void activate(QWindow *window, const QString &token)
{
    if (!window)
        return;
    if (token.isEmpty()) {
        request(window);
        return;
    }
    // A newer token replaces one still waiting.
    for (QObject *child : window->children()) {
        if (auto *waiting = dynamic_cast<OnExposure *>(child)) {
            window->removeEventFilter(waiting);
            waiting->deleteLater();
        }
    }
    if (window->isExposed())
        requestWithToken(window, token);
    else
        new OnExposure(window, token);
}

void setRequestForTesting(std::function<void(QWindow *)> request)
{
    g_request = std::move(request);
}

} // namespace WindowActivation
