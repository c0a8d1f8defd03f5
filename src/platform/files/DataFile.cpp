#include "platform/files/DataFile.h"

#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFile {

ReadResult read(const QString &path, qint64 largest)
{
    const auto refused = [](Refusal refusal, const QString &error = QString()) {
        return ReadResult{ReadStatus::Unreadable, {}, refusal, error};
    };
    const QByteArray native = QFile::encodeName(path);
    // Without waiting for a writer, should the name be a pipe, and without
    // taking a terminal as the program's own.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        struct stat link
        {
        };
        // A name that is not there at all is a file never written; a link
        // pointing nowhere is there, and is not read.
        if (why == ENOENT && ::lstat(native.constData(), &link) != 0)
            return {ReadStatus::Missing, {}, Refusal::none, {}};
        return refused(why == ENXIO ? Refusal::notAFile : Refusal::failed, QString::fromLocal8Bit(std::strerror(why)));
    }
    QFile file;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(Refusal::notAFile);
    }
    if (st.st_size > largest) {
        ::close(fd);
        return refused(Refusal::tooLarge);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(Refusal::failed, file.errorString());
    }
    // The file may grow while it is read: never past the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char block[64 * 1024];
    qint64 n = 0;
    while ((n = file.read(block, sizeof block)) > 0) {
        if (bytes.size() + n > largest)
            return refused(Refusal::tooLarge);
        bytes.append(block, qsizetype(n));
    }
    if (n < 0)
        return refused(Refusal::failed, file.errorString());
    return {ReadStatus::Ok, bytes, Refusal::none, {}};
}

bool writeAtomically(const QString &path, const QByteArray &bytes, bool secret, QString *error)
{
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot make folder %1").arg(dir);
        return false;
    }
    if (secret)
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Unbuffered, so that a write the file system refuses (a full disk)
    // fails here: through QSaveFile's buffer, a small file's failed flush
    // would go unnoticed and commit() would put an empty file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        file.cancelWriting(); // the temporary file goes; the old file stays whole
        return false;
    };
    // A write that stops short (the disk filled up part way) reports no
    // error of its own: writing the rest then fails and says why.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail(file.errorString());
        done += n;
    }
    if (!file.flush())
        return fail(file.errorString());
    // The new bytes reach the disk before the rename makes them the file, so
    // that a power cut leaves the old file or the new one, never an empty one.
    // A file system that cannot sync at all (EINVAL, ENOTSUP) is written as it can be.
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

int removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QLatin1Char('.');
    QDir dir = info.absoluteDir();
    int removed = 0;
    // The names are matched here rather than by a wildcard filter: the
    // folder's listing would compile a regular expression for the filter,
    // at each of the stores' starts, and match without regard to case (so a
    // file whose name differs only in case would have gone too).
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QStringView tail = QStringView(name).sliced(prefix.size());
        const bool temporary = std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        });
        if (temporary && dir.remove(name))
            ++removed;
    }
    return removed;
}

bool takeBackPassingName(const QString &path)
{
    const QFileInfo info(path);
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    if (::lstat(native.constData(), &st) == 0 || errno != ENOENT)
        return false;
    const QString prefix = info.fileName() + QStringLiteral(".removing-");
    const QDir dir = info.absoluteDir();
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time)) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QByteArray from = QFile::encodeName(dir.filePath(name));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, native.constData(), RENAME_NOREPLACE) == 0)
            return true;
    }
    return false;
}

QString setAside(const QString &path)
{
    const QString stamp = Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFile::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-") + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace DataFile
