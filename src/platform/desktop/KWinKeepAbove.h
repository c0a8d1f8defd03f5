#pragma once

#include "platform/desktop/KeepAbove.h"

#include <QDBusConnection>
#include <QString>

// Keeping a window above under KDE Plasma on Wayland. The Wayland protocols
// give a client no request for it; KWin, Plasma's compositor, offers its own
// way on the session bus: it runs a script that a program hands it
// (org.kde.kwin.Scripting), and a script may set any window's keepAbove.
// The script names the window by this process and the window's title.
//
// The way is taken to be there in a KDE session; when KWin does not answer,
// isAvailable() turns false (and availabilityChanged() is emitted).
class KWinKeepAbove : public KeepAbove
{
    Q_OBJECT
public:
    explicit KWinKeepAbove(QObject *parent = nullptr);
    // Over another bus (tests), with the script file in `folder`.
    KWinKeepAbove(const QDBusConnection &bus, const QString &folder, QObject *parent = nullptr);
    ~KWinKeepAbove() override;

    bool isAvailable() const override { return m_available; }

    // Whether the desktop session is KDE's (XDG_CURRENT_DESKTOP).
    static bool isKWinSession();

    // The script: in KWin's windows of process `pid` titled `title`, sets
    // keepAbove to `above`. (Plasma 6 lists windows by windowList(), 5 by
    // clientList().)
    static QString script(qint64 pid, const QString &title, bool above);

protected:
    void applyBeforeShowing(QWindow *window, bool above) override;
    void applyShown(QWindow *window, bool above) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void send(const QString &title, bool above);
    void run(int id, const QString &name, const QString &path, bool plasma6Path);
    void finish(const QString &name, const QString &path);
    void lost();

    QDBusConnection m_bus;
    QString m_folder;
    bool m_available = true;
    int m_sent = 0;
    // Windows shown but not yet on screen: KWin knows a window once it has
    // drawn its first picture.
    QHash<QWindow *, bool> m_waiting;
};
