#pragma once

#include "model/KeptCopies.h"
#include "platform/files/OwnFolder.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class DayNoteStore;
class LocalTaskStore;
class Preferences;
class SessionStore;
class StoreBase;

// Keeps every change the stores and the preferences could not write until it
// is written. While something waits, it is tried again at every later change
// of any store or preference and quietly every kRetryMs (a single-shot timer
// armed only while something waits); the program tries once more as it ends.
//
// What still waits when the program ends can be kept aside, in a folder of
// its own outside the data folder ("<state>/Quillmere/unsaved"): one copy of
// each store's file. The next start takes those copies back into the stores
// by the merge rules of sync (so neither side is lost and newer data is never
// overwritten) and removes each copy only once its store has written the
// merged content into the data folder. The copies are read, merged and
// written on workers, so that a heavy user's history holds up no start.
//
// Whatever that folder turns out to be (a route to the data folder no
// identity tells), a copy goes only once the data folder's own file, read
// back through the data folder's path, holds everything the copy held, and
// never when moving it takes that file with it; a data file missing after a
// copy went is written again from memory. A copy taken back is told once
// its content is on disk in the data folder; one that cannot be removed
// (a read-only folder) is told to remain once, and is remembered by what it
// is beside the folder ("<folder>-remaining.json", in the program's own
// state), so that the next start says nothing of it again.
//
// That folder is trusted no more than any other (OwnFolder): it is used only
// when it is a folder of its own apart from the data folder, known by what
// it is and not by its name (a bind mount of the data folder is the data
// folder); a copy is read only when it is a regular file there, no larger
// than kLargestCopy; one that is not, or does not decode, is set aside
// beside itself (never removed); and a copy is set aside or removed only
// while it is still the file that was judged. What was taken back and what
// was set aside is told once: what was set aside at once, what was taken
// back once it is on disk.
class UnsavedChanges : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kRetryMs = 20000;
    // The largest copy read back. A heavy user's ten years (40,000 rounds)
    // make a history of about 13 MB, their largest file: a copy five times
    // that still reads; what is larger is no copy this program kept, and is
    // set aside rather than read whole into memory.
    static constexpr qint64 kLargestCopy = 64 * 1024 * 1024;

    // aside empty: defaultFolder(). days and preferences may be null.
    UnsavedChanges(SessionStore &sessions, LocalTaskStore &tasks, DayNoteStore *days, QList<Preferences *> preferences,
                   const QString &aside = QString(), QObject *parent = nullptr);
    ~UnsavedChanges() override;

    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // Whether anything waits to be written.
    bool waiting() const;
    // The names of the files that wait ("sessions.json", "preferences.json").
    QStringList waitingFiles() const;
    // One line for each file that waits, why it could not be written, in the
    // interface language.
    QStringList lines() const { return m_lines; }

    // Writes everything that waits, now. Returns whether nothing waits.
    bool retry();
    // The same, the stores' writes waited for: as the program is asked to end.
    bool retryAndWait();
    // The last try, as the program ends: no timer is armed after it.
    bool retryOnceMore();

    struct KeptAside
    {
        QStringList kept;   // paths of the copies written
        QStringList failed; // names of the files that could not be kept
        QString folder;
        QString error;
    };
    // Writes a copy of each store that waits into folder(). Preferences are
    // not copied: they are told as failed when they wait. Nothing is kept
    // in a folder that is not one of its own (a link, the data folder).
    KeptAside keepAside();

    struct TakenBack
    {
        // The files whose copy read and is being taken back into its store.
        QStringList taken;
        // One line for each copy set aside and for a folder that could not
        // be used, in the interface language; later, with tookBack, one for
        // each copy whose content is on disk in the data folder, and for a
        // copy that remains.
        QStringList lines;
    };
    // Takes back the copies an earlier run kept aside, without holding up
    // the start: they are read and decoded on a worker, and then, on the
    // main thread, a copy that does not read is set aside and tookBack()
    // tells what came back and what was set aside. Whether a copy holds
    // anything new, and its merge with the store, are worked out on a
    // worker again; the merged content lands in the store on a later turn
    // and is written on a worker, and the copy goes once that is on disk.
    // Ending, or keeping aside, finishes what is still under way at once.
    void takeBackInBackground();
    // The same, the copies read here and now; gives what tookBack() tells.
    TakenBack takeBack();
    // Whether copies are still being read, merged or checked on a worker.
    bool isTakingBack() const { return m_reading.isValid() || !m_takingBack.isEmpty() || m_settling > 0; }
    // Where the copies that remain and were told are remembered.
    QString remainingFile() const { return m_folder + QStringLiteral("-remaining.json"); }

    // For tests: called with a copy's name between judging the copy and
    // acting on it (on the thread that reads the copies).
    void setBeforeActing(std::function<void(const QString &name)> hook) { m_beforeActing = std::move(hook); }

