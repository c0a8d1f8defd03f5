#pragma once

#include "core/KivJSON.h"
#include "core/Models.h"
#include "platform/files/OwnFolder.h"
#include "stores/DayNote.h"
#include "stores/LocalTask.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The copies of the stores' files an earlier run kept aside (UnsavedChanges),
// read from their folder (OwnFolder: only regular files of its own, up to
// a bound) and decoded. Reading and decoding touch nothing but the folder,
// so they may run on a worker: the program reads them ahead, from its first
// moment, while the stores read the data folder, and a heavy user's copy is
// then decoded by the time it is taken back.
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

    // The same on a worker.
    static QFuture<std::shared_ptr<KeptCopies>> readAhead(const QString &folder, const QStringList &apart,
                                                          qint64 largest);

    // Whether these are the copies of that folder, read apart from those folders.
    bool readFrom(const QString &folder, const QStringList &apart) const;

    const OwnFolder &folder() const { return m_folder; }
    Copy<SessionRecord> sessions;
    Copy<LocalTask> tasks;
    Copy<DayNote> days;

private:
    QStringList m_apart;
    OwnFolder m_folder;
};
