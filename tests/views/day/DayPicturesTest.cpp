// Still pictures of the day page with events, plans and deeds, and of its
// sheets, in Japanese and English, light and dark, at text scale 1.0 and
// 1.6, narrow and wide, written to <build>/snapshots/day for looking at.
#include "DayFixture.h"

#include "stores/DayNoteStore.h"
#include "views/day/DeedEditor.h"
#include "views/day/PlacePicker.h"
#include "views/day/PlanEditor.h"
#include "views/ink/StillPicture.h"
#include "views/ink/ThemeBinding.h"

namespace {

// The build-directory macro is a string literal joined to the path, so the pictures land under the
// build tree.
const QString kFolder = QStringLiteral(QUILLMERE_BUILD_DIR "/snapshots/day");

struct DayPicturesTest : DayFixture
{
    // Adds two timed events and one all-day event before building the model. Then, on the same
    // day, it places a timed plan, a task with no start given, two deeds and a morning intention.
    void fill()
    {
        const QDate d(2025, 3, 5);
        addEvent(QStringLiteral("歯医者"), QDateTime(d, QTime(9, 10)), 40);
        addEvent(QStringLiteral("打ち合わせ"), QDateTime(d, QTime(11, 30)), 60);
        CalendarEvent allDay;
        // This is the plan calendar identifier set in DayFixture::SetUp.
        allDay.calendarId = QStringLiteral("rounds");
        allDay.title = QStringLiteral("母の誕生日");
        allDay.allDay = true;
        allDay.start = QDateTime(d, QTime(0, 0));
        allDay.end = QDateTime(d.addDays(1), QTime(0, 0));
        // The all-day event spans from midnight to the next midnight.
        rig->calendars.addEvent(allDay);
        const QDateTime day(d, QTime(12, 0));
        model = &rig->build();
        const LocalTask letters = *rig->local.add(QStringLiteral("手紙を書く"));
        const LocalTask shelf = *rig->local.add(QStringLiteral("本棚を整える"));
        DayPlan plan;
        plan.taskID = letters.id;
        plan.title = letters.title;
        plan.startMinutes = 15 * 60;
        plan.minutes = 45;
        // 15 * 60 = 900, so the letters plan runs 15:00 to 15:45.
        rig->plans().placePlan(plan, day);
        rig->plans().placeOnDay(shelf, day);
        // 7 * 60 + 30 = 450, so the walk runs 7:30 to 8:00. The next deed runs 13:00 to 13:25.
        rig->plans().writeDeed(QStringLiteral("散歩"), 7 * 60 + 30, 30, day);
        rig->plans().writeDeed(QStringLiteral("坐る"), 13 * 60, 25, day);
        rig->days.setIntention(QStringLiteral("ひとつずつ、丁寧に"), day);
    }
};

TEST_F(DayPicturesTest, Pictures)
{
    fill();
    using A = Kiv::Appearance;
    // Two appearances, two scales and two languages make eight settings. Each setting gets two day
    // pictures, and at width 440 one plan editor and one place picker picture, for 32 files in
    // all.
    for (A appearance : {A::light, A::dark})
        for (double scale : {1.0, 1.6})
            for (bool japanese : {true, false}) {
                const StillPicture::Setting setting{appearance, scale, japanese, 1.0};
                // Applied lives across the width loop, so each setting covers every picture drawn
                // for it.
                StillPicture::Applied applied(setting);
                for (int width : {440, 600}) {
                    ViewContext context;
                    context.snapshot = true;
                    DayView still(model->dayPage(), model->sweep(), model->sanshin(), context);
                    ThemeBinding::applyTo(&still);
                    still.resize(width, 800);
                    still.show();
                    settle();
                    // The second resize uses the height the laid-out view asks for, so the picture
                    // holds every hour rather than the first 800 pixels.
                    still.resize(width, still.sizeHint().height());
                    settle();
                    // Checks that the 23 o'clock row, the last one, ends at a non-negative
                    // position.
                    EXPECT_GE(still.line()->row(23)->geometry().bottom(), 0);
                    const QImage image = StillPicture::grab(&still, 1.0);
                    EXPECT_TRUE(
                        StillPicture::save(image, kFolder, QStringLiteral("day-%1-%2").arg(width).arg(setting.tag())));
                    if (width == 440) {
                        // Opens the first stored plan of the filled day in the editor.
                        const DayPlan plan = rig->days.note(QDateTime(QDate(2025, 3, 5), QTime(12, 0))).plans[0];
                        // The editor gets callbacks that do nothing, since only its look is
                        // captured.
                        PlanEditor editor(
                            plan, 1440, 860, [](int, int) {}, [] {}, &still);
                        ThemeBinding::applyTo(&editor);
                        editor.show();
                        settle();
                        EXPECT_TRUE(StillPicture::save(StillPicture::grab(&editor, 1.0), kFolder,
                                                       QStringLiteral("planEditor-%1").arg(setting.tag())));
                        // The picker's callback also does nothing, since only its look is
                        // captured.
                        PlacePicker picker(
                            model->dayPage(), true, {16 * 60, 120}, false, 860,
                            [](const std::optional<LocalTask> &, bool, int, int, bool) {}, &still);
                        ThemeBinding::applyTo(&picker);
                        picker.show();
                        settle();
                        EXPECT_TRUE(StillPicture::save(StillPicture::grab(&picker, 1.0), kFolder,
                                                       QStringLiteral("placePicker-%1").arg(setting.tag())));
                    }
                }
            }
}

} // namespace
