// Every sheet of the main window stands inside it: hung from its top,
// within its width and height, following it when it is resized, at the
// usual text and at a large one.
#include "ShownApp.h"
#include "app/FooterBar.h"
#include "app/PaperWindow.h"
#include "app/QuillmereApp.h"
#include "app/RootView.h"
#include "app/RootWorkspace.h"
#include "core/AppSettings.h"
#include "model/ModelRig.h"
#include "platform/fakes/FakeDesktop.h"
#include "views/ViewTest.h"
#include "views/day/DayView.h"
#include "views/ink/SheetDialog.h"
#include "views/ink/SheetFit.h"
#include "views/timer/ModeSelectionView.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using namespace ModelRigs;

// Fixture over ShownApp whose helpers all settle after acting, so each check sees the window after
// its pending layout and events have run.
struct SheetsInWindowTest : ShownApp
{
    // Seeds a local task and a finished round before the app opens; the untimed thirty-minute plan
    // is placed only afterwards, through the rig's plans, and settled so the day view can show it.
    void open()
    {
        rig->local.add(QStringLiteral("Mend the gate"));
        rig->store.append(finishedRound(QStringLiteral("Letters"), at(5, 8)));
        ShownApp::open();
        DayPlan plan;
        plan.title = QStringLiteral("Water the moss");
        plan.minutes = 30;
        plan.timed = false;
        rig->plans().placePlan(plan, at(5, 9));
        settle();
    }
    void show(RootTab tab)
    {
        rig->model->setTab(tab);
        settle();
    }
    // Finds the widget by object name anywhere under the main window and clicks its centre; a
    // failed ASSERT here only returns from this helper, so the calling lambda still goes on and
    // returns whatever sheet it finds.
    void click(const char *name)
    {
        QWidget *w = main()->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    // qobject_cast yields null when the day view has no open sheet or it is not a QDialog, and
    // expectInside then fails on that null.
    QDialog *daySheet() const { return qobject_cast<QDialog *>(main()->findChild<DayView *>()->openSheet()); }
    // Inside the window: on its top edge, an inset from its sides, above
    // its bottom.
    void expectInside(QDialog *sheet) const
    {
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->window(), main());
        EXPECT_TRUE(sheet->isVisible());
        // The frame is measured in the main window's coordinates; QRect::right() and bottom() are
        // left + width - 1 and top + height - 1, hence the - 1 in the bounds below.
        const QRect frame(sheet->mapTo(main(), QPoint(0, 0)), sheet->size());
        EXPECT_EQ(frame.top(), 0);
        EXPECT_GE(frame.left(), SheetFit::kInset);
        EXPECT_LE(frame.right(), main()->width() - 1 - SheetFit::kInset);
        EXPECT_LE(frame.bottom(), main()->height() - 1 - SheetFit::kInset);
        // QRect::center() rounds down, so one pixel of slack covers an odd width difference: a
        // 340-wide window centres at 169, and a 101-wide sheet at left 119 also centres at 169.
        EXPECT_LE(std::abs(frame.center().x() - main()->rect().center().x()), 1) << "centred across";
    }
};

TEST_F(SheetsInWindowTest, EverySheetStandsInsideTheMainWindow)
{
    struct Sheet
    {
        const char *what;
        std::function<QDialog *()> open;
    };
    const Sheet sheets[] = {
        {"how-to",
         [&] {
             click("footer.howTo");
             return static_cast<QDialog *>(app->rootView()->workspace()->footer()->howToSheet());
         }},
        {"rounds picker",
         [&] {
             show(RootTab::pomodoro);
             click("timer.mode.rounds");
             return main()->findChild<ModeSelectionView *>()->roundsSheet();
         }},
        {"place here",
         [&] {
             show(RootTab::day);
             click("day.opening");
             return daySheet();
         }},
        {"a plan's time",
         [&] {
             show(RootTab::day);
             click("day.untimedPlan.setTime");
             return daySheet();
         }},
        {"a round's sheet",
         [&] {
             show(RootTab::day);
             click("day.deed");
             return daySheet();
         }},
    };
    // Each scale gets a freshly opened app, so the sheets are laid out from the start at that text
    // size.
    for (const double scale : {1.0, 1.5}) {
        Kiv::setScale(scale);
        open();
        for (const Sheet &s : sheets) {
            SCOPED_TRACE(std::string(s.what) + " at " + std::to_string(scale));
            // Restored before every sheet, since the previous sheet left the window at 340 by 520.
            main()->resize(RootView::kIdealSize);
            settle();
            // QPointer goes null if the sheet is deleted, so the check after reject holds whether
            // the sheet was hidden or destroyed.
            const QPointer<QDialog> sheet = s.open();
            ASSERT_TRUE(sheet);
            settle();
            expectInside(sheet);
            // The window narrowed and made shorter: the sheet follows.
            main()->resize(340, 520);
            settle();
            expectInside(sheet);
            sheet->reject();
            settle();
            EXPECT_TRUE(!sheet || !sheet->isVisible());
        }
        // A fresh program for the next size (one rig at a time).
        app.reset();
        rig.reset();
        rig = std::make_unique<Rig>();
    }
}

} // namespace
