// What each screen that counts from today shows when the date turns under
// it: at midnight with the window open, and on waking from a sleep through
// midnight. The screens are opened with real clicks in the real main window
// and read as the user reads them; no tab is switched afterwards.
#include "ShownApp.h"
#include "core/PomodoroEngine.h"
#include "stores/LocalTaskStore.h"
#include "views/daily/TodayMark.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/TodoListView.h"
#include "views/tasks/TodoRow.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using ModelRigs::at;

enum class Screen { taskList, footer, mindCard, dayPage, practiceShelf, tabMark, settings };
enum class Way { midnight, wake };

struct ScreenCase
{
    const char *name;
    Screen screen;
};

// Monday 3 March 2025, half a minute before midnight: the 3rd is a day of
// the great mind (大心), the 4th a day of the joyful mind (喜心) and a sweep
// day.
const QDateTime kEvening = at(3, 23, 59).addSecs(30);

struct DayTurnScreensTest : ShownApp, ::testing::WithParamInterface<std::tuple<ScreenCase, Way>>
{
    static void click(QWidget *widget)
    {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QWidget *window = widget->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
        settle();
    }
    void click(const char *name) { click(find(name)); }

    // The date turns: the clock runs to a quarter of a minute past midnight
    // with the window open, or the machine sleeps through the night (no
    // timer runs) and wakes.
    void turnTheDay(Way way)
    {
        if (way == Way::midnight) {
            pause(45 * 1000);
        } else {
            rig->clock.setNow(at(4, 7));
            rig->clockJumps.jump();
            settle();
        }
    }

    // Opens the screen with the user's clicks.
    void open(Screen screen)
    {
        switch (screen) {
        case Screen::taskList:
        case Screen::footer:
            click("root.tab.tasks");
            break;
        case Screen::mindCard:
            click("timer.mode.quick");
            ASSERT_EQ(rig->engine().phase(), Phase::focus);
            break;
        case Screen::dayPage:
            click("root.tab.day");
            break;
        case Screen::practiceShelf:
            click("root.tab.daily");
            break;
        case Screen::tabMark:
            break;
        case Screen::settings:
            click("footer.settings");
            break;
        }
    }

    QString text(const char *name, QWidget *in = nullptr) const
    {
        if (auto *block = find<TextBlock>(name, in))
            return block->isVisible() ? block->text() : QString();
        if (auto *button = find<InkButton>(name, in))
            return button->isVisible() ? button->text() : QString();
        return QStringLiteral("(no %1)").arg(QLatin1String(name));
    }

    // What the screen shows of the day, top to bottom, one part a line.
    std::string shown(Screen screen) const { return parts(screen).join(QLatin1Char('\n')).toStdString(); }
    QStringList parts(Screen screen) const
    {
        QStringList out;
        switch (screen) {
        case Screen::taskList: {
            auto *list = main()->findChild<TodoListView *>();
            for (QWidget *w : list->shownInOrder()) {
                if (!w->isVisible())
                    continue;
                if (w->objectName().startsWith(QStringLiteral("tasks.section")))
                    out << QStringLiteral("# ") + w->findChild<TextBlock *>()->text();
                else if (auto *row = qobject_cast<TodoRow *>(w))
                    out << row->item().title + QStringLiteral(" / ")
                               + row->findChild<TextBlock *>(QStringLiteral("tasks.row.subtitle"))->text();
            }
            if (find("tasks.sweepInvitation")->isVisible())
                out << QStringLiteral("sweep invitation");
            break;
        }
        case Screen::footer:
            out << text("footer.sanshinText");
            break;
        case Screen::mindCard:
            out << find("timer.isshin")->accessibleName();
            break;
        case Screen::dayPage:
            out << text("day.title") << text("day.today") << text("day.keysHint") << text("day.mind");
            break;
        case Screen::practiceShelf:
            for (auto *mark : main()->findChildren<TodayMark *>(QStringLiteral("daily.card.today")))
                out << mark->accessibleName() + QStringLiteral(": ") + mark->toolTip();
            break;
        case Screen::tabMark:
            out << find("root.tab.tasks")->toolTip();
            break;
        case Screen::settings:
            // The hint's last words name the next sweep day.
            out << QRegularExpression(QStringLiteral("次は [^）]+"))
                       .match(text("settings.sweep.hint", app->window(QStringLiteral("settings"))))
                       .captured();
            break;
        }
        return out;
    }

