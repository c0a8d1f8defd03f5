// One choice of several as the keyboard and a screen reader meet it: radio
// buttons, one Tab stop (the chosen one), arrows that move and choose,
// round at the ends, past what is hidden or disabled.
#include "views/ViewTest.h"
#include "views/day/TimeAndLength.h"
#include "views/ink/ChipButton.h"
#include "views/ink/InkButton.h"
#include "views/ink/RadioGroup.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <memory>

namespace {

using RadioGroupTest = ViewTest;

QList<QAbstractButton *> tabStops(const QList<QAbstractButton *> &buttons)
{
    QList<QAbstractButton *> stops;
    for (QAbstractButton *b : buttons)
        if (b->focusPolicy() & Qt::TabFocus)
            stops << b;
    return stops;
}

TEST_F(RadioGroupTest, ArrowsMoveAndChooseOverOneTabStop)
{
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    RadioGroup group(&window);
    QList<ChipButton *> chips;
    for (const char *text : {"Earlier", "Today", "Tomorrow", "Later", "No date"}) {
        auto *chip = new ChipButton(QString::fromLatin1(text));
        // Lit by whoever follows the choice, as the panel's chips are.
        QObject::connect(chip, &QAbstractButton::clicked, chip, [chip, &chips] {
            for (ChipButton *c : chips)
                c->setLit(c == chip);
        });
        row->addWidget(chip);
        group.add(chip);
        chips << chip;
    }
    chips[0]->hide(); // a chip only some days show
    chips[3]->setEnabled(false);
    chips[1]->setLit(true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (ChipButton *chip : chips)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(chip)->role(), QAccessible::RadioButton);
    EXPECT_EQ(tabStops(group.buttons()), QList<QAbstractButton *>{chips[1]});

    chips[1]->setFocus(Qt::TabFocusReason);
    const struct
    {
        Qt::Key key;
        int chosen; // and focused
    } steps[] = {
        {Qt::Key_Right, 2}, {Qt::Key_Down, 4}, // past the disabled one
        {Qt::Key_Right, 1},                    // round the end, past the hidden one
        {Qt::Key_Left, 4},  {Qt::Key_Up, 2},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.chosen);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget(), chips[step.chosen]);
        EXPECT_TRUE(chips[step.chosen]->isLit());
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(chips[step.chosen])->state().checked);
        EXPECT_EQ(tabStops(group.buttons()), QList<QAbstractButton *>{chips[step.chosen]});
    }
    // Shown again, the earlier chip is a choice again; none chosen: the
    // first shown is the Tab stop.
    chips[0]->show();
    for (ChipButton *chip : chips)
        chip->setLit(false);
    EXPECT_EQ(tabStops(group.buttons()), QList<QAbstractButton *>{chips[0]});
}

// The lengths of "Change time": one of them, named with their group.
TEST_F(RadioGroupTest, APlansLengthIsChosenWithTheArrows)
{
    Lang::setForTesting(false);
    TimeAndLength times(QStringLiteral("t"));
    times.set(9 * 60, 30, 24 * 60);
    times.show();
    QApplication::setActiveWindow(&times);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&times));
    QList<QAbstractButton *> chips;
    for (int n : {10, 30, 60, 90, 120})
        chips << times.findChild<QAbstractButton *>(QStringLiteral("t.chip%1").arg(n));
    ASSERT_FALSE(chips.contains(nullptr));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chips[1])->text(QAccessible::Name),
              QStringLiteral("Length: 30 min"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chips[1])->role(), QAccessible::RadioButton);
    EXPECT_EQ(tabStops(chips), QList<QAbstractButton *>{chips[1]});
    chips[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chips[1], Qt::Key_Down);
    EXPECT_EQ(times.minutes(), 60);
    EXPECT_EQ(QApplication::focusWidget(), chips[2]);
    EXPECT_EQ(tabStops(chips), QList<QAbstractButton *>{chips[2]});
    QTest::keyClick(chips[2], Qt::Key_Left);
    EXPECT_EQ(times.minutes(), 30);
    EXPECT_EQ(QApplication::focusWidget(), chips[1]);
}

} // namespace
