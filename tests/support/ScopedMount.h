#pragma once

#include <QByteArray>
#include <QString>

// A file system mounted over a folder for the life of the object, to see how
// the program meets what a machine may mount where it reads and writes.
// Mounting needs root (or CAP_SYS_ADMIN); without it mounted() is false and
// why() says so, and the test skips. The folder is made when it is missing.
class ScopedMount
{
public:
    struct How
    {
        QByteArray source; // a device, a folder for a bind mount, or a name
        const char *type = nullptr;
        unsigned long flags = 0;
        QByteArray options;
        const char *what = ""; // "a tmpfs", for why()
    };

    ScopedMount(const QString &onto, const How &how);
    ~ScopedMount();
    ScopedMount(const ScopedMount &) = delete;
    ScopedMount &operator=(const ScopedMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString folder() const { return m_onto; }

    // Takes the mount away again; the folder shows what it held before.
    void unmount();

private:
    QString m_onto;
    QString m_why;
    bool m_mounted = false;
};
