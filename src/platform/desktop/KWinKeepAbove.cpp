#include "platform/desktop/KWinKeepAbove.h"

#include "platform/desktop/KWinScript.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

KWinKeepAbove::KWinKeepAbove(QObject *parent)
    : KWinKeepAbove(new KWinScript, parent)
{
}

KWinKeepAbove::KWinKeepAbove(const QDBusConnection &bus, const QString &folder, QObject *parent)
    : KWinKeepAbove(new KWinScript(bus, folder), parent)
{
}

KWinKeepAbove::KWinKeepAbove(KWinScript *kwin, QObject *parent)
    : KeepAbove(parent)
    , m_kwin(kwin)
{
    m_kwin->setParent(this);
    connect(m_kwin, &KWinScript::lost, this, [this] {
        m_waiting.clear();
        emit availabilityChanged();
    });
}

KWinKeepAbove::~KWinKeepAbove() = default;

bool KWinKeepAbove::isAvailable() const
{
    return m_kwin->isAvailable();
}

bool KWinKeepAbove::isKWinSession()
{
    return KWinScript::isKWinSession();
}

QString KWinKeepAbove::script(qint64 pid, const QString &title, bool above)
{
    return KWinScript::forEachWindow(pid, title,
                                     above ? QStringLiteral("        w.keepAbove = true;\n")
                                           : QStringLiteral("        w.keepAbove = false;\n"));
}

void KWinKeepAbove::applyBeforeShowing(QWindow *window, bool above)
{
    m_waiting.insert(window, above);
}

void KWinKeepAbove::applyShown(QWindow *window, bool above)
{
    if (!window->isExposed()) {
        m_waiting.insert(window, above);
        return;
    }
    m_waiting.remove(window);
    send(window->title(), above);
}

bool KWinKeepAbove::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
        auto *window = static_cast<QWindow *>(watched);
        const auto found = m_waiting.constFind(window);
        if (found != m_waiting.constEnd() && window->isExposed()) {
            const bool above = *found;
            m_waiting.erase(found);
            send(window->title(), above);
        }
    } else if (event->type() == QEvent::Hide && watched->isWindowType()) {
        m_waiting.remove(static_cast<QWindow *>(watched));
    }
    return KeepAbove::eventFilter(watched, event);
}

void KWinKeepAbove::send(const QString &title, bool above)
{
    m_kwin->run(QStringLiteral("keep-above"), script(QCoreApplication::applicationPid(), title, above));
}
