// What a screen reader hears of a run while the keyboard is away from the
// running page: on the day page, on the task list, in the History window.
// The end of a phase and of the run are said once each, in the interface's
// language, through the announcer of the window the keyboard is in, and the
// pages shown send no burst of events at that moment (a reader drops what
// comes in a flood, the announcement with it).
#include "support/ReaderEvents.h"
#include "ShownApp.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "views/ink/Announcer.h"

#include <QAccessible>
#include <QPointer>

namespace {

struct ReaderAwayFromTheRunTest : ShownApp
{
    std::unique_ptr<ReaderEvents> reader;

    void TearDown() override
    {
        reader.reset();
        ShownApp::TearDown();
    }
    // Every sentence any window of the program said, with the window.
    QList<std::pair<QWidget *, QString>> said;
    void listen(QWidget *window)
    {
        QObject::connect(Announcer::of(window), &Announcer::announced, window, [this, window](const QString &text) {
            said.append({window, text});
        });
    }
    // Time passes a whole minute at a time, the pages following each tick.
    void run(int minutes)
    {
        for (int i = 0; i < minutes; ++i)
            pause(60 * 1000);
        for (int i = 0; i < 3; ++i)
            pause(1000);
    }
};

TEST_F(ReaderAwayFromTheRunTest, APhasesEndAndTheRunsEndAreSaidOnceWhereverTheKeyboardIs)
{
    enum class Place { day, tasks, history };
    const struct
    {
        const char *what;
        Place place;
        bool japanese;
        const char *walk, *end;
    } cases[] = {
        {"the day page, in English", Place::day, false, "Kinhin (walking)\nStand, and walk slowly", "\nIchiza"},
        {"the task list, in English", Place::tasks, false, "Kinhin (walking)\nStand, and walk slowly", "\nIchiza"},
        {"History, in English", Place::history, false, "Kinhin (walking)\nStand, and walk slowly", "\nIchiza"},
        {"the day page, in Japanese", Place::day, true, "経行\n立って、ゆっくり歩いてください", "\n一坐"},
        {"History, in Japanese", Place::history, true, "経行\n立って、ゆっくり歩いてください", "\n一坐"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Lang::setForTesting(c.japanese);
        // A fresh rig (the old one goes first: it puts back the clock).
        app.reset();
        rig.reset();
        rig = std::make_unique<ModelRigs::Rig>();
        open();
        rig->settings.setPrepares(false);
        rig->model->run().begin(Mode::quick);
        settle();
        // The keyboard goes elsewhere while the round runs; the running
        // page is gone.
        QWidget *window = main();
        if (c.place == Place::history) {
            app->openWindow(QStringLiteral("history"));
            window = app->window(QStringLiteral("history"));
            ASSERT_TRUE(window);
            activate(window);
        } else {
            rig->model->setTab(c.place == Place::day ? RootTab::day : RootTab::tasks);
            settle();
        }
        ASSERT_EQ(QApplication::activeWindow(), window);
        said.clear();
        listen(main());
        if (window != main())
            listen(window);

        run(25);
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said.first().first, window);
        EXPECT_EQ(said.first().second, QString::fromUtf8(c.walk));
        said.clear();
        run(5);
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said.first().first, window);
        EXPECT_TRUE(said.first().second.endsWith(QString::fromUtf8(c.end))) << said.first().second.toStdString();
        app.reset();
    }
}

// A phase's end while the day page is shown: the announcement and the
// events of what changed (the round's new deed), none of the page's slots
// or items renamed, and no burst.
TEST_F(ReaderAwayFromTheRunTest, APhasesEndOnTheDayPageSendsNoBurstOfEvents)
{
    Lang::setForTesting(false);
    open();
    reader = std::make_unique<ReaderEvents>();
    if (!ReaderEvents::available())
        GTEST_SKIP() << "no accessibility on this platform";
    rig->settings.setPrepares(false);
    rig->model->run().begin(Mode::quick);
    settle();
    rig->model->setTab(RootTab::day);
    settle();
    run(23);
    Announcer *announcer = Announcer::of(main());
    for (const bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "the phase ends" : "a minute passes");
        QList<QPointer<QWidget>> before;
        for (QWidget *w : main()->findChildren<QWidget *>())
            before << w;
        reader->clear();
        run(1);
        int told = 0;
        QStringList renamed;
        for (const ReaderEvents::Event &e : reader->events()) {
            if (e.object == announcer) {
                told += e.type == QAccessible::Alert;
                continue;
            }
            if (e.type != QAccessible::NameChanged && e.type != QAccessible::DescriptionChanged)
                continue;
            for (const QPointer<QWidget> &w : before)
                if (w && w == e.object)
                    renamed << w->objectName() + QLatin1Char(' ') + w->accessibleName();
        }
        EXPECT_EQ(told, ends ? 1 : 0);
        EXPECT_TRUE(renamed.isEmpty()) << renamed.join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(reader->events().size(), 40);
    }
}

} // namespace
