// A key is the user's whether the desktop hands it to the program or a
// screen reader's bridge hands it back (posted to the window, unmarked);
// a key the program sends a widget itself is not. The focus ring follows
// the user's keys either way.
#include "views/ViewTest.h"
#include "views/ink/FocusRing.h"
#include "views/ink/UserKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Asks, as an application-wide filter, whether each key press is the user's.
class Asks : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            said << QStringLiteral("%1=%2")
                        .arg(watched->isWindowType() ? QStringLiteral("window") : watched->objectName())
                        .arg(UserKey::isUsers(watched, event));
        return false;
    }
    QStringList said;
};

struct UserKeyTest : ViewTest
{
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("Pause"), &window);
    Asks asks;

    void SetUp() override
    {
        ViewTest::SetUp();
        FocusRing::watch();
        button->setObjectName(QStringLiteral("button"));
        window.setObjectName(QStringLiteral("page")); // where a key the button leaves goes on to
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        qApp->installEventFilter(&asks);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&asks);
        ViewTest::TearDown();
    }
    void click() { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    static QKeyEvent *key(QEvent::Type type) { return new QKeyEvent(type, Qt::Key_Shift, Qt::NoModifier); }
};

TEST_F(UserKeyTest, AKeyHandedBackToTheWindowIsTheUsersAndTheProgramsOwnIsNot)
{
    const struct
    {
        const char *what;
        bool toWindow; // posted to the window (as the bridge does), else to the widget
        QStringList said;
        bool keyboardLast;
    } cases[] = {
        {"a reader's bridge hands the key back", true, {"window=1", "button=1", "page=1"}, true},
        {"the program sends its widget a key", false, {"button=0", "page=0"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        click(); // the user's last input is the pointer
        ASSERT_FALSE(FocusRing::keyboardLast());
        asks.said.clear();
        QObject *to = c.toWindow ? static_cast<QObject *>(window.windowHandle()) : button;
        QCoreApplication::postEvent(to, key(QEvent::KeyPress));
        QCoreApplication::postEvent(to, key(QEvent::KeyRelease));
        QCoreApplication::processEvents();
        EXPECT_EQ(asks.said, c.said);
        EXPECT_EQ(FocusRing::keyboardLast(), c.keyboardLast);
    }
}

} // namespace
