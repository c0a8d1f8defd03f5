#include "platform/files/OwnFolder.h"

#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A path with "." and ".." taken out as written, made absolute.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

template<typename Path>
bool within(const Path &inner, const Path &outer)
{
    if (inner == outer || outer == Path("/"))
        return true;
    return inner.startsWith(outer + '/');
}

// A folder by what it is, whatever path reached it.
struct Identity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// No folder lies deeper than this many levels: what is deeper is taken as
// a walk that went astray.
constexpr int kDeepestFolder = 4096;

// The identities of the folder open as fd and of every folder above it, up
// to the root, as the kernel walks ".." from it: whatever path named it.
// Nothing when the walk cannot be finished.
std::optional<std::vector<Identity>> chainAbove(int fd)
{
    std::vector<Identity> chain;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    chain.push_back(identityOf(st));
    int at = ::openat(fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (at >= 0 && chain.size() < size_t(kDeepestFolder)) {
        const int up = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = up;
        if (up < 0 || ::fstat(up, &st) != 0)
            break;
        if (identityOf(st) == chain.back()) {
            // The root is its own parent: the walk is finished.
            ::close(up);
            return chain;
        }
        chain.push_back(identityOf(st));
    }
    if (at >= 0)
        ::close(at);
    return std::nullopt;
}

bool holdsIdentity(const std::vector<Identity> &chain, const Identity &id)
{
    return std::find(chain.cbegin(), chain.cend(), id) != chain.cend();
}

// Where a folder lies within its file system, whichever mount reaches it:
// the file system (as the mount table names its device) and the folder's
// path from that file system's own root. A folder bind-mounted in a second
// place has one place by both paths.
struct Place
{
    QByteArray device;
    QByteArray path;
};

// A field of the mount table with its escapes ("\040" for a space) undone.
QByteArray unescaped(const QByteArray &field)
{
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

QByteArray readAll(const char *path)
{
    QByteArray out;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return out;
}

// The place of the folder open as fd, from the mount table; nothing where
// the system does not tell (no /proc, an older kernel).
std::optional<Place> placeOf(int fd)
{
    struct statx sx
    {
    };
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return std::nullopt;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    QByteArray path(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link, path.data(), size_t(path.size()));
        if (n < 0)
            return std::nullopt;
        if (n < path.size()) {
            path.truncate(qsizetype(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    if (!path.startsWith('/') || path.endsWith(" (deleted)"))
        return std::nullopt;
    const QByteArray id = QByteArray::number(quint64(sx.stx_mnt_id));
    const QByteArray table = readAll("/proc/self/mountinfo");
    for (const QByteArray &line : table.split('\n')) {
        // "<id> <parent> <major:minor> <root> <mount point> ..."
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || fields[0] != id)
            continue;
        const QByteArray root = unescaped(fields[3]);
        const QByteArray mountPoint = unescaped(fields[4]);
        if (!within(path, mountPoint))
            return std::nullopt;
        const QByteArray below = mountPoint == "/" ? path : path.mid(mountPoint.size());
        const QByteArray inside = root == "/" ? below : root + below;
        return Place{fields[2], inside.isEmpty() ? QByteArray("/") : inside};
    }
    return std::nullopt;
}

bool meets(const std::optional<Place> &a, const std::optional<Place> &b)
{
    return a && b && a->device == b->device && (within(a->path, b->path) || within(b->path, a->path));
}

// Whether the folder open as fd (its chain and place given) is, lies in or
// holds the folder at `other`, by what they are. A folder not made yet
// counts where it would be: inside the nearest folder of its path that is.
bool overlapsFolder(int fd, const std::vector<Identity> &chain, const std::optional<Place> &place, const QString &other)
{
    QString existing = cleanAbsolute(other);
    QByteArray tail;
    int otherFd = -1;
    for (;;) {
        otherFd = ::open(QFile::encodeName(existing).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (otherFd >= 0 || existing == QStringLiteral("/"))
            break;
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        const QByteArray last = QFile::encodeName(existing.mid(slash + 1));
        tail = tail.isEmpty() ? last : last + '/' + tail;
        existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
    }
    if (otherFd < 0)
        return true; // not even the root opens: nothing can be told apart
    const std::optional<std::vector<Identity>> otherChain = chainAbove(otherFd);
    std::optional<Place> otherPlace = placeOf(otherFd);
    ::close(otherFd);
    if (!otherChain)
        return true;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return true;
    const Identity mine = identityOf(st);
    // It holds the other folder (or the place where it would be made).
    if (holdsIdentity(*otherChain, mine))
        return true;
    // It is the other folder, or lies in it.
    if (tail.isEmpty() && holdsIdentity(chain, otherChain->front()))
        return true;
    if (otherPlace && !tail.isEmpty())
        otherPlace->path = otherPlace->path == "/" ? '/' + tail : otherPlace->path + '/' + tail;
    return meets(place, otherPlace);
}

bool overlapsAny(int fd, const QStringList &apart)
{
    if (apart.isEmpty())
        return false;
    const std::optional<std::vector<Identity>> chain = chainAbove(fd);
    if (!chain)
        return true;
    const std::optional<Place> place = placeOf(fd);
    return std::any_of(apart.cbegin(), apart.cend(),
                       [&](const QString &other) { return overlapsFolder(fd, *chain, place, other); });
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// name followed by six random letters.
QByteArray randomName(const QByteArray &name)
{
    QByteArray out = name;
    for (int i = 0; i < 6; ++i)
        out += kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
    return out;
}

// File systems whose device and inode numbers are the files' own: on these
// a file reached by two paths has one identity by both, so that two
// identities are two files. A FUSE mirror, an overlay, a network share or a
// virtual machine's shared folder may show one file under identities of
// their own: what lies on them cannot be told apart from what they mirror.
bool keepsIdentities(int fd)
{
    struct statfs fs
    {
    };
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x3153464A: // jfs
    case 0x52654973: // reiserfs
    case 0xCA451A4E: // bcachefs
    case 0x2FC12FC1: // zfs
    case 0x3434:     // nilfs2
        return true;
    default:
        return false;
    }
}

// Whether the folder open as fd is shown apart from each folder of `apart`
// (those not made yet counting by the nearest folder above them): all lie
// on file systems that keep identities, so that the walks by identity that
// found no overlap tell the whole truth.
bool shownApart(int fd, const QStringList &apart)
{
    if (!keepsIdentities(fd))
        return false;
    return std::all_of(apart.cbegin(), apart.cend(), [](const QString &other) {
        QString existing = cleanAbsolute(other);
        for (;;) {
            const int at = ::open(QFile::encodeName(existing).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (at >= 0) {
                const bool keeps = keepsIdentities(at);
                ::close(at);
                return keeps;
            }
            if (existing == QStringLiteral("/"))
                return false;
            const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
            existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
        }
    });
}

std::function<void(const char *)> &stepHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}

void step(const char *name)
{
    if (stepHook())
        stepHook()(name);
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

// Whether a file looked at after it was moved is the file judged: a move
// changes the time of a file's last change (ctime), nothing else.
bool sameAfterMove(const OwnFolder::FileId &moved, const OwnFolder::FileId &judged)
{
    return moved.device == judged.device && moved.inode == judged.inode && moved.size == judged.size
           && moved.modifiedNs == judged.modifiedNs;
}

// A file mounted over a name of the folder (the data file itself, mounted
// from elsewhere) is reached by another name too.
bool isMountRoot(int fd)
{
    struct statx sx
    {
    };
    return ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, 0, &sx) == 0
           && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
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
    // Judged by the folder opened, not by its path.
    if (overlapsAny(fd, apart)) {
        ::close(fd);
        m_refusal = Refusal::overlaps;
        return;
    }
    m_apart = shownApart(fd, apart);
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
    , m_apart(other.m_apart)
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
        m_apart = other.m_apart;
    }
    return *this;
}

bool OwnFolder::overlaps(const QString &path, const QStringList &apart)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool out = overlapsAny(fd, apart);
    ::close(fd);
    return out;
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
    out.id = idOf(st);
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
    if (st.st_nlink != 1 || isMountRoot(fd))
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

void OwnFolder::setStepHook(std::function<void(const char *)> hook)
{
    stepHook() = std::move(hook);
}

bool OwnFolder::renameNoReplace(const QByteArray &from, const QByteArray &to) const
{
    step("before a rename");
    const auto after = qScopeGuard([] { step("after a rename"); });
    if (::renameat2(m_fd, from.constData(), m_fd, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse to replace: look first.
    struct stat st
    {
    };
    if (::fstatat(m_fd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::renameat(m_fd, from.constData(), m_fd, to.constData()) == 0;
}

OwnFolder::Move OwnFolder::moveIfSame(const QByteArray &from, const FileId &id, const QByteArray &to) const
{
    struct stat st
    {
    };
    if (::fstatat(m_fd, from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Move::changed : Move::failed;
    if (idOf(st) != id)
        return Move::changed;
    if (!renameNoReplace(from, to))
        return errno == EEXIST ? Move::taken : errno == ENOENT ? Move::changed : Move::failed;
    // What moved is what was looked at, unless another file took the name
    // in between: that one goes back (where nothing has taken the name
    // again meanwhile; else it stays under the new name, never lost).
    if (::fstatat(m_fd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameAfterMove(idOf(st), id))
        return Move::done;
    renameNoReplace(to, from);
    return Move::changed;
}

OwnFolder::Removal OwnFolder::removeIfSame(const QString &name, const FileId &id, const QString &mustStay,
                                           QString *error) const
{
    const auto fail = [error](int code) {
        if (error)
            *error = errorText(code);
        return Removal::failed;
    };
    const QByteArray native = QFile::encodeName(name);
    if (m_fd < 0 || !isPlainName(native))
        return fail(EBADF);
    // Nothing is moved where the copy may be the data file by another route.
    if (!m_apart)
        return Removal::notShownApart;
    // The file that must stay, as it is before anything moves.
    const QByteArray stay = mustStay.isEmpty() ? QByteArray() : QFile::encodeName(cleanAbsolute(mustStay));
    const QByteArray stayFolder = stay.left(std::max<qsizetype>(stay.lastIndexOf('/'), 1));
    struct stat st
    {
    };
    const bool stayed = !stay.isEmpty() && ::lstat(stay.constData(), &st) == 0;
    // Moved under a name of its own first, so that what is removed is the
    // file that was looked at.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray going = randomName(native + ".removing-");
        switch (moveIfSame(native, id, going)) {
        case Move::done:
            break;
        case Move::taken:
            continue;
        case Move::changed:
            return Removal::changed;
        case Move::failed:
            return fail(errno);
        }
        // Judged by what the other folder holds, through its own path: the
        // file that must stay went with the move, or the moved file shows
        // up there under its new name. It goes back then.
        const bool tookIt = stayed && ::lstat(stay.constData(), &st) != 0 && errno == ENOENT;
        if (!stay.isEmpty() && (tookIt || ::lstat((stayFolder + '/' + going).constData(), &st) == 0)) {
            renameNoReplace(going, native);
            return Removal::mustStay;
        }
        step("before a removal");
        if (::unlinkat(m_fd, going.constData(), 0) == 0) {
            step("after a removal");
            return Removal::removed;
        }
        const int code = errno;
        renameNoReplace(going, native);
        return fail(code);
    }
    return fail(EEXIST);
}

namespace {
QByteArray asideName(const QByteArray &name, const QDateTime &at, int n)
{
    QByteArray target = name + ".unreadable-" + at.toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1();
    if (n > 1)
        target += '-' + QByteArray::number(n);
    return target;
}
} // namespace

QString OwnFolder::setAside(const QString &name) const
{
    const QByteArray native = QFile::encodeName(name);
    if (m_fd < 0 || !isPlainName(native))
        return QString();
    const QDateTime now = Clock::current().now();
    for (int n = 1; n < 1000; ++n) {
        const QByteArray to = asideName(native, now, n);
        if (renameNoReplace(native, to))
            return QDir(m_path).filePath(QFile::decodeName(to));
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

OwnFolder::Act OwnFolder::setAsideIfSame(const QString &name, const FileId &id, const QDateTime &at,
                                         QString *asideAs) const
{
    const QByteArray native = QFile::encodeName(name);
    if (m_fd < 0 || !isPlainName(native))
        return Act::failed;
    if (!m_apart)
        return Act::notShownApart;
    for (int n = 1; n < 1000; ++n) {
        const QByteArray to = asideName(native, at, n);
        switch (moveIfSame(native, id, to)) {
        case Move::done:
            if (asideAs)
                *asideAs = QDir(m_path).filePath(QFile::decodeName(to));
            return Act::done;
        case Move::taken:
            continue;
        case Move::changed:
            return Act::changed;
        case Move::failed:
            return Act::failed;
        }
    }
    return Act::failed;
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
    // pipe, a file with names elsewhere) is moved aside, not replaced; in a
    // folder not shown apart it may be a data file by another route, which
    // is never moved: the copy is not written then.
    struct stat st
    {
    };
    if (::fstatat(m_fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (!S_ISREG(st.st_mode) || st.st_nlink != 1)
        && (!m_apart || setAside(name).isEmpty()))
        return fail(EEXIST);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = randomName(native + '.');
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
