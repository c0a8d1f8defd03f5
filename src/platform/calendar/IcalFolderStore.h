#pragma once

#include "platform/calendar/CalendarStore.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QSet>
#include <functional>
#include <memory>
#include <unordered_map>

class IcalDocument;
class Preferences;

// Calendars and reminder lists kept as iCalendar files in vdir folders (the
// layout calendar sync tools write): each account folder holds one folder per
// collection, named by its optional "displayname" file and coloured by its
// optional "color" file; each item is one "<UID>.ics" file. A collection that
// holds to-dos, or that is empty and named as a list, is a reminders list;
// one that holds events, or is empty and not named as a list, is a
// calendar. A collection of both (a server's calendar that keeps tasks too)
// is both: its events a calendar, its to-dos a list, under one identifier.
// Every write is atomic and changes only the lines of the item that the edit
// changes (see IcalDocument); a write that changes nothing writes nothing,
// and no file of another program is ever renamed. Changes in the folders
// (and the program's own writes) are reported through changed() after a
// short quiet time.
//
// A file from elsewhere may hold several items: all are shown, and the one
// the file is named after (else its first) is the one the program edits; the
// others are read only. Files and items that cannot be read are left alone
// and listed by unreadableItems(), and so are files too large to read: what
// one file may cost in bytes read, parse work and the memory its items keep
// is bounded, so that a huge file dropped into a folder neither stalls the
// program nor swells it, and the rest of the folder still shows.
class IcalFolderStore : public CalendarStore
{
    Q_OBJECT
public:
    // The device-local preference that lists the account folders.
    static QString accountsKey() { return QStringLiteral("calendarAccountFolders"); }
    // The default account: <data folder>/calendars.
    static QString defaultAccountFolder();
    // Quiet time before changes in the folders are reported.
    static constexpr qint64 kChangeDelayMs = 500;

    // The most one item file may hold: a file of more bytes is not read at
    // all, and one of more items (events and to-dos) is let go as soon as it
    // is parsed. Either is listed among the unreadable items as too large.
    // (An item takes a few hundred bytes; an export of years of a busy
    // calendar, a few thousand items.)
    static constexpr qint64 kMostBytesPerFile = 4 * 1024 * 1024;
    static constexpr qsizetype kMostItemsPerFile = 10000;
    // Files up to this size (nearly every item file) are read wherever they
    // are asked for, and the events of such a file are read from it again
    // for each range rather than kept. A larger file is read on a worker,
    // what was read of it before standing meanwhile (nothing, for a new
    // file; changed() follows), and keeps its events.
    static constexpr qint64 kReadHereBytes = 64 * 1024;

    // The account list is read from preferences; without them, from the
    // standard preferences of the moment.
    explicit IcalFolderStore(Preferences *preferences = nullptr, QObject *parent = nullptr);
    ~IcalFolderStore() override;

    CalendarAccess authorization() const override;
    bool requestAccess(QString *error = nullptr) override;
    QStringList accountFolders() const override;
    bool addAccountFolder(const QString &path, QString *error = nullptr) override;

    QList<CalendarInfo> calendars(CollectionKind kind) override;
    std::optional<CalendarInfo> calendar(const QString &id) override;
    std::optional<CalendarInfo> defaultCalendarForNewEvents() override;

