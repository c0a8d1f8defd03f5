#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// A folder the program keeps files of its own in, apart from the user's data
// (the copies of changes the data folder refused), read and tidied without
// trusting what lies there.
//
// The folder is used only when it is a real folder (not a link to one) that
// neither is nor lies inside nor holds any of the folders it must stay apart
// from, by any route. Folders are known by what they are, not by their
// names: the folder opened and each folder above it, walked up through ".."
// by the kernel, are compared by device and inode with each folder to stay
// apart from and the folders above that one, so that one folder reached by
// two paths (a bind mount, a second mount of the same file system, a path
// too long to resolve) is still one folder; and where the mount table
// tells, a folder mounted in a second place counts where it lies in its
// file system.
//
// Identities tell the whole truth only on file systems that keep them (a
// disk's or memory's own); a FUSE mirror, an overlay or a network share of a
// folder to stay apart from shows its files under identities of its own. So
// the folder is shown apart (isApart) only when it and every folder to stay
// apart from lie on file systems that keep identities; otherwise its files
// may be read and written, but nothing in it is renamed or removed: a file
// there may be a data file by another route. No file is ever made to find
// out (a probe could show up late, or in the data folder).
//
// It is opened once and every file is then
// reached through it by name, so nothing outside it is touched even when
// something is swapped meanwhile:
// - a file is read only when it is a regular file with this one name (not a
//   second name of a file, nor a file mounted from elsewhere), opened
//   without following a link and without waiting (a pipe or a device is
//   never read), and only up to a bound;
// - a file is removed or set aside only while it is still the very file
//   that was judged (the same device and inode): it is looked at by its
//   name, moved under a name of the folder's own, and looked at again
//   there; a file put in its place between the look and the move is moved
//   back. (What is left: a file swapped under that second name in the
//   moment between the last look and the removal, which only something
//   that watches the folder for it could do.) A file that must stay
//   elsewhere (the data file it copies) is looked at by its own path once
//   the copy has moved: when the move took it away, or the moved copy
//   shows up beside it, the copy is that file by another route, and it is
//   moved back, never removed;
// - a file that should not be read is renamed beside itself, never removed
//   and never put over another;
// - a file is written whole through a temporary file that replaces the name
//   itself, never what a link there points at.
class OwnFolder
{
public:
    enum class Refusal {
        none,
        missing,    // nothing by that name
        link,       // a link, to a folder or to anything else
        notAFolder, // a file, a pipe, a device
        overlaps,   // is, lies in or holds a folder it must stay apart from
        unopenable, // no leave to open it
    };

    // A file's identity: what a later name must still be to be the same
    // file. Its device and inode, and since a number freed may be given to
    // the next new file, its size and the times of its last change too.
    struct FileId
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const FileId &) const = default;
    };

    enum class ReadStatus {
        missing,
        ok,
        link,       // a link, wherever it points
        notAFile,   // a folder, a pipe, a device, a socket
        manyNames,  // a regular file that has names elsewhere too (a hard link)
        tooLarge,   // more than the bound
        unreadable, // could not be opened or read (error says why)
    };
    struct ReadResult
    {
        ReadStatus status = ReadStatus::missing;
        QByteArray bytes;
        // What was judged: the file read, or what held the name when it
        // was not read (a link, a pipe, a file with other names).
        FileId id;
        QString error;
    };

    // Opens path when it may be used, apart from each folder of `apart`.
    OwnFolder(const QString &path, const QStringList &apart);
    ~OwnFolder();
    OwnFolder(OwnFolder &&other) noexcept;
    OwnFolder &operator=(OwnFolder &&other) noexcept;
    OwnFolder(const OwnFolder &) = delete;
    OwnFolder &operator=(const OwnFolder &) = delete;

    QString path() const { return m_path; }
    Refusal refusal() const { return m_refusal; }
    bool isOpen() const { return m_fd >= 0; }
    // Whether it is shown to be apart from the folders it must stay apart
    // from (above): only then is anything in it renamed or removed.
    bool isApart() const { return m_apart; }

    // Whether the folder at path is, lies in or holds one of `apart`, by
    // what the folders are (see above). A folder of `apart` not made yet
    // counts where it would be made.
    static bool overlaps(const QString &path, const QStringList &apart);

    // Reads the file called name in the folder, at most limit bytes.
    ReadResult read(const QString &name, qint64 limit) const;
    // Whether something by that name is in the folder (a link counts,
    // wherever it points).
    bool holds(const QString &name) const;
    // What became of a file to be removed.
    enum class Removal {
        removed,
        changed,       // the name holds another file now, or nothing
        mustStay,      // it is the file that must stay, by another route: left as it was
        failed,        // it could not be moved or removed (error says why)
        notShownApart, // the folder is not shown apart (isApart): left as it was
    };
    // Removes the file called name when it is still the file with that
    // identity, and unless moving it takes the file at mustStay (a path
    // outside the folder; empty: none) away with it.
    Removal removeIfSame(const QString &name, const FileId &id, const QString &mustStay = QString(),
                         QString *error = nullptr) const;
    // Renames name to "<name>.unreadable-<yyyyMMdd-HHmmss>" (with "-2", "-3"
    // when that is taken) in the folder, replacing nothing; gives the new
    // path, or an empty text when it could not be moved.
    QString setAside(const QString &name) const;

    // What became of a file to be acted on only while it is still the file
    // judged.
    enum class Act {
        done,
        changed, // the name holds another file now, or nothing
        failed,
        notShownApart, // the folder is not shown apart (isApart): left as it was
    };
    // setAside, stamped with `at`, but only while name is still the file
    // with that identity; asideAs gets the new path when it was done.
    Act setAsideIfSame(const QString &name, const FileId &id, const QDateTime &at, QString *asideAs) const;
    // Writes bytes as the file called name, whole, synced to disk before it
    // takes the name; false and error when it could not. What holds the name
    // and is no file of the folder's own (a link, a pipe, a file with other
    // names) is set aside first, in a folder shown apart (isApart); in any
    // other it stays, and the copy is not written.
    bool writeAtomically(const QString &name, const QByteArray &bytes, QString *error = nullptr) const;

    // For tests: called with a step's name just before and just after each
    // step that renames or removes a file, on the thread that takes it (a
    // test ends the process there, as a kill would).
    static void setStepHook(std::function<void(const char *step)> hook);

private:
    enum class Move { done, changed, taken, failed };
    Move moveIfSame(const QByteArray &from, const FileId &id, const QByteArray &to) const;
    bool renameNoReplace(const QByteArray &from, const QByteArray &to) const;

    QString m_path;
    Refusal m_refusal = Refusal::missing;
    int m_fd = -1;
    bool m_apart = false;
};
