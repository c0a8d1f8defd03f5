#pragma once

#include "platform/desktop/KeepAbove.h"

#include <QDBusConnection>
#include <QHash>
#include <QSet>
#include <QString>

class KWinWindows;

// Keeping a window above under KDE Plasma on Wayland. The Wayland protocols
// give a client no request for it; KWin runs a script that sets the window's
// keepAbove, finding it by this process and KWin's id for it (KWinWindows),
// so that a second copy of the program, its window's caption marked " <2>"
// by KWin, keeps its own window above too.
//
// The way is taken to be there in a KDE session; when KWin does not answer,
// isAvailable() turns false (and availabilityChanged() is emitted).
class KWinKeepAbove : public KeepAbove
{
    Q_OBJECT
public:
    // Over the program's windows as KWin knows them (owned elsewhere).
    explicit KWinKeepAbove(KWinWindows *windows, QObject *parent = nullptr);
    ~KWinKeepAbove() override;

    bool isAvailable() const override;

    // Whether the desktop session is KDE's (XDG_CURRENT_DESKTOP).
    static bool isKWinSession();

    // The script: the window of process `pid` with KWin's id `id` kept
    // above, or let go.
    static QString script(qint64 pid, const QString &id, bool above);

protected:
    void applyBeforeShowing(QWindow *window, bool above) override;
    void applyShown(QWindow *window, bool above) override;

private:
    void send(QWindow *window);

    KWinWindows *m_windows;
    // Windows whose wish goes to KWin once it has told their ids: one
    // script each, with the wish of that moment.
    QSet<QWindow *> m_sending;
};
