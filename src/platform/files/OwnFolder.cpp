#include "platform/files/OwnFolder.h"

#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The path with links and ".." resolved as far as it exists, the rest as
// written: a folder not made yet still compares by where it would be.
QString resolved(const QString &path)
{
    QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString head = absolute;
    QString tail;
    for (;;) {
        const QString real = QFileInfo(head).canonicalFilePath();
        if (!real.isEmpty())
            return tail.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + tail);
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || head == QStringLiteral("/"))
            return absolute;
        const QString last = head.mid(slash + 1);
        tail = tail.isEmpty() ? last : last + QLatin1Char('/') + tail;
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
}

bool within(const QString &inner, const QString &outer)
{
    if (inner == outer || outer == QStringLiteral("/"))
        return true;
    return inner.startsWith(outer + QLatin1Char('/'));
}

// A plain name in the folder: no way out of it.
bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

OwnFolder::FileId idOf(const struct stat &st)
{
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

} // namespace

OwnFolder::OwnFolder(const QString &path, const QStringList &apart)
    : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat seen
    {
    };
    if (::lstat(native.constData(), &seen) != 0) {
        m_refusal = errno == ENOENT || errno == ENOTDIR ? Refusal::missing : Refusal::unopenable;
        return;
    }
    if (S_ISLNK(seen.st_mode)) {
        m_refusal = Refusal::link;
        return;
    }
    if (!S_ISDIR(seen.st_mode)) {
        m_refusal = Refusal::notAFolder;
        return;
    }
    if (overlaps(path, apart)) {
        m_refusal = Refusal::overlaps;
        return;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        m_refusal = errno == ELOOP ? Refusal::link : errno == ENOTDIR ? Refusal::notAFolder : Refusal::unopenable;
        return;
    }
    // The folder opened is the one looked at, not one put in its place since.
    struct stat opened
    {
    };
    if (::fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
        ::close(fd);
        m_refusal = Refusal::unopenable;
        return;
    }
    m_fd = fd;
    m_refusal = Refusal::none;
}

