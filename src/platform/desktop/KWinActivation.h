#pragma once

#include <QObject>
#include <QString>

class KWinWindows;
class QWindow;

// Bringing one of the program's windows forward under KDE Plasma on Wayland
// for a click that came without an activation token (a second launch from
// a terminal, a tray host or a notification server that hands none), or
// whose token KWin refused, where KWin would grant the program none that
// raises: KWin runs a script that restores the window where it is minimised
// and makes it the active one. And asking for the user's attention to a
// window: a token KWin grants while no window at all is active would raise
// it, so KWin is asked to mark it instead. The scripts find the window by
// this process and KWin's id for it (KWinWindows), never by its caption.
class KWinActivation : public QObject
{
    Q_OBJECT
public:
    // Over the program's windows as KWin knows them (owned elsewhere).
    explicit KWinActivation(KWinWindows *windows, QObject *parent = nullptr);
    ~KWinActivation() override;

    // Asks KWin to bring the window forward; false once KWin has not
    // answered (the caller then takes another way).
    bool bringForward(QWindow *window);
    // Asks KWin to mark the window as asking for the user's attention,
    // leaving the focus where it is; false once KWin has not answered.
    bool askForAttention(QWindow *window);

    // Under KDE on Wayland, makes one (owned by `parent`) the way
    // WindowActivation takes where no token came or KWin refused one;
    // elsewhere nothing.
    static void installForThisDesktop(QObject *parent);

    // The script: KWin's window of process `pid` with id `id` restored and
    // made active.
    static QString script(qint64 pid, const QString &id);
    // The script: that window marked as asking for attention.
    static QString attentionScript(qint64 pid, const QString &id);

private:
    bool run(QWindow *window, const QString &purpose, QString (*script)(qint64, const QString &));

    KWinWindows *m_windows;
};
