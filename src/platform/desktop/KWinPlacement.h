#pragma once

#include "platform/desktop/PlacementWay.h"

#include <QDBusConnection>
#include <QHash>

class KWinScript;

// Placing the program's windows under KDE Plasma on Wayland, where the
// Wayland protocols give a client no say: a KWin script reads where this
// process's windows stand and hands the frames back over the session bus
// (KWin's callDBus to this object), and another moves a window
// (KWinScript). The scripts name windows by this process and their titles.
//
// The way is taken to be there in a KDE session; when KWin does not answer,
// isAvailable() turns false.
class KWinPlacement : public PlacementWay
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillmere.Placement")
public:
    explicit KWinPlacement(QObject *parent = nullptr);
    // Over another bus (tests), with the script files in `folder`.
    KWinPlacement(const QDBusConnection &bus, const QString &folder, QObject *parent = nullptr);
    ~KWinPlacement() override;

    // Under KDE on Wayland, one owned by `parent`; elsewhere none.
    static KWinPlacement *forThisDesktop(QObject *parent);

    bool isAvailable() const override;
    void ask(const QString &title, std::function<void(const DesktopFrames &)> done) override;
    void place(const QString &title, const QRect &frame) override;

    // The object KWin hands the frames to, on this program's connection.
    static inline const QString kPath = QStringLiteral("/org/quillmere/Placement");

    // The script: the frames of process `pid`'s windows and the placement
    // area of the one titled `title`, handed to `service` at kPath in one
    // JSON text that carries `request` (KWin hands a script's numbers on as
    // doubles, which no integer argument takes).
    static QString askScript(qint64 pid, const QString &title, const QString &service, int request);
    // The script: the window of process `pid` titled `title` given `frame`.
    static QString placeScript(qint64 pid, const QString &title, const QRect &frame);
    // The frames in KWin's answer; no windows where it cannot be read.
    static DesktopFrames read(const QString &json);

    // The member KWin calls, named as the bus sees it.
    // NOLINTBEGIN(readability-identifier-naming)
public slots:
    Q_SCRIPTABLE void frames(const QString &json);
    // NOLINTEND(readability-identifier-naming)

private:
    KWinPlacement(KWinScript *kwin, const QDBusConnection &bus, QObject *parent);

    KWinScript *m_kwin;
    QDBusConnection m_bus;
    bool m_registered = false;
    int m_asked = 0;
    QHash<int, std::function<void(const DesktopFrames &)>> m_waiting;
};
