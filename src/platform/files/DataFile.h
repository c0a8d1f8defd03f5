#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and atomic whole-file writes of the program's own files.
namespace DataFile {

enum class ReadStatus {
    Missing,    // no file: start empty, nothing to report
    Ok,         // bytes hold the whole file
    Unreadable, // the file exists but could not be read
};

// Why a file that exists was not read.
enum class Refusal {
    none,
    notAFile, // a pipe, a device, a folder, a socket: never read, never waited on
    tooLarge, // more than the reader's limit
    failed,   // opening or reading failed (error says why)
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
    Refusal refusal = Refusal::none;
    QString error;
};

// The most any of the program's own files is read to: far beyond what years
// of use write, and short of what a start could hold in memory.
inline constexpr qint64 kLargestFile = 256 * 1024 * 1024;

// Reads the whole file at `path` (a link is followed). Anything but a plain
// file is Unreadable without being opened for long: a pipe would wait for a
// writer and a device never ends. A file larger than `largest` is Unreadable
// without being read.
ReadResult read(const QString &path, qint64 largest = kLargestFile);

// Writes the whole file atomically (QSaveFile), making its folder first: the
// bytes are written and synced to disk in a temporary file that then replaces
// the old one, so a full disk or a power cut leaves the old file whole.
// A secret file is created with mode 0600 before any byte is written and its
// folder with 0700. Returns false and fills error when the write failed; the
// old file is then untouched.
bool writeAtomically(const QString &path, const QByteArray &bytes, bool secret = false, QString *error = nullptr);

// Removes the temporary files that saves of this file killed mid-write left
// beside it ("<name>.XXXXXX", six letters or digits). Called once at start-up,
// before the file is first saved. Returns how many went.
int removeLeftovers(const QString &path);

// Gives the file back its name when a step that renamed it in passing
// ("<name>.removing-XXXXXX", six letters or digits) was killed before it
// ended: the name is free and such a file lies beside it. Never replaces a
// file, never removes one. Called at start-up, before the file is read.
// Returns whether a file was given its name back.
bool takeBackPassingName(const QString &path);

// Renames a file that could not be read or decoded to
// "<name>.unreadable-<yyyyMMdd-HHmmss>" beside it, so that it is never
// overwritten. Returns the new path, or an empty string when the rename failed.
QString setAside(const QString &path);

} // namespace DataFile
