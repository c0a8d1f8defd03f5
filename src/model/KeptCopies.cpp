#include "model/KeptCopies.h"

#include "core/DecodedList.h"
#include "platform/files/DataFile.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

#include <QDir>
#include <limits>

namespace {

template<typename T>
KeptCopies::Copy<T> judge(const OwnFolder &folder, const QString &name, qint64 largest)
{
    KeptCopies::Copy<T> copy;
    copy.read = folder.read(name, largest);
    if (copy.read.status != OwnFolder::ReadStatus::ok)
        return copy;
    try {
        DecodedList<T> decoded =
            KivJSON::decodeArrayKeeping<T>(copy.read.bytes, &T::fromJson, std::numeric_limits<qsizetype>::max());
        copy.items = std::move(decoded.items);
        copy.unread = std::move(decoded.unread);
    } catch (const KivJSON::DecodeError &error) {
        copy.decodeError = error;
    }
    copy.read.bytes = QByteArray();
    return copy;
}

template<typename T>
KeptCopies::Copy<T> readCopy(const OwnFolder &folder, const QString &name, qint64 largest, const QDateTime &at,
                             const std::function<void(const QString &)> &beforeActing)
{
    for (int look = 1;; ++look) {
        KeptCopies::Copy<T> copy = judge<T>(folder, name, largest);
        if (copy.read.status == OwnFolder::ReadStatus::missing || copy.readable())
            return copy;
        if (beforeActing)
            beforeActing(name);
        // Never removed: what it holds may still be wanted by hand. Renamed
        // within the folder, a link or a pipe moves as itself.
        const OwnFolder::Act act = folder.setAsideIfSame(name, copy.read.id, at, &copy.setAsideAs);
        if (act != OwnFolder::Act::changed || look == KeptCopies::kLooks)
            return copy;
    }
}

} // namespace

KeptCopies::KeptCopies(const QString &folder, const QStringList &apart, qint64 largest, const QDateTime &at,
                       const std::function<void(const QString &)> &beforeActing)
    : m_folder(folder, apart)
{
    if (!m_folder.isOpen())
        return;
    // A copy whose removal was killed while it had another name is a copy
    // again (only in a folder shown apart: elsewhere nothing was renamed).
    if (m_folder.isApart())
        for (const QString &name : {SessionStore::fileName, LocalTaskStore::fileName, DayNoteStore::fileName})
            DataFile::takeBackPassingName(QDir(folder).filePath(name));
    sessions = readCopy<SessionRecord>(m_folder, SessionStore::fileName, largest, at, beforeActing);
    tasks = readCopy<LocalTask>(m_folder, LocalTaskStore::fileName, largest, at, beforeActing);
    days = readCopy<DayNote>(m_folder, DayNoteStore::fileName, largest, at, beforeActing);
}
