#include "stores/StoreBase.h"

#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/files/AppPaths.h"
#include "platform/files/DataFile.h"

#include <QDir>
#include <QFileInfo>

StoreBase::StoreBase(const QString &folder, const QString &fileName, QObject *parent)
    : QObject(parent)
{
    const QString dir = folder.isEmpty() ? AppPaths::dataDir() : folder;
    m_path = QDir(dir).filePath(fileName);
    if (!AppPaths::ensureDir(dir))
        setLastError(L("データのフォルダ {0} を作れません。変更はこのあいだ保存されません。", dir));
    // A step killed while the file had another name gives it back; a save
    // killed mid-write may have left its temporary file behind. Another
    // store of this program writing the file first ends its writes: the
    // temporary file of a write under way is no leftover.
    SerialWrites::waitForAll();
    DataFile::takeBackPassingName(m_path);
    DataFile::removeLeftovers(m_path);
    m_writes = new SerialWrites(m_path, this);
}

// The writes asked for still land (SerialWrites finishes them as it goes).
StoreBase::~StoreBase() = default;

void StoreBase::setApplyingRemote(bool applying)
{
    if (m_applyingRemote == applying)
        return;
    m_applyingRemote = applying;
    emit isApplyingRemoteChanged();
}

void StoreBase::setLastError(const QString &text)
{
    if (m_lastError == text)
        return;
    m_lastError = text;
    emit lastErrorChanged();
}

namespace {

// Why a data file that is there was not read, for the user.
QString refusalText(const DataFile::ReadResult &read)
{
    switch (read.refusal) {
    case DataFile::Refusal::notAFile:
        return L("ふつうのファイルではありません");
    case DataFile::Refusal::tooLarge:
        return L("{0} MB を超えています", DataFile::kLargestFile / (1024 * 1024));
    case DataFile::Refusal::failed:
    case DataFile::Refusal::none:
        break;
    }
    return read.error;
}

} // namespace

bool StoreBase::load(const std::function<QList<UnreadRecord>(const QByteArray &)> &decode)
{
    // A file this program is still writing is read once it is written.
    SerialWrites::waitForAll();
    const DataFile::ReadResult read = DataFile::read(m_path);
    if (read.status == DataFile::ReadStatus::Missing)
        return false;
    if (read.status == DataFile::ReadStatus::Unreadable) {
        keepAside(refusalText(read));
        return false;
    }
    try {
        m_unread = decode(read.bytes);
        return true;
    } catch (const KivJSON::DecodeError &error) {
        keepAside(error.message());
        return false;
    }
}

void StoreBase::keepUnread(const QList<UnreadRecord> &unread)
{
    const QList<UnreadRecord> joined = UnreadRecord::joined(m_unread, unread);
    if (joined.size() == m_unread.size())
        return;
    m_unread = joined;
    emit unreadChanged();
}

QString StoreBase::unreadNote() const
{
    return UnreadRecord::note(QFileInfo(m_path).fileName(), m_unread + unreadWithin());
}

void StoreBase::keepAside(const QString &why)
{
    const QString name = QFileInfo(m_path).fileName();
    const QString aside = DataFile::setAside(m_path);
    QString text;
    if (aside.isEmpty()) {
        m_mayWrite = false;
        text = L("{0} を読めず、脇へ移すこともできませんでした。変更はこのあいだ保存されません。", name);
    } else {
        text = L("{0} を読めませんでした。{1} として残し、空のまま始めます。", name, QFileInfo(aside).fileName());
    }
    if (!why.isEmpty())
        text += QStringLiteral(" (") + why + QStringLiteral(")");
    setLastError(text);
}

bool StoreBase::mayWrite()
{
    // Only possible once the unreadable file has gone from its place.
    if (!m_mayWrite)
        m_mayWrite = !QFileInfo::exists(m_path);
    return m_mayWrite;
}

void StoreBase::setUnsaved(bool unsaved)
{
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged();
}

void StoreBase::reportWrite(bool ok, const QString &error, bool tell)
{
    if (ok) {
        setLastError(QString());
    } else {
        setLastError(L("{0} を保存できませんでした: {1}", QFileInfo(m_path).fileName(), error));
        if (tell)
            emit saveFailed(m_lastError);
    }
    setUnsaved(!ok);
}

bool StoreBase::write(bool tell, std::function<void()> done)
{
    const quint64 ticket = ++m_asked;
    if (!mayWrite()) {
        setUnsaved(true);
        if (tell)
            emit saveFailed(m_lastError);
        if (done)
            done();
        return false;
    }
    m_writes->write(encoding(), [this, ticket, tell, done = std::move(done)](const SerialWrites::Result &result) {
        // A later write under way or waiting tells of the content after it.
        if (ticket == m_asked)
            reportWrite(result.ok, result.error, tell);
        if (done)
            done();
    });
    return true;
}

void StoreBase::save()
{
    write(true);
    if (!m_applyingRemote)
        emit changedLocally();
}

void StoreBase::waitForWrites()
{
    m_writes->wait();
}

bool StoreBase::isWriting() const
{
    return m_writes->busy();
}

bool StoreBase::retrySave()
{
    if (!m_unsaved)
        return true;
    if (!isWriting())
        write(false);
    return false;
}

QByteArray StoreBase::contentText()
{
    // The element caches are the writes' own until they have ended.
    waitForWrites();
    return encoding()();
}

void StoreBase::saveInBackground(std::function<void()> done)
{
    write(true, std::move(done));
}
