/*
 * Drives the TimeAndLength chooser by mouse, keys and typing, and checks its times, enabled
 * buttons, texts, changed signals and screen-reader announcements. The fixture names the chooser
 * "t", so each part is found as a child named "t." plus its own name. SetUp builds it after
 * ViewTest::SetUp has set the language, and TearDown destroys it before the base fixture is torn
 * down.
 */
#include "views/ViewTest.h"

#include "support/ReaderEvents.h"

#include "views/day/MinuteField.h"
#include "views/day/TimeAndLength.h"
#include "views/ink/Announcer.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

struct TimeAndLengthTest : ViewTest
{
    // Built after the fixture has set the language.
    std::unique_ptr<TimeAndLength> owned;
    void SetUp() override
    {
        ViewTest::SetUp();
        owned = std::make_unique<TimeAndLength>(QStringLiteral("t"));
    }
    void TearDown() override
    {
        owned.reset();
        ViewTest::TearDown();
    }

    template<class T = QWidget>
    T *find(const QString &name)
    {
        T *w = owned->findChild<T *>(QStringLiteral("t.") + name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(const QString &name)
    {
        QWidget *w = find(name);
        // Clicks the middle of the part, so the press lands on it whatever its size.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
};

TEST_F(TimeAndLengthTest, TheEndOfTheDayReads24AndTheControlsClampAtTheBound)
{
    TimeAndLength &chooser = *owned;
    chooser.set(1380, 30, 1440);
    chooser.resize(400, 200);
    chooser.show();
    QSignalSpy changed(&chooser, &TimeAndLength::changed);
    // 1380 + 120 would end past the 1440 bound, so the two-hour chip is off.
    EXPECT_FALSE(find(QStringLiteral("chip120"))->isEnabled());
    click(QStringLiteral("chip60"));
    EXPECT_EQ(chooser.minutes(), 60);
    EXPECT_EQ(find<MinuteField>(QStringLiteral("end"))->text(), QStringLiteral("24:00"));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("summary"))->text(), QStringLiteral("23:00 〜 24:00 ・ 1時間"));
    EXPECT_FALSE(find(QStringLiteral("startForward"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("endForward"))->isEnabled());
    click(QStringLiteral("startBack"));
    // startBack moves the start 15 minutes earlier (1380 − 15 = 1365) and keeps the length;
    // endBack then shortens 60 to 45.
    EXPECT_EQ(chooser.start(), 1365);
    EXPECT_EQ(chooser.minutes(), 60) << "the start row moves the whole block";
    click(QStringLiteral("endBack"));
    EXPECT_EQ(chooser.minutes(), 45);
    // One changed signal per click: chip60, startBack and endBack.
    EXPECT_EQ(changed.count(), 3);

    // Typing a time in the start field.
    auto *start = find<MinuteField>(QStringLiteral("start"));
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("23:58"));
    QTest::keyClick(start, Qt::Key_Return);
    // 23:58 is 1438, which leaves less than the least length of 5, so the start is pulled back to
    // 1435.
    EXPECT_EQ(chooser.start(), 1435);
    EXPECT_EQ(chooser.minutes(), 5);
    EXPECT_EQ(find<MinuteField>(QStringLiteral("start"))->accessibleName(), QStringLiteral("始まり"));
}

// A nudge or a length pressed with the keyboard on it says the new span
// once, in words: the times moved while the button kept its name, so a
// reader heard nothing of the change.
TEST_F(TimeAndLengthTest, ANudgeOrALengthPressedByKeysSaysTheNewSpanOnce)
{
    ReaderEvents reader;
    if (!ReaderEvents::available())
        GTEST_SKIP() << "no accessibility on this platform";
    // The chooser is rebuilt after the switch, because its texts follow the language set before it
    // was built.
    Lang::setForTesting(false); // an English interface: the span in words
    owned = std::make_unique<TimeAndLength>(QStringLiteral("t"));
    TimeAndLength &chooser = *owned;
    chooser.set(600, 30, 1440);
    chooser.resize(400, 200);
    chooser.show();
    QCoreApplication::processEvents();
    QStringList said;
    QObject::connect(Announcer::of(&chooser), &Announcer::announced, &chooser,
                     [&said](const QString &text) { said << text; });
    // The cases chain from 10:00–10:30. startForward moves both ends 15 minutes later and
    // startBack returns them. endForward lengthens to 45 and endBack restores 30. chip60 then sets
    // an hour.
    const struct
    {
        const char *button;
        QString spoken;
    } cases[] = {
        {"startForward", QStringLiteral("10:15 to 10:45, 30 min")},
        {"startBack", QStringLiteral("10:00 to 10:30, 30 min")},
        {"endForward", QStringLiteral("10:00 to 10:45, 45 min")},
        {"endBack", QStringLiteral("10:00 to 10:30, 30 min")},
        {"chip60", QStringLiteral("10:00 to 11:00, 1 hr")},
        {"chip60", QString()}, // chosen already: nothing moved, nothing said
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        QWidget *button = find(QString::fromLatin1(c.button));
        // Focus is given as if by Tab and the events are run before said is cleared, so only what
        // the Space press announces is compared.
        button->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        said.clear();
        QTest::keyClick(button, Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_EQ(said, c.spoken.isEmpty() ? QStringList() : QStringList{c.spoken});
    }
}

} // namespace
