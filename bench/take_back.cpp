// A heavy user's start (their history, tasks and day notes read into the
// stores, and the take-back of what an earlier run kept aside begun) with a
// kept copy of the history that holds one round more than the data folder,
// beside the same start without a copy. The start ends where the model's
// start ends, before the first window: the copy is read, merged and written
// on workers after that, out of the clock here (and so is putting the copy
// back for the next start). What that work in the background takes, from
// its beginning until the copy is gone, is timed on its own. The whole start,
// to the first window, with and without such a copy:
// bench/shell/take-back-start.
#include "HeavyUser.h"
#include "model/UnsavedChanges.h"
#include "platform/files/DataFile.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const QDate kFirstDay(2015, 1, 1);

struct Home
{
    QTemporaryDir root;
    QString data() const { return root.path() + QStringLiteral("/data"); }
    QString unsaved() const { return root.path() + QStringLiteral("/state/unsaved"); }
    QByteArray history;
    QByteArray copy;
};

// The heavy user's files, and a copy of their history with one round more
// (the round the disk refused when the last run ended).
Home &home()
{
    static Home *made = [] {
        auto *h = new Home;
        QString error;
        if (!HeavyUser::writeStores(h->data(), kFirstDay, &error))
            std::fprintf(stderr, "cannot write the heavy user's data: %s\n", qPrintable(error));
        const QString historyPath = QDir(h->data()).filePath(SessionStore::fileName);
        h->history = DataFile::read(historyPath).bytes;
        QJsonArray records = QJsonDocument::fromJson(h->history).array();
        records.append(HeavyUser::record(HeavyUser::kRecords, kFirstDay).toJson());
        h->copy = QJsonDocument(records).toJson();
        return h;
    }();
    return *made;
}

// What the start holds once the window may show (the take-back goes first
// when it is let go of).
struct Started
{
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<LocalTaskStore> tasks;
    std::unique_ptr<DayNoteStore> days;
    std::unique_ptr<UnsavedChanges> unsaved;
    void letGo()
    {
        unsaved.reset();
        days.reset();
        tasks.reset();
        sessions.reset();
    }
};

Started readStores(const Home &h)
{
    Started s;
    s.sessions = std::make_unique<SessionStore>(h.data());
    s.tasks = std::make_unique<LocalTaskStore>(h.data());
    s.days = std::make_unique<DayNoteStore>(h.data());
    s.unsaved =
        std::make_unique<UnsavedChanges>(*s.sessions, *s.tasks, s.days.get(), QList<Preferences *>(), h.unsaved());
    return s;
}

// Lets the work on workers end: the copy goes once it is taken back.
bool takenBack(const QString &copyPath)
{
    QDeadlineTimer deadline(30000);
    while (QFile::exists(copyPath) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !QFile::exists(copyPath);
}

// The data folder as it was before the run that kept the copy.
bool putBack(const Home &h)
{
    return DataFile::writeAtomically(QDir(h.data()).filePath(SessionStore::fileName), h.history)
           && DataFile::writeAtomically(QDir(h.unsaved()).filePath(SessionStore::fileName), h.copy);
}

template<bool withCopy>
void BM_Start(benchmark::State &state)
{
    const Home &h = home();
    const QString copyPath = QDir(h.unsaved()).filePath(SessionStore::fileName);
    for (auto _ : state) {
        state.PauseTiming();
        if (withCopy && !putBack(h))
            state.SkipWithError("cannot put the files back");
        state.ResumeTiming();
        // As the model starts.
        Started started = readStores(h);
        started.unsaved->takeBackInBackground();
        state.PauseTiming();
        if (!takenBack(copyPath))
            state.SkipWithError("the copy was not taken back");
        started.letGo();
        state.ResumeTiming();
    }
}

void BM_TakeBackInTheBackground(benchmark::State &state)
{
    const Home &h = home();
    const QString copyPath = QDir(h.unsaved()).filePath(SessionStore::fileName);
    for (auto _ : state) {
        state.PauseTiming();
        if (!putBack(h))
            state.SkipWithError("cannot put the files back");
        Started started = readStores(h);
        state.ResumeTiming();
        started.unsaved->takeBackInBackground();
        if (!takenBack(copyPath))
            state.SkipWithError("the copy was not taken back");
        state.PauseTiming();
        started.letGo();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Start<false>)->Name("Start/without-copy")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Start<true>)->Name("Start/with-copy-40001")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TakeBackInTheBackground)->Name("TakeBack/copy-40001")->Unit(benchmark::kMillisecond)->UseRealTime();

#include "QtBenchmarkMain.h"
