// A calendar file of about 50 MB (over a hundred thousand events with notes,
// a tenth of them repeating weekly in a zone the file defines), or of 3 MB
// (within what one file may hold), dropped into a calendar folder of four
// ordinary events while the day page is open; then the day page opened
// again six times, as a user going back and forth between pages. Each
// opening makes the page anew, as the main window does.
//
// Reported:
// - "stall ms": the longest the main thread answered nothing from the drop
//   until the page had read the folder again (a 1 ms timer ticks on the
//   main event loop: the largest gap between two ticks; target at most 100);
// - "above MB": the resident memory after the openings, above the same
//   program after the same openings of the folder without the file (target
//   for the 50 MB file: at most 50);
// - "growth MB": how much the memory grew from the first of the openings
//   with the file to the last (steady: about none);
// - "ordinary": the folder's own four events the page shows at the end;
//   "events": all it shows;
// - "listed": 1 when the file is named among the items that cannot be read.
#include "ResidentMemory.h"
#include "model/ModelRig.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/files/DataFile.h"
#include "support/HugeCalendar.h"
#include "views/day/DayView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

QByteArray ordinaryEvent(const QByteArray &uid, const QDate &day, int hour)
{
    const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray h = QByteArray::number(hour).rightJustified(2, '0');
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
           + "\r\nDTSTAMP:20250101T000000Z\r\nDTSTART:" + date + 'T' + h + "0000\r\nDTEND:" + date + 'T' + h
           + "4500\r\nSUMMARY:Ordinary " + uid + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Runs the main event loop, moving the fake clock along with real time,
// until `done` holds (checked every tick) or `limitMs` have passed. Returns
// the longest gap between two ticks of a 1 ms timer, in ms.
double runUntil(ModelRigs::Rig &rig, const std::function<bool()> &done, qint64 limitMs)
{
    QElapsedTimer clock;
    qint64 last = 0, largest = 0, moved = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        largest = std::max(largest, now - last);
        last = now;
        // The program's timers (the quiet time before a change is reported)
        // run on the fake clock: it follows real time here.
        const qint64 ms = now / 1000000;
        if (ms > moved) {
            const qint64 step = ms - moved;
            moved = ms;
            rig.clock.advance(step);
        }
        if (done() || ms > limitMs)
            loop.quit();
    });
    clock.start();
    tick.start(1);
    loop.exec();
    return double(largest) / 1e6;
}

void HugeFileDroppedIntoAFolder(benchmark::State &state)
{
    const qsizetype bytes = qsizetype(state.range(0)) * 1024 * 1024;
    ModelRigs::Rig rig;
    const QDate today = rig.clock.now().date();
    const QString account = rig.dirs.root() + QStringLiteral("/accounts/home");
    const QString office = account + QStringLiteral("/office");
    QDir().mkpath(office);
    for (int i = 0; i < 4; ++i) {
        const QByteArray uid = "ordinary-" + QByteArray::number(i);
        if (!DataFile::writeAtomically(office + QLatin1Char('/') + QString::fromLatin1(uid) + QStringLiteral(".ics"),
                                       ordinaryEvent(uid, today, 10 + 2 * i))) {
            state.SkipWithError("cannot write the calendar files");
            return;
        }
    }
    const QByteArray huge = hugeCalendar(bytes, today);
    const QString hugePath = office + QStringLiteral("/exported.ics");

    rig.prefs.setValue(IcalFolderStore::accountsKey(), QJsonArray{account});
    IcalFolderStore folders(&rig.prefs);
    rig.calendarsOverride = &folders;
    rig.readCalendarsInBackground = true; // as the program does
    AppModel &model = rig.build();
    ViewContext context;

    std::unique_ptr<DayView> view;
    auto ordinary = [&] {
        const QList<DayEvent> &events = view->events();
        return std::count_if(events.begin(), events.end(),
                             [](const DayEvent &e) { return e.id.startsWith(QLatin1String("ordinary-")); });
    };
    auto open = [&] {
        view.reset();
        view = std::make_unique<DayView>(model.dayPage(), model.sweep(), model.sanshin(), context);
        view->resize(380, 740);
        view->show();
        runUntil(
            rig, [&] { return ordinary() == 4; }, 20000);
        runUntil(
            rig, [] { return false; }, 200); // what the reading left behind settles
    };
    constexpr int kOpenings = 6;
    for (int i = 0; i < kOpenings; ++i)
        open();
    const double without = residentMb();

    double stall = 0, above = 0, growth = 0;
    qsizetype shown = 0, own = 0;
    bool listed = false;
    for (auto _ : state) {
        if (!DataFile::writeAtomically(hugePath, huge)) {
            state.SkipWithError("cannot write the huge file");
            return;
        }
        auto named = [&] {
            const QList<UnreadableItem> items = rig.collaborators->calendarService().unreadableItems();
            return std::any_of(items.begin(), items.end(), [&](const UnreadableItem &u) { return u.path == hugePath; });
        };
        auto fromTheFile = [&] {
            const QList<DayEvent> &events = view->events();
            return std::any_of(events.begin(), events.end(),
                               [](const DayEvent &e) { return e.id.startsWith(QLatin1String("generated-")); });
        };
        // From the drop until the page has read the folder again and shows
        // the file's events or the file is named (or 30 s), then a second
        // more for what follows.
        stall = runUntil(
            rig, [&] { return ordinary() == 4 && (fromTheFile() || named()); }, 30000);
        stall = std::max(stall, runUntil(
                                    rig, [] { return false; }, 1000));
        double first = 0;
        for (int i = 0; i < kOpenings; ++i) {
            open();
            if (i == 0)
                first = residentMb();
        }
        const double after = residentMb();
        above = after - without;
        growth = after - first;
        shown = view->events().size();
        own = ordinary();
        listed = named();
        state.SetIterationTime(stall / 1e3);
    }
    state.counters["stall ms"] = stall;
    state.counters["above MB"] = above;
    state.counters["growth MB"] = growth;
    state.counters["ordinary"] = double(own);
    state.counters["events"] = double(shown);
    state.counters["listed"] = listed ? 1 : 0;
    state.SetLabel(std::to_string(huge.size() / 1024 / 1024) + " MB file, " + std::to_string(int(without))
                   + " MB without it");
}
BENCHMARK(HugeFileDroppedIntoAFolder)->Arg(50)->Arg(3)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

#include "QtWidgetsBenchmarkMain.h"
