/*
 * Mounts a size-limited tmpfs with nosuid and nodev, read-only when asked. It can be remounted in
 * the other mode and can fill itself until writes fail.
 */
#include "support/ScopedTmpfs.h"

#include <QFile>
#include <sys/mount.h>

ScopedTmpfs::ScopedTmpfs(const QString &folder, qint64 bytes, bool readOnly)
    : ScopedMount(folder, {"tmpfs", "tmpfs", flags(readOnly), "size=" + QByteArray::number(bytes), "a tmpfs"})
{
}

unsigned long ScopedTmpfs::flags(bool readOnly)
{
    const unsigned long writable = MS_NOSUID | MS_NODEV;
    return readOnly ? writable | MS_RDONLY : writable;
}

bool ScopedTmpfs::setReadOnly(bool readOnly) const
{
    // MS_REMOUNT keeps the contents. Returns false when nothing is mounted or the remount fails.
    return mounted()
           && ::mount(nullptr, QFile::encodeName(folder()).constData(), nullptr, MS_REMOUNT | flags(readOnly), nullptr)
                  == 0;
}

void ScopedTmpfs::fill() const
{
    QFile filler(folder() + QStringLiteral("/filler"));
    // The file is opened unbuffered, so each write reaches the file system and the first short
    // write ends the loop.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) { }
    // The last partial page: single bytes until none fits.
    while (filler.write("x", 1) == 1) { }
}