    void SetUp() override
    {
        ShownApp::SetUp();
        rig->clock.setNow(kEvening);
        rig->local.add(QStringLiteral("Letters"), at(3, 9));
        rig->local.add(QStringLiteral("Garden"), at(4, 9));
        const LocalTask sitting = *rig->local.add(QStringLiteral("Sitting"));
        rig->local.setDaily(sitting.id, true);
        rig->local.markDone(sitting.id, kEvening);
    }
};

TEST_P(DayTurnScreensTest, ShowsTheNewDayWithoutATabSwitch)
{
    const auto &[screenCase, way] = GetParam();
    const Screen screen = screenCase.screen;
    ShownApp::open();
    open(screen);

    // What it shows before the date turns and after, line by line.
    const std::pair<const char *, const char *> expected = [&]() -> std::pair<const char *, const char *> {
        switch (screen) {
        case Screen::taskList:
            return {"# 今日のうちに\nLetters / 3月3日まで\n# これから\nGarden / 3月4日まで",
                    "# 日を過ぎたもの\nLetters / 3月3日まで\n# 今日のうちに\nGarden / 3月4日まで\nsweep invitation"};
        case Screen::footer:
            return {"今日の三心：大心 ・ 出来不出来に揺れず、ただ淡々と",
                    "今日の三心：喜心 ・ この一事に取りかかれる縁を、喜ぶ"};
        case Screen::mindCard:
            return {"大心 だいしん 出来不出来に揺れず、ただ淡々と", "喜心 きしん この一事に取りかかれる縁を、喜ぶ"};
        case Screen::dayPage:
            // The page keeps the day it shows, which is no longer today: the
            // way back to today takes the place of the keys' hint.
            return {"3月3日(月)\n\n← → で日を送れます\n大心（だいしん）　出来不出来に揺れず、ただ淡々と",
                    "3月3日(月)\n今日へ\n\n大心（だいしん）　出来不出来に揺れず、ただ淡々と"};
        case Screen::practiceShelf:
            return {"Sitting: 今日は済ませています", "Sitting: 今日の分を済ませる"};
        case Screen::tabMark:
            return {"さむ ・ 日々の手仕事。なすべきこと", "今日は四九日（しくにち）。作務を払う日です。"};
        case Screen::settings:
            return {"次は 3月4日", "次は 3月9日"};
        }
        return {};
    }();

    EXPECT_EQ(shown(screen), expected.first);
    turnTheDay(way);
    EXPECT_EQ(rig->model->today(), QDate(2025, 3, 4));
    EXPECT_EQ(shown(screen), expected.second);

    // The day page's way back to today shows today, with its mind.
    if (screen == Screen::dayPage) {
        click("day.today");
        EXPECT_EQ(shown(screen), "3月4日(火)\n\n← → で日を送れます\n喜心（きしん）　この一事に取りかかれる縁を、喜ぶ");
    }
}

const ScreenCase kScreens[] = {
    {"taskList", Screen::taskList},           {"footer", Screen::footer},
    {"mindCard", Screen::mindCard},           {"dayPage", Screen::dayPage},
    {"practiceShelf", Screen::practiceShelf}, {"tabMark", Screen::tabMark},
    {"settings", Screen::settings},
};

INSTANTIATE_TEST_SUITE_P(Screens, DayTurnScreensTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Values(Way::midnight, Way::wake)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == Way::midnight ? "AtMidnight" : "OnWaking");
                         });

} // namespace
