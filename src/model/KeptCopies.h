#pragma once

#include "core/KivJSON.h"
#include "core/Models.h"
#include "platform/files/OwnFolder.h"
#include "stores/DayNote.h"
#include "stores/LocalTask.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The copies of the stores' files an earlier run kept aside (UnsavedChanges),
// read from their folder (OwnFolder: only regular files of its own, up to
// a bound) and decoded. Reading and decoding touch nothing but the folder,
// so they may run on a worker; they use that one thread alone, beside a
// start that wants every core.
class KeptCopies
{
public:
    template<typename T>
    struct Copy
    {
        OwnFolder::ReadResult read; // its bytes are let go once decoded
        std::optional<KivJSON::DecodeError> decodeError;
        QList<T> items;
        bool readable() const { return read.status == OwnFolder::ReadStatus::ok && !decodeError; }
    };

    // Reads the copies in folder now, when it is a folder of its own apart
    // from `apart`; largest is the bound of one copy.
    KeptCopies(const QString &folder, const QStringList &apart, qint64 largest);

    const OwnFolder &folder() const { return m_folder; }
    Copy<SessionRecord> sessions;
    Copy<LocalTask> tasks;
    Copy<DayNote> days;

private:
    OwnFolder m_folder;
};
