#pragma once

#include "core/UnreadRecord.h"
#include "stores/EncodedList.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QMutex>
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
// After every save attempt, whether or not it succeeded, changedLocally is
// emitted unless isApplyingRemote is set (synced data being written back must
// not schedule another sync). The changed signal fires whenever the content
// in memory changes, for screens that follow the store.
//
// Synced data written back may be saved in the background instead: the
// content is encoded and the file written on a worker thread. Writes never
// overtake one another: a save() waits for a background write under way, and
// a background write not yet under way gives way to any later save, so the
// file always ends with the latest content.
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

    // Writes the whole content, then emits changedLocally (unless applying
    // remote).
    void save();
    // Returns once every write asked for has reached the disk or failed.
    void waitForWrites() { }

    // Whether the content in memory holds changes that are not on disk: the
    // last write failed (or was held back). A write that succeeds clears it.
    bool hasUnsaved() const { return m_unsaved; }
    // Writes the whole content again when it waits to be written, quietly:
    // a failure updates lastError but emits no saveFailed, and changedLocally
    // is not emitted (nothing changed). Returns whether nothing waits now.
    bool retrySave();
    // The file's text as the content stands now, to keep it elsewhere.
    QByteArray contentText() { return encodedContent(); }

    // Writes the whole content as it stands now, like save(), but encodes it
    // and writes the file on a worker thread, so that a long file holds up
    // nothing; for synced data written back, so changedLocally is not emitted.
    // done (when given) runs on the main thread once the file is written,
    // the write failed (lastError says why) or a later save took its place;
    // it is not called when the store is destroyed first, and then nothing is
    // written.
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

    // The whole content as the text of the JSON array that goes to disk.
    virtual QByteArray encodedContent() = 0;

    // The parts of records that did not read while their records did (a
    // day's plan), kept inside those records; none unless a store has such.
    virtual QList<UnreadRecord> unreadWithin() const { return {}; }

    // How to encode the content as it stands now on another thread: encode
    // gives the file's text and may run on any thread; keep (main thread,
    // after encode) takes its element cache back for the next save.
    struct Encoding
    {
        std::function<QByteArray()> encode;
        std::function<void()> keep;
    };
    virtual Encoding backgroundEncoding() = 0;

    // The encoding of a list (and the unread records) through a copy of its
    // element cache.
    template<typename T>
    Encoding encodingOf(const QList<T> &items, EncodedList<T> &cache) const
    {
        auto work = std::make_shared<EncodedList<T>>(cache);
        return {[work, items, unread = m_unread] { return work->document(items, unread); },
                [work, &cache] { cache = *work; }};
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
    // What the main thread and the background writes share, under the
    // mutex, which is also held for every write of the file: the number of
    // the latest write asked for, and whether the store is gone.
    struct WriteGate
    {
        QMutex mutex;
        quint64 latest = 0;
        bool closed = false;

        quint64 next();
        bool isLatest(quint64 ticket);
    };

    void keepAside(const QString &why);
    void setLastError(const QString &text);
    bool mayWrite();
    void reportWrite(bool ok, const QString &error, bool tell = true);
    // Writes the content now, after any background write under way.
    bool writeNow(QString *error);
    void setUnsaved(bool unsaved);

    QString m_path;
    QString m_lastError;
    QList<UnreadRecord> m_unread;
    bool m_applyingRemote = false;
    // False while an unreadable file that could not be moved aside still
    // holds the name: writing would destroy it.
    bool m_mayWrite = true;
    bool m_unsaved = false;
    std::shared_ptr<WriteGate> m_gate = std::make_shared<WriteGate>();
};
