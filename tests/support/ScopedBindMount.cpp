/*
 * Bind-mounts one folder onto another for the life of the object, making the target first. When
 * mount fails, for instance without root, it keeps strerror's text.
 */
#include "support/ScopedBindMount.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ScopedBindMount::ScopedBindMount(const QString &from, const QString &onto)
    : m_onto(onto)
{
    QDir().mkpath(onto);
    if (::mount(QFile::encodeName(from).constData(), QFile::encodeName(onto).constData(), nullptr, MS_BIND, nullptr)
        == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("cannot bind-mount a folder here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

ScopedBindMount::~ScopedBindMount()
{
    // MNT_DETACH detaches lazily, so the unmount succeeds even while files under it are still
    // open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_onto).constData(), MNT_DETACH);
}
