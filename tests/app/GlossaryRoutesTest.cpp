// Every way to the glossary opens its one window (never a sheet over the
// main window), and brings that same window forward when it is open behind
// the main window: the tab's meaning, the footer, the note on today's mind,
// the settings and the tray's menu.
#include "ShownApp.h"
#include "app/TrayController.h"
#include "support/RealInput.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <functional>

namespace {

struct GlossaryRoutesTest : ShownApp
{
    void SetUp() override
    {
        ShownApp::SetUp();
        open();
        app->showTray();
    }
    // A real click in the middle of the named control of `in`.
    static void click(QWidget *in, const char *name)
    {
        auto *control = in->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(control->isVisible()) << name;
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        settle();
    }
    // The shown top-level windows that hold a glossary page.
    static QList<QWidget *> shownGlossaries()
    {
        QList<QWidget *> found;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->findChild<QWidget *>(QStringLiteral("glossary")))
                found << window;
        return found;
    }
};

TEST_F(GlossaryRoutesTest, EveryRouteOpensTheOneGlossaryWindow)
{
    struct Route
    {
        const char *what;
        std::function<void()> take;
    };
    const Route routes[] = {
        {"the tab's meaning",
         [&] {
             click(main(), "root.meaning.hint");
             click(main(), "root.meaning.more");
         }},
        {"the footer", [&] { click(main(), "footer.glossary"); }},
        {"the note on today's mind",
         [&] {
             click(main(), "footer.sanshin");
             click(main(), "sanshin.glossary");
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the note closed first";
         }},
        {"the settings, by keyboard",
         [&] {
             click(main(), "footer.settings");
             PaperWindow *settings = app->window(QStringLiteral("settings"));
             ASSERT_NE(settings, nullptr);
             activate(settings);
             auto *button = settings->findChild<QWidget *>(QStringLiteral("settings.reading.glossary"));
             ASSERT_NE(button, nullptr);
             button->setFocus(Qt::TabFocusReason);
             RealInput::key(Qt::Key_Space);
             settle();
             EXPECT_TRUE(settings->isVisible()) << "the settings stay";
         }},
        {"the tray's menu",
         [&] {
             auto *action = app->trayController()->menu()->findChild<QAction *>(QStringLiteral("tray.openGlossary"));
             ASSERT_NE(action, nullptr);
             action->trigger();
             settle();
         }},
    };

    QPointer<PaperWindow> first;
    for (const Route &route : routes) {
        // From closed, then again while it stands open behind the main window.
        for (const bool wasOpen : {false, true}) {
            SCOPED_TRACE(std::string(route.what) + (wasOpen ? ", open behind" : ", closed"));
            activate(main());
            route.take();
            PaperWindow *glossary = app->window(QStringLiteral("glossary"));
            ASSERT_NE(glossary, nullptr);
            if (!first)
                first = glossary;
            EXPECT_EQ(glossary, first.data()) << "one window for every route";
            EXPECT_EQ(shownGlossaries(), QList<QWidget *>{glossary}) << "and no other";
            EXPECT_TRUE(main()->findChildren<QDialog *>().isEmpty()) << "no sheet over the main window";
            EXPECT_TRUE(glossary->isActiveWindow()) << "brought forward";
        }
        // Escape closes it; the next route opens it again.
        RealInput::key(Qt::Key_Escape);
        settle();
        EXPECT_TRUE(shownGlossaries().isEmpty());
        if (PaperWindow *settings = app->window(QStringLiteral("settings")))
            settings->close();
    }
}

} // namespace
