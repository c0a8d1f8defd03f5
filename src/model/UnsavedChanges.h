#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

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
// merged content into the data folder.
class UnsavedChanges : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kRetryMs = 20000;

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
    // not copied: they are told as failed when they wait.
    KeptAside keepAside();

    // Takes back the copies an earlier run kept aside. Returns the names of
    // the files taken back into their stores.
    QStringList takeBack();

signals:
    // waiting(), waitingFiles() or lines() changed.
    void changed();

private:
    QList<StoreBase *> stores() const;
    void retrySoon();
    void refresh();
    template<typename T, typename Decode, typename Merge, typename Assign>
    bool takeBackInto(StoreBase &store, const QList<T> &current, Decode decode, Merge merge, Assign assign);
    void forgetCopiesWritten();

    SessionStore &m_sessions;
    LocalTaskStore &m_tasks;
    DayNoteStore *m_days;
    QList<Preferences *> m_preferences;
    QString m_folder;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_retrySoon = false;
    bool m_ending = false;
    QStringList m_lines;
    // Stores holding a copy taken back that is not yet in the data folder:
    // the copy goes once the store has written.
    QSet<StoreBase *> m_copiesToRemove;
};