signals:
    // waiting(), waitingFiles() or lines() changed.
    void changed();
    // What to tell of the copies: once they are read, and again as each
    // one taken back is on disk in the data folder (or remains).
    void tookBack(const UnsavedChanges::TakenBack &taken);

private:
    QList<StoreBase *> stores() const;
    void retrySoon();
    void refresh();
    // The folders the kept copies must stay apart from: the stores' own.
    QStringList dataFolders() const;
    TakenBack takeBackFrom(const KeptCopies &copies);
    template<typename T, typename Current, typename Key, typename Merge, typename Assign>
    void takeBackInto(StoreBase &store, const KeptCopies::Copy<T> &copy, Current current, Key key, Merge merge,
                      Assign assign, TakenBack &out);
    void finishTakingBack();
    // now: checked and removed here (as the program ends), not on a worker.
    void forgetCopiesWritten(bool now = false);

    // A copy taken back, until its store has written and it is checked.
    struct Taken
    {
        OwnFolder::FileId id;
        // Whether it held anything the store did not.
        bool brought = false;
        // Whether the data file's bytes hold everything the copy held (any
        // thread).
        std::function<bool(const QByteArray &)> heldBy;
        // Whether its data file was written again from memory already.
        bool again = false;
    };
    // What checking a copy against the data file found.
    struct Settled
    {
        bool onDisk = false;
        OwnFolder::Refusal refusal = OwnFolder::Refusal::none;
        OwnFolder::Removal removal = OwnFolder::Removal::failed;
        QString error;
    };
    static Settled settle(const QString &folder, const QStringList &apart, const QString &dataFile,
                          const OwnFolder::FileId &id, const std::function<bool(const QByteArray &)> &heldBy);
    void settled(StoreBase *store, const Taken &taken, const Settled &out);
    // The copies told to remain, as remainingFile() holds them.
    QJsonArray remaining() const;
    bool toldRemaining(const QString &name, const OwnFolder::FileId &id) const;
    // Remembers the copy called name as told to remain, or forgets it.
    void rememberRemaining(const QString &name, const std::optional<OwnFolder::FileId> &id);

    SessionStore &m_sessions;
    LocalTaskStore &m_tasks;
    DayNoteStore *m_days;
    QList<Preferences *> m_preferences;
    QString m_folder;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_retrySoon = false;
    bool m_ending = false;
    QStringList m_lines;
    // Stores holding a copy taken back that is not yet in the data folder,
    // with the copy's identity: the copy goes once the store has written,
    // when it is still the file that was read.
    QHash<StoreBase *, Taken> m_copiesToRemove;
    int m_settling = 0;
    // The copies being read in the background, until they are taken back.
    QFuture<std::shared_ptr<KeptCopies>> m_reading;
    bool m_tookBack = false;
    // Stores whose copy is being merged on a worker, each with how to finish
    // that merge here and now.
    QHash<StoreBase *, std::function<void()>> m_takingBack;
    std::function<void(const QString &name)> m_beforeActing;
};
