/*
 * Mounts a file system over a folder, making the folder when it is missing, and keeps the errno
 * text when the mount fails. The mount is detached on destruction, or earlier through unmount().
 */
#include "support/ScopedMount.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ScopedMount::ScopedMount(const QString &onto, const How &how)
    : m_onto(onto)
{
    QDir().mkpath(onto);
    // Empty options are passed as null, which mount(2) accepts as no data.
    if (::mount(how.source.constData(), QFile::encodeName(onto).constData(), how.type, how.flags,
                how.options.isEmpty() ? nullptr : how.options.constData())
        == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("cannot mount %1 here: %2")
                    .arg(QString::fromLatin1(how.what), QString::fromLocal8Bit(std::strerror(errno)));
}

ScopedMount::~ScopedMount()
{
    unmount();
}

void ScopedMount::unmount()
{
    // m_mounted is cleared only when umount2 succeeds, so a later call or the destructor tries
    // again after a failure.
    if (m_mounted && ::umount2(QFile::encodeName(m_onto).constData(), MNT_DETACH) == 0)
        m_mounted = false;
}
