#include "model/KeptCopies.h"

#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QStringList cleaned(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths)
        out << QDir::cleanPath(path);
    return out;
}

template<typename T>
KeptCopies::Copy<T> readCopy(const OwnFolder &folder, const QString &name, qint64 largest)
{
    KeptCopies::Copy<T> copy;
    copy.read = folder.read(name, largest);
    if (copy.read.status != OwnFolder::ReadStatus::ok)
        return copy;
    try {
        copy.items = KivJSON::decodeArray<T>(copy.read.bytes, &T::fromJson);
    } catch (const KivJSON::DecodeError &error) {
        copy.decodeError = error;
    }
    copy.read.bytes = QByteArray();
    return copy;
}

} // namespace

KeptCopies::KeptCopies(const QString &folder, const QStringList &apart, qint64 largest)
    : m_apart(cleaned(apart))
    , m_folder(folder, apart)
{
    if (!m_folder.isOpen())
        return;
    sessions = readCopy<SessionRecord>(m_folder, SessionStore::fileName, largest);
    tasks = readCopy<LocalTask>(m_folder, LocalTaskStore::fileName, largest);
    days = readCopy<DayNote>(m_folder, DayNoteStore::fileName, largest);
}

QFuture<std::shared_ptr<KeptCopies>> KeptCopies::readAhead(const QString &folder, const QStringList &apart,
                                                           qint64 largest)
{
    return QtConcurrent::run([folder, apart, largest] { return std::make_shared<KeptCopies>(folder, apart, largest); });
}

bool KeptCopies::readFrom(const QString &folder, const QStringList &apart) const
{
    return QDir::cleanPath(m_folder.path()) == QDir::cleanPath(folder) && m_apart == cleaned(apart);
}
