// How long the main thread is held by one save of a history that holds much
// that did not read: 200,000 unread rounds beside 1,000 good ones, and one
// unread round with a 150 MB title. A round is appended (which saves) while
// a 1 ms timer ticks on the main event loop, until the write has reached the
// disk; the reported time is the largest gap between two ticks, averaged
// over the runs; worst_ms is the largest gap of all runs, save_ms the time
// until the file was written.
#include "QtBenchmarkMain.h"
#include "stores/SessionStore.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

QByteArray goodRound(int n)
{
    return QStringLiteral(
               R"({"completed": true, "end": "2025-03-04T09:25:00.000Z", "id": "00000000-0000-4000-9000-%1",)"
               R"( "phase": "focus", "start": "2025-03-04T09:00:00.000Z", "title": "round %2"})")
        .arg(n, 12, 10, QLatin1Char('0'))
        .arg(n)
        .toUtf8();
}

// A history file: good rounds, then unread ones (a number for a time).
QByteArray history(int good, int unread, qsizetype titleBytes)
{
    QByteArray out("[\n");
    for (int n = 0; n < good; ++n)
        out += "    " + goodRound(n) + ",\n";
    const QByteArray title = titleBytes > 0 ? QByteArray(titleBytes, 'x') : QByteArray("odd");
    for (int n = 0; n < unread; ++n)
        out += R"(    {"completed": true, "end": 1741080300, "id": "00000000-0000-4000-8000-)"
               + QByteArray::number(n).rightJustified(12, '0')
               + R"(", "phase": "focus", "start": 1741078800, "title": ")" + title + "\"}"
               + (n + 1 < unread ? ",\n" : "\n");
    out += "]\n";
    return out;
}

void BM_LongestStallOfASave(benchmark::State &state, int unread, qsizetype titleBytes)
{
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(SessionStore::fileName));
        file.open(QIODevice::WriteOnly);
        file.write(history(1000, unread, titleBytes));
    }
    SessionStore store(dir.path());
    double worst = 0, saveMs = 0;
    int n = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer sinceTick, whole;
        double longest = 0;
        bool asked = false;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
            if (asked && !store.isWriting())
                loop.quit();
        });
        QTimer::singleShot(5, &loop, [&] {
            SessionRecord r = store.allRecords().first();
            r.id = QUuid::createUuid();
            whole.start();
            sinceTick.restart();
            store.append(r);
            asked = true;
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        sinceTick.start();
        tick.start(1);
        loop.exec();
        saveMs += double(whole.nsecsElapsed()) / 1e6;
        worst = std::max(worst, longest);
        state.SetIterationTime(longest / 1000.0);
        ++n;
    }
    state.counters["worst_ms"] = worst;
    state.counters["save_ms"] = saveMs / std::max(n, 1);
}

BENCHMARK_CAPTURE(BM_LongestStallOfASave, unread_200000, 200000, 0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongestStallOfASave, title_150MB, 1, qsizetype(150) * 1024 * 1024)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
