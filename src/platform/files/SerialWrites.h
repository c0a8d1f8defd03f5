#pragma once

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// Writes one file whole and atomically (DataFile::writeAtomically) off the
// main thread, so that no write, however long its content, holds up the
// window. Writes happen one after another in the order they were asked for,
// so an older content never lands over a newer one; a write asked for while
// another is under way waits, and a later one takes its place (the file
// needs only the latest content), its callers told when that one ends.
// Every write is under way or done: none is dropped, not even when this
// object goes (it finishes them first).
class SerialWrites : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool ok = false;
        QString error;
    };
    // encode gives the file's bytes; it runs on a worker, one at a time.
    using Encode = std::function<QByteArray()>;
    using Done = std::function<void(const Result &)>;

    explicit SerialWrites(const QString &path, QObject *parent = nullptr);
    ~SerialWrites() override;

    // Asks for a write of what encode gives; done (when given) runs on this
    // object's thread once the write (or the later one that took its place)
    // has reached the disk or failed.
    void write(Encode encode, Done done = {});
    // Whether a write is under way or waits.
    bool busy() const { return m_running.isValid() || m_waiting.has_value(); }
    // Returns once every write asked for has ended, their callers told.
    void wait();
    // Runs then once every write asked for so far has ended (at once when
    // none is under way).
    void afterWrites(const std::function<void()> &then);

    // Waits for the writes of every SerialWrites of this thread: before
    // anything reads the files they write as a whole (a test, the end).
    static void waitForAll();

private:
    struct Job
    {
        Encode encode;
        QList<Done> done;
    };
    void start(Job job);
    void finished();

    QString m_path;
    QFuture<Result> m_running;
    QList<Done> m_runningDone;
    std::optional<Job> m_waiting;
    QFutureWatcher<Result> m_watcher;
};
