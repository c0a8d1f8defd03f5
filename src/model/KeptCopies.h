#pragma once

#include "core/KivJSON.h"
#include "core/Models.h"
#include "core/UnreadRecord.h"
#include "platform/files/OwnFolder.h"
#include "stores/DayNote.h"
#include "stores/LocalTask.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The copies of the stores' files an earlier run kept aside (UnsavedChanges),
// read from their folder (OwnFolder: only regular files of its own, up to
// a bound) and decoded. A copy that does not read is set aside beside
// itself there and then, and only while it is still the file judged: when
// another took its name meanwhile, that one is judged afresh. Reading,
// decoding and setting aside touch nothing but the folder, so they may run
// on a worker; they use that one thread alone, beside a start that wants
// every core.
class KeptCopies
{
public:
    template<typename T>
    struct Copy
    {
        OwnFolder::ReadResult read; // its bytes are let go once decoded
        std::optional<KivJSON::DecodeError> decodeError;
        QList<T> items;
        // Its elements that did not read, as they stood: they cost only
        // themselves, and are taken back into the store's file as they are.
        QList<UnreadRecord> unread;
        // A copy that does not read: where it was set aside, or an empty
        // text when it is left as it was (it could not be moved, or the
        // name kept changing hands).
        QString setAsideAs;
        bool readable() const { return read.status == OwnFolder::ReadStatus::ok && !decodeError; }
    };

    // How often a copy is judged afresh when its name changes hands
    // between judging and setting aside.
    static constexpr int kLooks = 3;

    // Reads the copies in folder now, when it is a folder of its own apart
    // from `apart`; largest is the bound of one copy; what is set aside is
    // stamped with `at`. beforeActing, when given, is called with a copy's
    // name between judging it and setting it aside (tests swap it there).
    KeptCopies(const QString &folder, const QStringList &apart, qint64 largest, const QDateTime &at,
               const std::function<void(const QString &name)> &beforeActing = {});

    const OwnFolder &folder() const { return m_folder; }
    Copy<SessionRecord> sessions;
    Copy<LocalTask> tasks;
    Copy<DayNote> days;

private:
    OwnFolder m_folder;
};
