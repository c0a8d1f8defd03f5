// Laying out a busy day on the day page: 60 events, 60 plans and 60 deeds
// spread over the day. "Rows" works out the 24 hour rows (entries, openings,
// spine marks); "Timeline" has the timeline show a new day of the page's
// model and lets its layout place everything, as a reload does. Target:
// 20 ms. The days are written into a headless model first; moving the
// page to one is not timed.
#include "model/DayPageModel.h"
#include "model/ModelRig.h"
#include "views/day/DayLineRules.h"
#include "views/day/DayTimeline.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <benchmark/benchmark.h>

namespace {

struct BusyDay
{
    QList<DayEvent> events;
    QList<DayPlan> plans;
    QList<DayDeed> deeds;
};

BusyDay busyDay(int shift)
{
    BusyDay d;
    for (int i = 0; i < 60; ++i) {
        DayEvent e;
        e.id = QStringLiteral("e%1").arg(i);
        e.title = QStringLiteral("Event %1").arg(i);
        e.startMinutes = (i * 23 + shift) % 1400;
        e.minutes = 10 + i % 50;
        e.calendarName = QStringLiteral("Work");
        d.events << e;
        DayPlan p;
        p.title = QStringLiteral("Plan %1").arg(i);
        p.startMinutes = (i * 19 + 7 + shift) % 1400;
        p.minutes = 15 + i % 40;
        p.timed = i % 6 != 0;
        d.plans << p;
        DayDeed deed{
            QUuid::createUuid(), QStringLiteral("Deed %1").arg(i), (i * 17 + 3 + shift) % 1400, 25, true, i % 5 == 0,
            i % 5 != 0};
        d.deeds << deed;
    }
    return d;
}

void Rows(benchmark::State &state)
{
    const BusyDay d = busyDay(0);
    QList<DayPlan> timed;
    for (const DayPlan &p : d.plans)
        if (p.timed)
            timed << p;
    for (auto _ : state)
        benchmark::DoNotOptimize(DayLineRules::rows(d.events, timed, d.deeds, {}, true, 860));
}
BENCHMARK(Rows)->Unit(benchmark::kMillisecond);

// Four busy days (shifted apart, so that each differs from the one before)
// written into a headless model: the events into its calendar, the plans
// into the day notes, the deeds as rounds of the history.
struct BusyModel
{
    static constexpr int kDays = 4;
    ModelRigs::Rig rig;
    DayPageModel *page = nullptr;
    QList<QDate> days;

    BusyModel()
    {
        for (int k = 0; k < kDays; ++k) {
            const QDate date = QDate(2025, 3, 5).addDays(k);
            days << date;
            const QDateTime midnight(date, QTime(0, 0));
            const BusyDay d = busyDay(k * 7);
            for (const DayEvent &e : d.events) {
                CalendarEvent event;
                event.calendarId = QStringLiteral("rounds");
                event.title = e.title;
                event.start = midnight.addSecs(qint64(e.startMinutes) * 60);
                event.end = event.start.addSecs(qint64(e.minutes) * 60);
                rig.calendars.addEvent(event);
            }
            for (DayPlan plan : d.plans) {
                plan.id = QUuid::createUuid();
                rig.days.addPlan(plan, QDateTime(date, QTime(12, 0)));
            }
            for (const DayDeed &deed : d.deeds) {
                SessionRecord round;
                round.id = deed.id;
                round.phase = Phase::focus;
                round.title = deed.title;
                round.start = midnight.addSecs(qint64(deed.startMinutes) * 60);
                round.end = round.start.addSecs(qint64(deed.minutes) * 60);
                round.completed = true;
                rig.store.append(round);
            }
        }
        page = &rig.build().dayPage();
    }
    // Whether the page reads a whole busy day back.
    bool readsBack()
    {
        page->setDay(days.first());
        const DayPageModel::Line line = page->line();
        return line.events.size() == 60 && line.plans.size() == 60 && line.deeds.size() == 60;
    }
};

void Timeline(benchmark::State &state)
{
    const bool wide = state.range(0) != 0;
    BusyModel busy;
    if (!busy.readsBack()) {
        state.SkipWithError("the busy day was not read back");
        return;
    }
    // In a scroll area, as on the page: the timeline takes the height it needs.
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    auto *line = new DayTimeline(*busy.page, false);
    scroll.setWidget(line);
    DayLineActions actions;
    scroll.resize(wide ? 640 : 440, 800);
    scroll.show();
    QCoreApplication::processEvents();
    int shift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        busy.page->setDay(busy.days[shift++ % BusyModel::kDays]);
        state.ResumeTiming();
        line->refresh(&actions);
        QCoreApplication::sendPostedEvents(); // the layout requests: every row placed
    }
}
BENCHMARK(Timeline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Showing the day only (the widgets built, not yet laid out).
void TimelineBuild(benchmark::State &state)
{
    BusyModel busy;
    if (!busy.readsBack()) {
        state.SkipWithError("the busy day was not read back");
        return;
    }
    DayTimeline line(*busy.page, false);
    DayLineActions actions;
    line.resize(440, 3000);
    line.show();
    int shift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        busy.page->setDay(busy.days[shift++ % BusyModel::kDays]);
        state.ResumeTiming();
        line.refresh(&actions);
    }
}
BENCHMARK(TimelineBuild)->Unit(benchmark::kMillisecond);

} // namespace

#include "QtWidgetsBenchmarkMain.h"
