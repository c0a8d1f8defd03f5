#include "views/ViewTest.h"

#include "support/ReaderEvents.h"

#include "views/day/MinuteField.h"
#include "views/day/TimeAndLength.h"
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
    EXPECT_FALSE(find(QStringLiteral("chip120"))->isEnabled());
    click(QStringLiteral("chip60"));
    EXPECT_EQ(chooser.minutes(), 60);
    EXPECT_EQ(find<MinuteField>(QStringLiteral("end"))->text(), QStringLiteral("24:00"));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("summary"))->text(), QStringLiteral("23:00 〜 24:00 ・ 1時間"));
    EXPECT_FALSE(find(QStringLiteral("startForward"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("endForward"))->isEnabled());
    click(QStringLiteral("startBack"));
    EXPECT_EQ(chooser.start(), 1365);
    EXPECT_EQ(chooser.minutes(), 60) << "the start row moves the whole block";
    click(QStringLiteral("endBack"));
    EXPECT_EQ(chooser.minutes(), 45);
    EXPECT_EQ(changed.count(), 3);

    // Typing a time in the start field.
    auto *start = find<MinuteField>(QStringLiteral("start"));
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("23:58"));
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(chooser.start(), 1435);
    EXPECT_EQ(chooser.minutes(), 5);
    EXPECT_EQ(find<MinuteField>(QStringLiteral("start"))->accessibleName(), QStringLiteral("始まり"));
}

} // namespace

// Moving a time with the arrows is told as the whole span: each time field
// is described by the summary, told once for each change.
TEST_F(TimeAndLengthTest, AnArrowOnATimeTellsTheSummaryAsItsDescription)
{
    ReaderEvents reader;
    if (!ReaderEvents::available())
        GTEST_SKIP() << "no accessibility on this platform";
    TimeAndLength &chooser = *owned;
    chooser.set(1415, 20, 1440);
    chooser.resize(400, 200);
    chooser.show();
    QCoreApplication::processEvents();
    const struct
    {
        const char *field;
        Qt::Key key;
        QString summary;
    } cases[] = {
        {"start", Qt::Key_Down, QStringLiteral("23:30 〜 23:50 ・ 20分")},
        {"start", Qt::Key_Up, QStringLiteral("23:35 〜 23:55 ・ 20分")},
        {"end", Qt::Key_Down, QStringLiteral("23:35 〜 23:50 ・ 15分")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        auto *field = find<MinuteField>(QString::fromLatin1(c.field));
        field->setFocus();
        QCoreApplication::processEvents(); // a key comes after the focus, not in its turn
        reader.clear();
        QTest::keyClick(field, c.key);
        EXPECT_EQ(find<TextBlock>(QStringLiteral("summary"))->text(), c.summary);
        for (const char *either : {"start", "end"})
            EXPECT_EQ(find<MinuteField>(QString::fromLatin1(either))->accessibleDescription(), c.summary);
        EXPECT_EQ(reader.of(field, QAccessible::DescriptionChanged).size(), 1);
    }
}
