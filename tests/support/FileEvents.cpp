/*
 * Opens a non-blocking inotify instance with one watch. take() drains every queued event and
 * counts those whose entry name matches. If the instance cannot be opened, m_fd stays -1, so
 * take() returns 0 and the destructor closes nothing.
 */
#include "support/FileEvents.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

FileEvents::FileEvents(const QString &path, unsigned mask)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), mask);
}

FileEvents::~FileEvents()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileEvents::take(const QString &name)
{
    if (m_fd < 0)
        return 0;
    const QByteArray wanted = QFile::encodeName(name);
    int count = 0;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        // On the non-blocking descriptor, read returns -1 once the queue is empty, which ends the
        // drain.
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            const QByteArray entry = event->len > 0 ? QByteArray(event->name) : QByteArray();
            if (wanted.isEmpty() || entry == wanted)
                ++count;
            // Each record is the fixed header plus len bytes of padded name, so the next record
            // starts right after them.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}
