#pragma once

#include <QByteArray>
#include <QString>

// What the file system tells of a folder or a file (inotify), for tests that
// must see what the program did to a file rather than what it holds after:
// how often a file was written (each atomic write puts a whole new file
// under its name: IN_MOVED_TO, or IN_CREATE for the first), or that a file
// was never opened at all (IN_OPEN). Events wait in
// the kernel until asked for; nothing runs meanwhile.
class FileEvents
{
public:
    // Watches path (a folder or a file) for the events of mask (IN_* flags).
    FileEvents(const QString &path, unsigned mask);
    ~FileEvents();
    FileEvents(const FileEvents &) = delete;
    FileEvents &operator=(const FileEvents &) = delete;

    bool isWatching() const { return m_watch >= 0; }

    // How many events came since the last call, for entries of a watched
    // folder named name (empty: the watched file itself, or any entry).
    int take(const QString &name = QString());

private:
    int m_fd = -1;
    int m_watch = -1;
};
