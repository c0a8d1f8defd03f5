/*
 * Runs each write on a Qt thread-pool worker, with at most one running and one waiting per object:
 * later writes replace the waiting job's encode while its done callbacks pile up. When the running
 * write ends, finished() (from the watcher's signal, or called by wait()) takes its result, starts
 * the waiting job, then calls the ended job's callbacks. Each object lists itself per thread so
 * waitForAll() can reach it.
 */
#include "platform/files/SerialWrites.h"

#include "platform/files/DataFile.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {
QFuture<SerialWrites::Result> launch(const QString &path, const SerialWrites::Encode &encode)
{
    // Path and encode are captured by value, so the worker never reads this object; encode itself
    // runs on the worker.
    return QtConcurrent::run([path, encode] {
        SerialWrites::Result out;
        out.ok = DataFile::writeAtomically(path, encode(), false, &out.error);
        return out;
    });
}

// Every SerialWrites of the main thread (where the stores live).
thread_local QList<SerialWrites *> tAll;
} // namespace

SerialWrites::SerialWrites(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &SerialWrites::finished);
    tAll.append(this);
}

SerialWrites::~SerialWrites()
{
    tAll.removeOne(this);
    // The writes asked for still reach the disk; nobody is left to tell.
    m_watcher.disconnect(this);
    // Runs the remaining writes here, one after another, blocking until the last has ended; their
    // callbacks are never called.
    for (;;) {
        m_running.waitForFinished();
        if (!m_waiting)
            break;
        m_running = launch(m_path, std::exchange(m_waiting, std::nullopt)->encode);
    }
}

void SerialWrites::write(Encode encode, Done done)
{
    if (!m_running.isValid()) {
        start({std::move(encode), done ? QList<Done>{std::move(done)} : QList<Done>{}});
        return;
    }
    // Example: A runs; B then C arrive, so C's encode waits with both B's and C's callbacks, and
    // B's content is never written.
    if (!m_waiting)
        m_waiting = Job{};
    m_waiting->encode = std::move(encode);
    if (done)
        m_waiting->done << std::move(done);
}

void SerialWrites::start(Job job)
{
    m_runningDone = std::move(job.done);
    m_running = launch(m_path, job.encode);
    m_watcher.setFuture(m_running);
}

void SerialWrites::finished()
{
    // A signal of a write already taken in by wait() finds another under
    // way, or none.
    if (!m_running.isValid() || !m_running.isFinished())
        return;
    const Result result = m_running.result();
    m_running = {};
    // Taken before start(), which overwrites m_runningDone; a callback that calls write() then
    // queues behind the job just started.
    const QList<Done> done = std::exchange(m_runningDone, {});
    if (m_waiting)
        start(*std::exchange(m_waiting, std::nullopt));
    for (const Done &d : done)
        d(result);
}

void SerialWrites::wait()
{
    while (m_running.isValid()) {
        m_running.waitForFinished();
        finished();
    }
}

void SerialWrites::afterWrites(const std::function<void()> &then)
{
    if (m_waiting)
        m_waiting->done << [then](const Result &) { then(); };
    else if (m_running.isValid())
        m_runningDone << [then](const Result &) { then(); };
    else
        then();
}

void SerialWrites::waitForAll()
{
    // A copy, since a callback run by wait() may destroy other objects; contains() skips those.
    for (SerialWrites *writes : QList<SerialWrites *>(tAll))
        if (tAll.contains(writes))
            writes->wait();
}
