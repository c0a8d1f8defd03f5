// A heavy user's start (their history, tasks and day notes read into the
// stores, and what an earlier run kept aside taken back) with a kept copy of
// the history that holds one round more than the data folder, beside the
// same start without a copy. The start ends where the model's start ends,
// before the first window; the merged history is still being written then,
// on a worker, and that write (and putting the copy back for the next
// start) is out of the clock. The whole start, to the first window, with
// and without such a copy: scripts/measure-startup over a home that
// build/tools/heavy_data/heavy_data writes with and without --kept-copy.
#include "HeavyUser.h"
#include "model/KeptCopies.h"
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

// What the start holds once the window may show: the stores, with the
// merged history still being written on a worker.
struct Started
{
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<LocalTaskStore> tasks;
    std::unique_ptr<DayNoteStore> days;
    std::unique_ptr<UnsavedChanges> unsaved;
};

// As the model starts: the kept copies read ahead while the stores read
// the data folder, then taken back.
Started start(const Home &h)
{
    Started s;
    auto ahead = KeptCopies::readAhead(h.unsaved(), {h.data()}, UnsavedChanges::kLargestCopy);
    s.sessions = std::make_unique<SessionStore>(h.data());
    s.tasks = std::make_unique<LocalTaskStore>(h.data());
    s.days = std::make_unique<DayNoteStore>(h.data());
    s.unsaved =
        std::make_unique<UnsavedChanges>(*s.sessions, *s.tasks, s.days.get(), QList<Preferences *>(), h.unsaved());
    s.unsaved->useCopiesReadAhead(ahead);
    const UnsavedChanges::TakenBack taken = s.unsaved->takeBack();
    benchmark::DoNotOptimize(taken);
    return s;
}

// Lets the writes on workers end (their copies go then), out of the clock.
void finish(benchmark::State &state, Started started, const QString &copyPath)
{
    state.PauseTiming();
    QDeadlineTimer deadline(30000);
    while (QFile::exists(copyPath) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (QFile::exists(copyPath))
        state.SkipWithError("the copy was not taken back");
    started = {};
    state.ResumeTiming();
}

void BM_StartWithoutCopy(benchmark::State &state)
{
    const Home &h = home();
    const QString copyPath = QDir(h.unsaved()).filePath(SessionStore::fileName);
    for (auto _ : state)
        finish(state, start(h), copyPath);
}

void BM_StartWithCopy(benchmark::State &state)
{
    const Home &h = home();
    const QString historyPath = QDir(h.data()).filePath(SessionStore::fileName);
    const QString copyPath = QDir(h.unsaved()).filePath(SessionStore::fileName);
    for (auto _ : state) {
        state.PauseTiming();
        // The data folder as it was before the run that kept the copy.
        if (!DataFile::writeAtomically(historyPath, h.history) || !DataFile::writeAtomically(copyPath, h.copy))
            state.SkipWithError("cannot put the files back");
        state.ResumeTiming();
        finish(state, start(h), copyPath);
    }
    DataFile::writeAtomically(historyPath, h.history);
}

} // namespace

BENCHMARK(BM_StartWithoutCopy)->Name("Start/without-copy")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartWithCopy)->Name("Start/with-copy-40001")->Unit(benchmark::kMillisecond)->UseRealTime();

#include "QtBenchmarkMain.h"