    // A reading is bounded as IcalDocument::occurrences() says for each
    // file, and in all, for each day of its range, at kMostPerReadPerDay
    // occurrences over kReadStepsPerDay steps: files after that give none.
    // A reading gathers here the documents that may hold an occurrence and
    // expands them when it runs, on any thread: a document is never changed
    // once read, and one kept plain is read again from its file.
    static constexpr qsizetype kMostPerReadPerDay = 400;
    static constexpr qint64 kReadStepsPerDay = 100000;
    QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds) override;
    EventsReading eventsReading(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds) override;
    bool defersEventsReading() const override { return true; }
    std::optional<CalendarEvent> eventWithId(const QString &id) override;
    std::optional<QString> saveEvent(const CalendarEvent &event, QString *error = nullptr) override;
    bool removeEvent(const QString &id, const QDateTime &occurrenceDate = {}, QString *error = nullptr) override;

    QList<Reminder> incompleteReminders(const QStringList &listIds = {}) override;
    std::optional<Reminder> reminder(const QString &id) override;
    std::optional<QString> saveReminder(const Reminder &reminder, QString *error = nullptr) override;

    QList<UnreadableItem> unreadableItems() override;

    // Reads and parses every item file of the account folders on a worker
    // thread, then keeps what it read and reports changed() on this object's
    // thread. Until then isLoading() is true, and the store reads no file for
    // a question (no collections, events or reminders yet; the change report
    // brings them), so the main thread never reads the files the worker
    // reads. A write meanwhile reads what it needs. Nothing happens without
    // access.
    void loadInBackground() override;
    void loadWhenFirstAsked() override;
    bool isLoading() const override { return m_loading; }
    bool isReadingPutOff() const override { return m_deferred; }
    // How many item files this process has read, in every store: what a
    // program that never looks at a calendar must leave at none.
    static qint64 itemFilesRead();
    // How many bytes of item files this process has read, in every store
    // and for every purpose (a reading of a range reads small files again).
    static qint64 itemBytesRead();

