#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// KWin's own way of letting a program act on windows under KDE Plasma on
// Wayland, where the Wayland protocols give a client no request for it:
// KWin runs a script that a program hands it over the session bus
// (org.kde.kwin.Scripting), and a script may change any window. Each script
// is written to a file (KWin reads it from there), loaded, run, unloaded,
// and its file removed.
//
// The way is taken to be there in a KDE session; when KWin does not answer,
// isAvailable() turns false and lost() is emitted, once.
class KWinScript : public QObject
{
    Q_OBJECT
public:
    // Over the session bus, the files in the runtime folder.
    explicit KWinScript(QObject *parent = nullptr);
    // Over another bus (tests), the files in `folder`.
    KWinScript(const QDBusConnection &bus, const QString &folder, QObject *parent = nullptr);
    ~KWinScript() override;

    bool isAvailable() const { return m_available; }

    // Whether the desktop session is KDE's (XDG_CURRENT_DESKTOP).
    static bool isKWinSession();

    // Runs the script; `purpose` names it among this program's scripts
    // (e.g. "keep-above"). Does nothing once KWin has not answered.
    void run(const QString &purpose, const QString &script);

    // A JavaScript string literal of the text.
    static QString quoted(const QString &text);

signals:
    void lost();

private:
    void start(int id, const QString &name, const QString &path, bool plasma6Path);
    void finish(const QString &name, const QString &path);
    void fail();

    QDBusConnection m_bus;
    QString m_folder;
    bool m_available = true;
    int m_sent = 0;
};
