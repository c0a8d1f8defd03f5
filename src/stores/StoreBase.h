#pragma once

#include "core/UnreadRecord.h"
#include "platform/files/SerialWrites.h"
#include "stores/EncodedList.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// What the session, task and day-note stores share: one JSON array file in
// the data folder, read once at creation and written whole and atomically
// after every change.
//
// A record of the file that does not read costs that record alone: every
// other record is read, and the unread one is kept as it stood, with its
// reason, and written back unchanged after the others at every save, so that
// it is never lost; unreadNote says so for the user.
//
// A file that exists but cannot be read as a whole (not JSON, not an array)
// is never overwritten: it
// is renamed aside ("<name>.unreadable-<yyyyMMdd-HHmmss>"), the store starts
// empty and says so through lastError, and the next save writes a fresh file.
// When the data folder cannot be made, or a save fails, the store keeps its
// content in memory, reports the failure through lastError and saveFailed,
// says so through hasUnsaved, and writes the whole content again at the next
// change or when asked to try again (retrySave).
//
// Every save writes on a worker (SerialWrites): the content is taken as it
// stands (the lists are shared, not copied) and encoded and written there, so
// that no save, however much the store holds, holds up the window. Writes
// land in the order they were asked for, the latest content last.
// changedLocally is emitted as each save is asked for, unless
// isApplyingRemote is set (synced data being written back must not schedule
// another sync); lastError, hasUnsaved and saveFailed follow each write as it
// ends. The changed signal fires whenever the content in memory changes, for
// screens that follow the store.
class StoreBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isApplyingRemote READ isApplyingRemote WRITE setApplyingRemote NOTIFY isApplyingRemoteChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    ~StoreBase() override;

    QString filePath() const { return m_path; }

    bool isApplyingRemote() const { return m_applyingRemote; }
    void setApplyingRemote(bool applying);

    // The latest failure: the file set aside at load, a data folder that could
    // not be made, or a save that did not reach the disk. A successful save
    // clears it.
    QString lastError() const { return m_lastError; }

    // The records of the file (or of copies taken in since) that did not
    // read, as they stood, with their reasons; written back after the others.
    const QList<UnreadRecord> &unreadRecords() const { return m_unread; }
    // Keeps these unread records too (those not held already), to be written
    // with the next save: the unread records of an imported or synced copy.
    // Emits unreadChanged when any was new.
    void keepUnread(const QList<UnreadRecord> &unread);
    // What the user is told about the unread records, and about the unread
    // parts of records that did read (unreadWithin); empty when none.
    QString unreadNote() const;
    // Those records and parts, all of them.
    QList<UnreadRecord> allUnread() const { return m_unread + unreadWithin(); }

    // Writes the whole content (on a worker), and emits changedLocally
    // (unless applying remote).
    void save();
    // Returns once every write asked for has reached the disk or failed, and
    // what it ended in has been told.
    void waitForWrites();
    // Whether a write is under way or waits.
    bool isWriting() const;
    // Runs then once every write asked for so far has ended (at once when
    // none is under way): what must follow the content's reaching the disk.
    void afterWrites(const std::function<void()> &then) { m_writes->afterWrites(then); }

    // Whether the content in memory holds changes that are not on disk: the
    // last write failed (or was held back). A write that succeeds clears it.
    bool hasUnsaved() const { return m_unsaved; }
    // Writes the whole content again when it waits to be written, quietly:
    // a failure updates lastError but emits no saveFailed, and changedLocally
    // is not emitted (nothing changed). Returns whether nothing waits now
    // (false while that write is under way).
    bool retrySave();
    // The file's text as the content stands now, to keep it elsewhere.
    QByteArray contentText();

    // Writes the whole content as it stands now, like save(), for synced
    // data written back, so changedLocally is not emitted. done (when given)
    // runs on the main thread once the file is written, the write failed
    // (lastError says why) or a later save took its place; it is not called
    // when the store is destroyed first (the write still lands).
    void saveInBackground(std::function<void()> done = {});

signals:
    void changed();
    // A local change was saved (or the save was tried): emitted after every
    // save unless isApplyingRemote is set, for whoever syncs what changed.
    void changedLocally();
    void isApplyingRemoteChanged();
    void lastErrorChanged();
    // A save did not reach the disk (also when writing was held back because
    // an unreadable file still holds the name); the text says why, for the user.
    void saveFailed(const QString &text);
    // hasUnsaved changed.
    void unsavedChanged();
    // Unread records were taken in from an imported or synced copy.
    void unreadChanged();

protected:
    // folder empty: the program's data folder.
    StoreBase(const QString &folder, const QString &fileName, QObject *parent);

    // How to encode the content as it stands now: the file's text, on any
    // thread, one encoding at a time.
    virtual std::function<QByteArray()> encoding() = 0;

    // The parts of records that did not read while their records did (a
    // day's plan), kept inside those records; none unless a store has such.
    virtual QList<UnreadRecord> unreadWithin() const { return {}; }

    // The encoding of a list (and the unread records) through its element
    // cache, which only the writes (one at a time) touch.
    template<typename T>
    std::function<QByteArray()> encodingOf(const QList<T> &items, const std::shared_ptr<EncodedList<T>> &cache) const
    {
        return [cache, items, unread = m_unread] { return cache->document(items, unread); };
    }

    // Reads the file and hands its bytes to decode, which gives the records
    // that did not read and throws KivJSON::DecodeError when the file is not
    // readable as a whole. Returns false when there was no content (missing,
    // unreadable or undecodable file).
    bool load(const std::function<QList<UnreadRecord>(const QByteArray &)> &decode);

    // Assigns a whole new content; an equal one changes nothing and tells no
    // one. Returns whether the content changed.
    template<typename T>
    bool assign(QList<T> &content, const QList<T> &value)
    {
        if (content == value)
            return false;
        content = value;
        emit changed();
        return true;
    }

private:
    void keepAside(const QString &why);
    void setLastError(const QString &text);
    bool mayWrite();
    void reportWrite(bool ok, const QString &error, bool tell = true);
    // Asks for a write of the content as it stands; false when writing is
    // held back (an unreadable file still holds the name).
    bool write(bool tell, std::function<void()> done = {});
    void setUnsaved(bool unsaved);

    QString m_path;
    QString m_lastError;
    QList<UnreadRecord> m_unread;
    bool m_applyingRemote = false;
    // False while an unreadable file that could not be moved aside still
    // holds the name: writing would destroy it.
    bool m_mayWrite = true;
    bool m_unsaved = false;
    // The number of writes asked for, and of the one whose end was told
    // last: only the latest write's end says whether the content is on disk.
    quint64 m_asked = 0;
    SerialWrites *m_writes = nullptr;
};