OwnFolder::~OwnFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OwnFolder::OwnFolder(OwnFolder &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_refusal(other.m_refusal)
    , m_fd(std::exchange(other.m_fd, -1))
{
}

OwnFolder &OwnFolder::operator=(OwnFolder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_refusal = other.m_refusal;
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool OwnFolder::overlaps(const QString &path, const QStringList &apart)
{
    const QString mine = resolved(path);
    for (const QString &other : apart) {
        const QString theirs = resolved(other);
        if (within(mine, theirs) || within(theirs, mine))
            return true;
    }
    return false;
}

OwnFolder::ReadResult OwnFolder::read(const QString &name, qint64 limit) const
{
    ReadResult out;
    const QByteArray native = QFile::encodeName(name);
    if (m_fd < 0 || !isPlainName(native)) {
        out.status = ReadStatus::unreadable;
        out.error = errorText(EBADF);
        return out;
    }
    // Looked at before it is opened, so that a device is never opened at all
    // (opening some does something); what is opened is then looked at again.
    struct stat st
    {
    };
    if (::fstatat(m_fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        out.status = errno == ENOENT ? ReadStatus::missing : ReadStatus::unreadable;
        out.error = errorText(errno);
        return out;
    }
    if (S_ISLNK(st.st_mode)) {
        out.status = ReadStatus::link;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = ReadStatus::notAFile;
        return out;
    }
    if (st.st_nlink != 1) {
        out.status = ReadStatus::manyNames;
        return out;
    }
    // Without following a link, and without waiting for a writer should a
    // pipe have taken the name meanwhile.
    const int fd = ::openat(m_fd, native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.status = errno == ENOENT  ? ReadStatus::missing
                     : errno == ELOOP ? ReadStatus::link
                     : errno == ENXIO ? ReadStatus::notAFile
                                      : ReadStatus::unreadable;
        out.error = errorText(errno);
        return out;
    }
    const auto finish = [fd, &out](ReadStatus status) {
        ::close(fd);
        out.status = status;
        if (status != ReadStatus::ok)
            out.bytes.clear();
        return out;
    };
    if (::fstat(fd, &st) != 0) {
        out.error = errorText(errno);
        return finish(ReadStatus::unreadable);
    }
    out.id = idOf(st);
    if (!S_ISREG(st.st_mode))
        return finish(ReadStatus::notAFile);
    if (st.st_nlink != 1)
        return finish(ReadStatus::manyNames);
    if (st.st_size > limit)
        return finish(ReadStatus::tooLarge);
    // Read to its end, but never past the bound: a file that grows while it
    // is read is too large as well.
    out.bytes.resize(qsizetype(st.st_size) + 1);
    qint64 done = 0;
    for (;;) {
        if (done == out.bytes.size()) {
            if (done > limit)
                return finish(ReadStatus::tooLarge);
            out.bytes.resize(qsizetype(std::min<qint64>(limit + 1, done * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, out.bytes.data() + done, size_t(out.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.error = errorText(errno);
            return finish(ReadStatus::unreadable);
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > limit)
        return finish(ReadStatus::tooLarge);
    out.bytes.resize(qsizetype(done));
    return finish(ReadStatus::ok);
}

bool OwnFolder::holds(const QString &name) const
{
    const QByteArray native = QFile::encodeName(name);
    struct stat st
    {
    };
    return m_fd >= 0 && isPlainName(native) && ::fstatat(m_fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool OwnFolder::removeIfSame(const QString &name, const FileId &id) const
{
    const QByteArray native = QFile::encodeName(name);
    if (m_fd < 0 || !isPlainName(native))
        return false;
    struct stat st
    {
    };
    if (::fstatat(m_fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISREG(st.st_mode) || idOf(st) != id)
        return false;
    return ::unlinkat(m_fd, native.constData(), 0) == 0;
}

QString OwnFolder::setAside(const QString &name) const
{
    const QByteArray native = QFile::encodeName(name);
    if (m_fd < 0 || !isPlainName(native))
        return QString();
    const QString stamp = Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 1000; ++n) {
        QString target = name + QStringLiteral(".unreadable-") + stamp;
        if (n > 1)
            target += QLatin1Char('-') + QString::number(n);
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(m_fd, native.constData(), m_fd, to.constData(), RENAME_NOREPLACE) == 0)
            return QDir(m_path).filePath(target);
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return QString();
        // A file system that cannot refuse to replace: look first.
        struct stat st
        {
        };
        if (::fstatat(m_fd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        if (errno != ENOENT || ::renameat(m_fd, native.constData(), m_fd, to.constData()) != 0)
            return QString();
        return QDir(m_path).filePath(target);
    }
    return QString();
}

bool OwnFolder::writeAtomically(const QString &name, const QByteArray &bytes, QString *error) const
{
    const auto fail = [error](int code) {
        if (error)
            *error = errorText(code);
        return false;
    };
    const QByteArray native = QFile::encodeName(name);
    if (m_fd < 0 || !isPlainName(native))
        return fail(EBADF);
    // What holds the name and is no file of this folder's own (a link, a
    // pipe, a file with names elsewhere) is moved aside, not replaced.
    struct stat st
    {
    };
    if (::fstatat(m_fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (!S_ISREG(st.st_mode) || st.st_nlink != 1)
        && setAside(name).isEmpty())
        return fail(EEXIST);

    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = native + '.';
        for (int i = 0; i < 6; ++i)
            temporary += kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
        fd = ::openat(m_fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);
    const auto abandon = [this, fd, &temporary, &fail](int code) {
        ::close(fd);
        ::unlinkat(m_fd, temporary.constData(), 0);
        return fail(code);
    };
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // On disk before it takes the name, so that a power cut leaves the old
    // copy or the new one, never an empty one.
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlinkat(m_fd, temporary.constData(), 0);
        return fail(code);
    }
    if (::renameat(m_fd, temporary.constData(), m_fd, native.constData()) != 0) {
        const int code = errno;
        ::unlinkat(m_fd, temporary.constData(), 0);
        return fail(code);
    }
    return true;
}
