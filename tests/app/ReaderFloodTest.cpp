// How much a screen reader is sent by one change the user makes. A step of
// the text size builds both windows afresh at the new size and a tab chosen
// builds its page; each widget made, named, shown and hidden was an event
// the reader had to take (some 700 for a text size step), and past some
// hundred it falls behind and drops what comes next. What no reader can
// have read is no longer told: a few events, the keyboard's new place
// among them.
#include "support/ReaderEvents.h"
#include "ShownApp.h"
#include "core/L.h"
#include "support/RealInput.h"

#include <QAccessible>
#include <QMap>

namespace {

struct ReaderFloodTest : ShownApp
{
    std::unique_ptr<ReaderEvents> reader;

    void TearDown() override
    {
        reader.reset();
        rig->settings.setTextScale(1.0);
        ShownApp::TearDown();
    }
    // The events by kind, to show what a failing count was made of.
    static std::string tally(const QList<ReaderEvents::Event> &events)
    {
        QMap<int, int> byType;
        for (const ReaderEvents::Event &e : events)
            ++byType[int(e.type)];
        std::string out;
        for (auto it = byType.cbegin(); it != byType.cend(); ++it)
            out += QStringLiteral("0x%1: %2\n").arg(it.key(), 0, 16).arg(it.value()).toStdString();
        return out;
    }
};

TEST_F(ReaderFloodTest, OneChangeSendsFewEventsAndTellsWhereTheKeyboardWent)
{
    Lang::setForTesting(false);
    rig->local.add(QStringLiteral("Letters"));
    open();
    reader = std::make_unique<ReaderEvents>();
    if (!ReaderEvents::available())
        GTEST_SKIP() << "no accessibility on this platform";
    app->openSettings();
    settle();
    QWidget *settings = app->window(QStringLiteral("settings"));
    ASSERT_TRUE(settings);
    struct Case
    {
        const char *what;
        std::function<QWidget *()> control; // where the key goes
        const char *focused;                // where the keyboard is after it
        bool rebuilt;                       // the control itself is made anew
    };
    const Case cases[] = {
        {"a step of the text size",
         [&] {
             return app->window(QStringLiteral("settings"))
                 ->findChild<QWidget *>(QStringLiteral("settings.appearance.textSize1"));
         },
         "settings.appearance.textSize1", true},
        {"back to the default size",
         [&] {
             return app->window(QStringLiteral("settings"))
                 ->findChild<QWidget *>(QStringLiteral("settings.appearance.textSize0"));
         },
         "settings.appearance.textSize0", true},
        {"the task list's tab", [&] { return main()->findChild<QWidget *>(QStringLiteral("root.tab.tasks")); },
         "root.tab.tasks", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *control = c.control();
        ASSERT_TRUE(control);
        activate(control->window());
        control->setFocus(Qt::TabFocusReason);
        settle();
        reader->clear();
        RealInput::key(Qt::Key_Space);
        settle();
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->objectName(), QString::fromUtf8(c.focused));
        // Made anew, the control the keyboard is on is told it has it.
        if (c.rebuilt) {
            EXPECT_FALSE(reader->of(focused, QAccessible::Focus).isEmpty()) << "where the keyboard went was not told";
        }
        EXPECT_LE(reader->events().size(), 20) << tally(reader->events());
    }
    EXPECT_EQ(rig->settings.textScale(), 1.0);
}

} // namespace
