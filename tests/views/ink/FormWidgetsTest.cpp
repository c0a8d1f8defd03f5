/*
 * Drives a ToggleSwitch inside a shown window. A mouse click, Space and Return each flip it and
 * emit clicked. A setChecked call from code moves the knob without emitting. Once disabled, the
 * switch ignores a click.
 */
#include "views/ViewTest.h"
#include "views/ink/ToggleSwitch.h"

#include <QSignalSpy>
#include <QTest>

using ToggleSwitchTest = ViewTest;

TEST_F(ToggleSwitchTest, KeysAndClicksFlipItAndACodeChangeIsSilent)
{
    QWidget window;
    auto *toggle = new ToggleSwitch(&window);
    toggle->setAccessibleName(QStringLiteral("Sound"));
    window.show();
    // The spy counts clicked, not a change of state, so only the three flips made through input
    // add to it.
    QSignalSpy flips(toggle, &ToggleSwitch::clicked);

    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->knob(), 1.0);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isChecked());
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(flips.count(), 3);

    toggle->setChecked(false);
    EXPECT_EQ(flips.count(), 3) << "a refresh is not the user's flip";
    EXPECT_EQ(toggle->knob(), 0.0) << "and the knob stands at once";

    // The switch is still unchecked from the setChecked(false) above, so a click that got through
    // would show as checked.
    toggle->setEnabled(false);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    EXPECT_FALSE(toggle->isChecked());
}
