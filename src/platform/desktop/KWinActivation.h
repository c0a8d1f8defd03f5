#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class KWinScript;
class QWindow;

// Bringing one of the program's windows forward under KDE Plasma on Wayland
// for a click that came without an activation token (a second launch from
// a terminal, a tray host or a notification server that hands none), where
// KWin would grant the program none that raises (no window of its own has
// the focus): KWin runs a script that restores the window where it is
// minimised and makes it the active one (KWinScript). And asking for the
// user's attention to a window: a token KWin grants while no window at all
// is active would raise it, so KWin is asked to mark it instead. The
// scripts name the window by this process and the window's title.
class KWinActivation : public QObject
{
    Q_OBJECT
public:
    explicit KWinActivation(QObject *parent = nullptr);
    // Over another bus (tests), with the script file in `folder`.
    KWinActivation(const QDBusConnection &bus, const QString &folder, QObject *parent = nullptr);
    ~KWinActivation() override;

    // Asks KWin to bring the window forward; false once KWin has not
    // answered (the caller then asks for the user's attention instead).
    bool bringForward(QWindow *window);
    // Asks KWin to mark the window as asking for the user's attention,
    // leaving the focus where it is; false once KWin has not answered.
    bool askForAttention(QWindow *window);

    // Under KDE on Wayland, makes one (owned by `parent`) the way
    // WindowActivation takes where no token came; elsewhere nothing.
    static void installForThisDesktop(QObject *parent);

    // The script: KWin's windows of process `pid` titled `title` restored
    // and made active.
    static QString script(qint64 pid, const QString &title);
    // The script: those windows marked as asking for attention.
    static QString attentionScript(qint64 pid, const QString &title);

private:
    KWinScript *m_kwin;
};
