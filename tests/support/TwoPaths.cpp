/*
 * Builds a chain of 18 folders with 250-byte names under root/deep, with the leaf at the bottom.
 * It also makes two absolute links, first and second, that run down 14 levels to a relative link
 * named further, which covers the last four. Each folder is made and opened relative to the one
 * above it, so no call needs the whole path. The destructor removes the two links, then empties
 * the tree the same way, by descriptors, before removing deep itself.
 */
#include "support/TwoPaths.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLevels = 18;       // 18 names of 250 bytes: deeper than PATH_MAX (4096)
constexpr int kLevelsByLink = 14; // the links reach this far; a link there the rest
const QByteArray kName(250, 'd');

// Removes everything in the folder open as fd, through the folder itself,
// so that no path is ever longer than one name.
void emptyFolder(int fd)
{
    // fdopendir takes over the descriptor it is given, so it gets a duplicate and fd stays open
    // for the unlinkat and openat calls below.
    DIR *dir = ::fdopendir(::dup(fd));
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Files and links are removed at the first try. A folder fails here, so it is emptied
        // through its own descriptor and then removed.
        if (::unlinkat(fd, name, 0) == 0)
            continue;
        // O_NOFOLLOW means a link is never entered, so only the tree itself is emptied.
        const int inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        emptyFolder(inner);
        ::close(inner);
        ::unlinkat(fd, name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

} // namespace

TwoPaths::TwoPaths(const QString &root, const QString &leaf)
    : m_root(root)
{
    const QByteArray deep = QFile::encodeName(root + QStringLiteral("/deep"));
    ::mkdir(deep.constData(), 0700);
    int at = ::open(deep.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QByteArray linkTarget = deep;
    bool ok = at >= 0;
    for (int level = 1; ok && level <= kLevels; ++level) {
        ::mkdirat(at, kName.constData(), 0700);
        const int next = ::openat(at, kName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // At level 15, `at` is the 14th folder, and further is made there. It names levels 15 to
        // 18 relative to that folder: four names, 1003 bytes.
        if (level == kLevelsByLink + 1) {
            // The rest of the way, from the level the links reach.
            QByteArray rest = kName;
            for (int more = kLevelsByLink + 2; more <= kLevels; ++more)
                rest += '/' + kName;
            ok = ::symlinkat(rest.constData(), at, "further") == 0;
        }
        // linkTarget gains only the first 14 names, so first and second reach further through an
        // absolute path to the 14th folder.
        if (level <= kLevelsByLink)
            linkTarget += '/' + kName;
        ::close(at);
        at = next;
        // A failed openat leaves `at` negative, which ends the loop; ok also carries a failed
        // symlinkat.
        ok = ok && at >= 0;
    }
    ok = ok && ::mkdirat(at, QFile::encodeName(leaf).constData(), 0700) == 0;
    if (at >= 0)
        ::close(at);
    linkTarget += "/further";
    ok = ok && ::symlink(linkTarget.constData(), QFile::encodeName(root + QStringLiteral("/first")).constData()) == 0
         && ::symlink(linkTarget.constData(), QFile::encodeName(root + QStringLiteral("/second")).constData()) == 0;
    // On any failure, first() and second() stay empty and error holds the text for errno.
    if (!ok) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_first = root + QStringLiteral("/first/") + leaf;
    m_second = root + QStringLiteral("/second/") + leaf;
}

TwoPaths::~TwoPaths()
{
    // The links are removed first, by name, so that emptying deep never has to pass through them.
    QFile::remove(m_root + QStringLiteral("/first"));
    QFile::remove(m_root + QStringLiteral("/second"));
    const QByteArray deep = QFile::encodeName(m_root + QStringLiteral("/deep"));
    // O_NOFOLLOW keeps a link put in place of deep from being entered.
    const int fd = ::open(deep.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    emptyFolder(fd);
    ::close(fd);
    ::rmdir(deep.constData());
}
