#pragma once

#include "platform/desktop/PlacementWay.h"

#include <QDBusConnection>

class KWinWindows;

// Placing the program's windows under KDE Plasma on Wayland, where the
// Wayland protocols give a client no say: KWin lists where this process's
// windows stand (KWinWindows), and a script gives a window its frame,
// finding it by this process and KWin's id for it.
//
// The way is taken to be there in a KDE session; when KWin does not answer,
// isAvailable() turns false.
class KWinPlacement : public PlacementWay
{
    Q_OBJECT
public:
    // Over the program's windows as KWin knows them (owned elsewhere).
    explicit KWinPlacement(KWinWindows *windows, QObject *parent = nullptr);
    ~KWinPlacement() override;

    // Under KDE on Wayland, one owned by `parent`; elsewhere none.
    static KWinPlacement *forThisDesktop(QObject *parent);

    bool isAvailable() const override;
    void ask(const QList<QWindow *> &windows, std::function<void(const DesktopFrames &)> done) override;
    void place(QWindow *window, const QRect &frame) override;

    // The script: the window of process `pid` with KWin's id `id` given
    // `frame`.
    static QString placeScript(qint64 pid, const QString &id, const QRect &frame);

private:
    KWinWindows *m_windows;
};
