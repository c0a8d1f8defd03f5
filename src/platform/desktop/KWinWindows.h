#pragma once

#include "platform/desktop/PlacementWay.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>

class KWinScript;
class QWindow;

// The program's windows as KWin knows them, under KDE Plasma on Wayland,
// where KWin's scripting is the one way to act on them: a script finds a
// window by this process and KWin's own id for it, never by its caption
// (KWin tells apart windows of one caption by adding " <2>" to the later
// one's, as it does for a second copy of the program on another data
// folder). KWin tells a client nothing of that id: the program learns it
// once the window is on screen, from a script that lists this process's
// windows with their ids, frames and placement areas (handed back over the
// session bus, KWin's callDBus to this object). The id no window of the
// program had yet is that of the window just shown; where several came at
// once, the one listed at the window's size. A window hidden and shown again
// is another window to KWin, and its id is learnt again.
//
// The way is taken to be there in a KDE session; when KWin does not answer,
// isAvailable() turns false and lost() is emitted, once.
class KWinWindows : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillmere.Windows")
public:
    // The program's own, under KDE on Wayland; null elsewhere.
    static KWinWindows *forThisDesktop();
    // Over another bus (tests), with the scripts' files in `folder`.
    KWinWindows(const QDBusConnection &bus, const QString &folder, QObject *parent = nullptr);
    ~KWinWindows() override;

    bool isAvailable() const;
    // Runs scripts for the ways that act on the windows.
    KWinScript *kwin() const { return m_kwin; }

    // Calls `then` with KWin's id for the window: at once where it is
    // known, else once the window is on screen and KWin has listed it;
    // never where KWin does not answer or cannot tell which it is.
    void withId(QWindow *window, std::function<void(const QString &id)> then);
    // Where this process's windows stand (each with the program's window it
    // is, where known: those of `windows` are learnt on the way) and the
    // area the first of `windows` is placed on, once KWin answers.
    void ask(const QList<QWindow *> &windows, std::function<void(const DesktopFrames &)> done);

    // The script: process `pid`'s windows with their ids, frames and areas,
    // handed to `service` at kPath in one JSON text that carries `request`
    // (KWin hands a script's numbers on as doubles).
    static QString listScript(qint64 pid, const QString &service, int request);
    // The script: `body` run with `w` the window of process `pid` whose
    // KWin id is `id` (Plasma 6 lists windows by windowList(), 5 by
    // clientList()).
    static QString forWindow(qint64 pid, const QString &id, const QString &body);
    // The windows in KWin's answer; none where it cannot be read.
    static QList<DesktopWindow> read(const QString &json);

    // A window of the program on screen whose id is not known yet.
    struct Unknown
    {
        QWindow *window;
        QSize size;
    };
    // Which of `unknown` the listed windows whose ids no window of the
    // program has (`known`) are: the one new id to the one unknown window,
    // else by size; a window that cannot be told is left unknown.
    static QHash<QWindow *, QString> match(const QList<DesktopWindow> &listed, const QList<QString> &known,
                                           const QList<Unknown> &unknown);

    static inline const QString kPath = QStringLiteral("/org/quillmere/Windows");

    // The member KWin calls, named as the bus sees it.
    // NOLINTBEGIN(readability-identifier-naming)
public slots:
    Q_SCRIPTABLE void windows(const QString &json);
    // NOLINTEND(readability-identifier-naming)

signals:
    void lost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KWinWindows(KWinScript *kwin, const QDBusConnection &bus, QObject *parent);
    // Watches the window: its id goes when it is hidden; once on screen,
    // KWin is asked for it.
    void watch(QWindow *window);
    // Asks KWin for the list; `done` gets it.
    void list(std::function<void(const QList<DesktopWindow> &)> done);
    // Learns the ids of the windows waiting for theirs, and calls back.
    void learn(QList<DesktopWindow> &listed);

    KWinScript *m_kwin;
    QDBusConnection m_bus;
    bool m_registered = false;
    QHash<QWindow *, QString> m_ids;
    QHash<QWindow *, QList<std::function<void(const QString &)>>> m_waiting;
    QList<QWindow *> m_watched;
    bool m_listQueued = false;
    int m_asked = 0;
    QHash<int, std::function<void(const QList<DesktopWindow> &)>> m_answers;
};
