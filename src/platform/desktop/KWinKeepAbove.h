#pragma once

#include "platform/desktop/KeepAbove.h"

#include <QDBusConnection>
#include <QHash>
#include <QString>

class KWinScript;

// Keeping a window above under KDE Plasma on Wayland. The Wayland protocols
// give a client no request for it; KWin runs a script that sets the window's
// keepAbove (KWinScript). The script names the window by this process and
// the window's title.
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

    bool isAvailable() const override;

    // Whether the desktop session is KDE's (XDG_CURRENT_DESKTOP).
    static bool isKWinSession();

    // The script: in KWin's windows of process `pid` titled `title`, sets
    // keepAbove to `above`.
    static QString script(qint64 pid, const QString &title, bool above);

protected:
    void applyBeforeShowing(QWindow *window, bool above) override;
    void applyShown(QWindow *window, bool above) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KWinKeepAbove(KWinScript *kwin, QObject *parent);
    void send(const QString &title, bool above);

    KWinScript *m_kwin;
    // Windows shown but not yet on screen: KWin knows a window once it has
    // drawn its first picture.
    QHash<QWindow *, bool> m_waiting;
};