private:
    using Apply = std::function<void(IcalDocument &, const QString &uid, const QDateTime &now)>;

    // What a stat of a file or folder tells about a change: the modification
    // and status-change times to the nanosecond, the size and the inode. An
    // atomic rewrite (a rename over the old file) changes the inode and the
    // folder's times; a change of permissions changes the status time.
    struct Stamp
    {
        qint64 modifiedNs = -1;
        qint64 changedNs = -1;
        qint64 size = -1;
        quint64 inode = 0;
        bool exists = false;
        bool operator==(const Stamp &) const = default;
    };
    struct Cached
    {
        Stamp stamp;
        qint64 readAtMs = 0;                     // when the file was read; a stamp close to it may hide a later change
        std::shared_ptr<const IcalDocument> doc; // null when the file cannot be read or parsed, or is plain
        bool opened = false;                     // the file could be read
        bool tooLarge = false;                   // over the bounds: not read, or let go once parsed
        bool namesTodo = false;                  // a file that does not parse names a to-do (and no event)
        // Nearly every file holds one event that does not repeat, under its
        // own UID as its name: such a plain file keeps no document, only the
        // span of its event in ms since the epoch (first after last when it
        // has none to occur). Its event is read from the file when wanted.
        bool plain = false;
        qint64 spanFirst = 0;
        qint64 spanLast = -1;
    };
    // One collection folder as last read: its item files, their documents and
    // an index of the events by day. Trusted while the folder's stamp and
    // those of its metadata files stay the same.
    struct Folder
    {
        Stamp stamp, nameStamp, colorStamp;
        qint64 readAtMs = 0;
        QString name;
        QString title;
        QColor color;
        bool writable = false;
        bool isList = false;                             // it holds to-dos, or is empty and named as a list
        bool isCalendar = false;                         // it holds events, or is empty and not named as a list
        QStringList files;                               // the names of its item files, shared with the cache's
        QList<std::shared_ptr<const IcalDocument>> docs; // in the order of files; null where unreadable or plain
        struct Plain
        {
            bool is = false;
            qint64 first = 0;
            qint64 last = -1;
        };
        QList<Plain> plain; // in the order of files
        bool indexed = false;
        // The days (UTC day numbers) each file's events touch, by first day:
        // a range finds the files whose first day lies at most the longest
        // stretch before its end.
        struct Days
        {
            qint64 first = 0;
            qint64 last = 0;
            int file = 0;
        };
        QList<Days> byFirstDay;
        qint64 longestDays = 0;
        QList<int> always; // documents read for every range (repeating, odd)
    };
    struct Account
    {
        Stamp stamp, nameStamp;
        qint64 readAtMs = 0;
        QString title;
        QStringList subfolders;
    };
    struct Item
    {
        QString path;
        CalendarInfo collection;
        std::shared_ptr<const IcalDocument> doc;
        QString uid;
        bool editable = false; // the file's own item, which the program may change
    };

    bool hasAccess() const;
    // Names the list an earlier build made in the default account, which it
    // named as its calendar, by a name of its own; once a store.
    void nameEarlierList();
    QList<CalendarInfo> allCollections();
    QStringList itemFiles(const QString &folder) const;
    std::shared_ptr<const IcalDocument> document(const QString &path);
    // The document of an item file, read whole when the cache keeps it plain.
    std::shared_ptr<const IcalDocument> documentOf(const QString &path, const Cached &entry) const;
    // The cache's entry of an item file, read again first where its stamp
    // says it changed; null when there is none (yet).
    const Cached *cached(const QString &path);
    const Cached *cached(const QString &path, const Stamp &stamp);
    const Folder &folder(const QString &path, const QString &name);
    const Account &account(const QString &path);
    static void indexFolder(Folder &f);
    static Stamp stampOf(const QString &path);
    static bool racy(const Stamp &stamp, qint64 readAtMs);
    void forget(const QString &itemPath);
    std::optional<Item> findItem(const QString &id, CollectionKind kind);
    // Writes a file, unless its bytes are those it had (`before`, when the
    // file was read to be edited).
    bool write(const QString &path, const QByteArray &bytes, const QByteArray &before, QString *error);
    std::optional<Item> itemForWrite(const QString &id, CollectionKind kind, QString *error);
    std::optional<QString> createItem(const QString &collectionId, CollectionKind kind, const Apply &apply,
                                      QString *error);
    // A fresh parse of an item's file to edit, where the item may be
    // changed; `bytes` receives the file as read.
    std::unique_ptr<IcalDocument> freshForEdit(const Item &item, QByteArray &bytes, QString *error);
    bool editItem(const Item &item, const Apply &apply, QString *error);
    // Completes the current occurrence of a repeating to-do: the rest of the
    // series goes to a new file beside it (see IcalDocument::completeOccurrence).
    bool completeOccurrence(const Item &item, const Reminder &reminder, QString *error);
    bool writableCollection(const QString &id, CollectionKind kind, CalendarInfo *info, QString *error);
    QString newItemPath(const QString &folder, QString *uid) const;
    struct Loaded
    {
        QString path;
        Cached entry;
    };
    static QList<Loaded> readItemFiles(const QStringList &accounts);
    // A file of at most `limit` bytes read and parsed for the cache (on any
    // thread); nothing when it holds more. `warn` names a file that cannot
    // be read in the log.
    static std::optional<Cached> readEntry(const QString &path, const Stamp &stamp, bool warn, qint64 limit);
    // Any file, read within the bounds (on a worker).
    static Cached readAnyFile(const QString &path, const Stamp &stamp, bool warn);
    static Cached tooLarge(const QString &path, const Stamp &stamp, bool warn);
    // Reads a file on a worker, then keeps it and reports changed().
    void readLater(const QString &path, const Stamp &stamp);
    static void trimHeapLater(QObject *context);
    void rewatch();
    void noteChange();

    Preferences &preferences() const;

    Preferences *m_preferences = nullptr;
    QFileSystemWatcher m_watcher;
    ClockTimer m_changeTimer;
    // The item files as last read, by folder and then by name (a heavy
    // user's calendars hold thousands, and their folders' paths are long).
    using CachedFiles = std::unordered_map<QString, Cached>;
    std::unordered_map<QString, CachedFiles> m_cache;
    std::unordered_map<QString, Folder> m_folders;
    std::unordered_map<QString, Account> m_accounts;
    QSet<QString> m_pending; // item files being read on a worker
    void startLoading();

    bool m_loading = false;
    bool m_deferred = false; // loadWhenFirstAsked(): the first question starts the reading
    int m_writing = 0;       // writes under way: they read the files even while loading
    bool m_earlierListNamed = false;
};
