#include "model/KeptCopies.h"

#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

#include <limits>

namespace {

template<typename T>
KeptCopies::Copy<T> readCopy(const OwnFolder &folder, const QString &name, qint64 largest)
{
    KeptCopies::Copy<T> copy;
    copy.read = folder.read(name, largest);
    if (copy.read.status != OwnFolder::ReadStatus::ok)
        return copy;
    try {
        copy.items = KivJSON::decodeArray<T>(copy.read.bytes, &T::fromJson, std::numeric_limits<qsizetype>::max());
    } catch (const KivJSON::DecodeError &error) {
        copy.decodeError = error;
    }
    copy.read.bytes = QByteArray();
    return copy;
}

} // namespace

KeptCopies::KeptCopies(const QString &folder, const QStringList &apart, qint64 largest)
    : m_folder(folder, apart)
{
    if (!m_folder.isOpen())
        return;
    sessions = readCopy<SessionRecord>(m_folder, SessionStore::fileName, largest);
    tasks = readCopy<LocalTask>(m_folder, LocalTaskStore::fileName, largest);
    days = readCopy<DayNote>(m_folder, DayNoteStore::fileName, largest);
}
