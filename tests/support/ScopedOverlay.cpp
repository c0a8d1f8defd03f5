#include "support/ScopedOverlay.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ScopedOverlay::ScopedOverlay(const QString &lower, const QString &upper, const QString &work, const QString &onto)
    : m_onto(onto)
{
    for (const QString &folder : {lower, upper, work, onto})
        QDir().mkpath(folder);
    const QByteArray options = "lowerdir=" + QFile::encodeName(lower) + ",upperdir=" + QFile::encodeName(upper)
                               + ",workdir=" + QFile::encodeName(work);
    if (::mount("overlay", QFile::encodeName(onto).constData(), "overlay", 0, options.constData()) == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("cannot mount an overlay here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

ScopedOverlay::~ScopedOverlay()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_onto).constData(), MNT_DETACH);
}
