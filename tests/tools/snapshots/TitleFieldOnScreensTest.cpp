// The round's title field where it stands, on the running screen (in a
// sitting and in a walk) and on the mode selection, at every text size the
// settings offer, in the main window's ideal size, a shorter one and its
// least, in Japanese and English: its prompt is drawn whole, never cut
// with an ellipsis, every line of it inside the field and clear of the
// link dot and the list button; and the field keeps its height, and the
// screen its layout, when a title is typed and cleared again.
#include "snapshots/ScreenStage.h"
#include "tools/snapshots/ScreenParams.h"
#include "snapshots/Screens.h"
#include "snapshots/SnapshotRig.h"
#include "support/DrawnText.h"
#include "views/ink/StillPicture.h"

#include "app/RootView.h"
#include "core/L.h"
#include "views/ink/InkButton.h"
#include "views/ink/PlainLineEdit.h"
#include "views/settings/AppearanceChoices.h"
#include "views/timer/TaskTitleField.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *screen;
    const char *prompt; // its key
    // Widgets whose place in the window must not move as a title comes and goes.
    std::vector<const char *> below;
};

const Case kCases[] = {
    {"root-running-incense", "いま、何に向かうか", {"timer.primaryButton", "timer.rhythm"}},
    {"root-running-walk", "いま、何に向かうか", {"timer.primaryButton", "timer.encoreButton"}},
    {"root-timer", "たとえば、原稿を書く", {"timer.modeSelection.howHeading"}},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.screen;
}

const QSize kSizes[] = {RootView::kIdealSize, QSize(380, 640), RootView::kMinimumSize};

void settle()
{
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

// Where the prompt is drawn wrong, one line each.
QStringList promptFaults(TaskTitleField *field, const QString &prompt)
{
    QStringList faults;
    QString drawn;
    const QRect room = field->rect();
    const QRect list = field->listButton()->geometry();
    for (const DrawnText::Run &run : DrawnText::of(field)) {
        if (run.colour.alpha() == 0)
            continue; // drawn in no colour: nothing shows
        drawn += run.text;
        const QRect box = run.box.toAlignedRect().adjusted(1, 1, -1, -1);
        if (run.text.contains(QChar(0x2026)))
            faults << QStringLiteral("cut: '%1'").arg(run.text);
        if (!room.contains(box) || box.intersects(list) || box.left() < 18)
            faults << QStringLiteral("'%1' at %2,%3 %4×%5 outside its room %6×%7 (list button from x %8)")
                          .arg(run.text)
                          .arg(box.x())
                          .arg(box.y())
                          .arg(box.width())
                          .arg(box.height())
                          .arg(room.width())
                          .arg(room.height())
                          .arg(list.x());
    }
    if (withoutBlanks(drawn) != withoutBlanks(prompt))
        faults << QStringLiteral("drawn '%1', not the prompt '%2'").arg(drawn, prompt);
    return faults;
}

QString placesOf(QWidget *window, const Case &c, TaskTitleField *field)
{
    QStringList places;
    auto place = [&](const QWidget *w) {
        places << QStringLiteral("%1 %2,%3 %4×%5")
                      .arg(w->objectName())
                      .arg(w->mapTo(window, QPoint()).x())
                      .arg(w->mapTo(window, QPoint()).y())
                      .arg(w->width())
                      .arg(w->height());
    };
    place(field);
    for (const char *name : c.below)
        if (QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name)); w && w->isVisibleTo(window))
            place(w);
    return places.join(QStringLiteral("; "));
}

struct TitleFieldOnScreens : ::testing::TestWithParam<Case>
{
};

TEST_P(TitleFieldOnScreens, ThePromptReadsWholeAndTheHeightStandsStill)
{
    const Case &c = GetParam();
    const Screen *screen = ScreenParams::named(c.screen);
    ASSERT_NE(screen, nullptr);
    SnapshotRig rig;
    QStringList failures;
    ScreenParams::atEveryTextSize(*screen, rig, kSizes, [&](const ScreenStage &stage, double, const QString &at) {
        const QString prompt = L(QString::fromUtf8(c.prompt));
        const QSize window = stage.widget()->size();
        const QString where = at + QStringLiteral(": ");
        QWidget *shown = stage.widget();
        auto *field = shown->findChild<TaskTitleField *>(QStringLiteral("timer.titleField"));
        if (!field) {
            failures << where + QStringLiteral("no title field");
            return;
        }
        // A short window at a large text may give the field up
        // (the running screen's last resort), never the largest.
        if (!field->isVisibleTo(shown)) {
            if (window == RootView::kIdealSize)
                failures << where + QStringLiteral("the field is not shown");
            return;
        }
        for (const QString &fault : promptFaults(field, prompt))
            failures << where + fault;
        const QRect inWindow(field->mapTo(shown, QPoint()), field->size());
        if (!shown->rect().contains(inWindow))
            failures << where + QStringLiteral("the field stands outside the window");

        const QString before = placesOf(shown, c, field);
        PlainLineEdit *edit = field->edit();
        QTest::keyClicks(edit, QStringLiteral("Draft the letter"));
        settle();
        const QString typed = placesOf(shown, c, field);
        if (typed != before)
            failures << where + QStringLiteral("a title moves it: %1 → %2").arg(before, typed);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        settle();
        const QString cleared = placesOf(shown, c, field);
        if (cleared != before)
            failures << where + QStringLiteral("clearing the title moves it: %1 → %2").arg(before, cleared);
        for (const QString &fault : promptFaults(field, prompt))
            failures << where + QStringLiteral("cleared: ") + fault;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return ScreenParams::testName({info.param.screen, info.index});
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleFieldOnScreens, ::testing::ValuesIn(kCases), caseName);

} // namespace
