// The pages outside the running screen in the main window, at every text
// size the settings offer and in every window the program allows: the
// main window's own size, the largest a 1280×800 laptop at a scale of 1.25
// leaves it (616 high), one on 1366×768 with a panel (700), and its least
// (340×520). The sweep keeps each page's main buttons and Cancel in view;
// the day page's sheets open as sheets of the main window.
#include "app/ShownApp.h"
#include "model/AppModel.h"
#include "model/SweepModel.h"
#include "views/day/DaySheet.h"
#include "views/ink/InkButton.h"

#include <QAbstractScrollArea>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace {

const double kScales[] = {1.0, 1.15, 1.3, 1.5, 1.6};
const QSize kWindows[] = {{380, 740}, {380, 616}, {380, 700}, {340, 520}};

struct PagesInView : ShownApp
{
    void openAt(double scale, QSize window)
    {
        Kiv::setScale(scale);
        rig->settings.setTextScale(scale);
        open();
        main()->resize(window);
        settle();
    }

    // Where a control would be cut: outside the window, or outside the
    // visible part of a scroll area around it. Empty when it is whole.
    QString cut(const char *name) const
    {
        auto *widget = find(name);
        if (!widget || !widget->isVisibleTo(main()))
            return QStringLiteral("%1 not shown").arg(QString::fromLatin1(name));
        const QRect inWindow(widget->mapTo(main(), QPoint(0, 0)), widget->size());
        if (!main()->rect().contains(inWindow))
            return QStringLiteral("%1 outside the window").arg(QString::fromLatin1(name));
        for (QWidget *up = widget->parentWidget(); up && up != main(); up = up->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
                const QRect view(area->viewport()->mapTo(main(), QPoint(0, 0)), area->viewport()->size());
                if (!view.contains(inWindow))
                    return QStringLiteral("%1 below the fold").arg(QString::fromLatin1(name));
            }
        return {};
    }
};

// Walked from the opening to the guide over two quiet tasks, each page of
// the sweep shows its main buttons and Cancel whole, never under the fold
// of the page (where the window is too short for the page, the page
// scrolls above them).
TEST_F(PagesInView, TheSweepKeepsItsButtonsInViewOnEveryPage)
{
    const struct
    {
        const char *page;
        std::vector<const char *> buttons;
        const char *next; // pressed to go on
    } walk[] = {
        {"opening", {"sweep.begin"}, "sweep.begin"},
        {"looking", {"sweep.lookbackNext"}, "sweep.lookbackNext"},
        {"asking", {"sweep.keep", "sweep.setDown"}, "sweep.keep"},
        {"asking", {"sweep.keep", "sweep.setDown"}, "sweep.keep"},
        {"tidying", {"sweep.tidying.next", "sweep.tidying.another"}, "sweep.tidying.next"},
        {"resting", {"sweep.resting.next", "sweep.resting.another"}, "sweep.resting.next"},
        {"standing", {"sweep.ok", "sweep.guide"}, nullptr},
    };
    QStringList faults;
    for (bool japanese : {true, false})
        for (const double scale : kScales)
            for (const QSize window : kWindows) {
                Lang::setForTesting(japanese);
                // (One rig at a time: a rig going puts the clock back.)
                rig.reset();
                rig = std::make_unique<ModelRigs::Rig>(ModelRigs::at(5, 9));
                rig->local.add(QStringLiteral("Draft the spring letter to the allotment society"));
                rig->local.add(QStringLiteral("Sort the photographs of the summer"));
                rig->clock.setNow(ModelRigs::at(19, 9));
                openAt(scale, window);
                rig->model->setTab(RootTab::tasks);
                rig->model->sweep().begin();
                settle();
                const QString where = QStringLiteral("%1 %2 %3x%4 ")
                                          .arg(japanese ? QStringLiteral("ja") : QStringLiteral("en"))
                                          .arg(scale)
                                          .arg(main()->width())
                                          .arg(main()->height());
                for (const auto &step : walk) {
                    const QString at = where + QString::fromLatin1(step.page) + QStringLiteral(": ");
                    for (const char *name : step.buttons)
                        if (const QString fault = cut(name); !fault.isEmpty())
                            faults << at + fault;
                    if (const QString fault = cut("sweep.stop"); !fault.isEmpty())
                        faults << at + fault;
                    if (!step.next)
                        break;
                    auto *next = find<QAbstractButton>(step.next);
                    if (!next || !next->isVisibleTo(main())) {
                        faults << at + QStringLiteral("cannot go on");
                        break;
                    }
                    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
                    settle();
                }
                app.reset();
            }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The day page's sheets at every text size: drawn inside the main window,
// never a window of their own (no desktop can place them elsewhere or give
// them buttons to minimise and maximise), hung from the top of the window,
// centred on it and within its width, over the page shaded behind.
TEST_F(PagesInView, TheDaysSheetsOpenInsideTheMainWindow)
{
    for (const double scale : kScales) {
        SCOPED_TRACE(scale);
        openAt(scale, RootView::kIdealSize);
        rig->model->setTab(RootTab::day);
        settle();
        // A free stretch of the timeline opens the place picker.
        auto *row = find("hour-14");
        ASSERT_NE(row, nullptr);
        InkButton *opening = nullptr;
        for (InkButton *b : row->findChildren<InkButton *>())
            if (b->objectName().startsWith(QStringLiteral("day.opening")) && b->isVisibleTo(main()) && !opening)
                opening = b;
        ASSERT_NE(opening, nullptr);
        QTest::mouseClick(opening, Qt::LeftButton, {}, opening->rect().center());
        settle();
        auto *sheet = main()->findChild<DaySheet *>(QStringLiteral("day.placePicker"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isVisible());
        EXPECT_FALSE(sheet->isWindow());
        EXPECT_EQ(sheet->window(), main());
        const QRect frame(sheet->mapTo(main(), QPoint(0, 0)), sheet->size());
        EXPECT_EQ(frame.top(), 0);
        EXPECT_LE(std::abs(frame.center().x() - main()->rect().center().x()), 1)
            << frame.center().x() << " over " << main()->rect().center().x();
        EXPECT_TRUE(main()->rect().contains(frame));
        auto *shade = main()->findChild<QWidget *>(QStringLiteral("sheet.shade"));
        ASSERT_NE(shade, nullptr);
        EXPECT_TRUE(shade->isVisible());
        EXPECT_EQ(shade->geometry(), main()->rect());
        sheet->reject();
        app.reset();
        rig.reset();
        rig = std::make_unique<ModelRigs::Rig>();
    }
}

} // namespace
