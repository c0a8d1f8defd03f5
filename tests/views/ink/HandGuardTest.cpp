// A press acts on what the user saw. Any control, with no call of its own:
// one that came, moved or changed what it does under a still pointer takes
// no press there for a second; a press after the pointer moved is taken at
// once. Events come through the window as the desktop hands them over, on
// the program's clock.
#include "Guarded.h"
#include "support/RealInput.h"
#include "views/ManualMotion.h"
#include "views/ink/Animation.h"
#include "views/ink/Reveal.h"

#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <cmath>

namespace {

// How the control under the pointer comes to be another after the first
// control is pressed.
enum class Comes {
    appearing,   // shown in its place ("Let go", then the mode cards)
    slidingIn,   // moved up from below (the next row, one gone)
    relabelled,  // the same button now does another thing (Pause, Resume)
    uncovered,   // a popup over it closes (a pick in a popover)
    sheetCloses, // a panel in the window over it hides (a sheet's Cancel)
    menuOpens,   // a menu opens with an entry under the pointer
};

struct ComesCase
{
    Comes comes;
    const char *name;
};

// The first control, what takes its place once it is pressed, and
// another control away from both.
struct ChangeUnderThePointer : Guarded
{
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;
    QPushButton *other = nullptr;
    std::unique_ptr<QWidget> popup;
    std::unique_ptr<QMenu> menu;
    int firsts = 0;
    int seconds = 0; // presses on what took the first one's place

    void build(Comes comes)
    {
        const QRect place(40, 40, 200, 60);
        other = button("other", QRect(40, 200, 200, 60));
        switch (comes) {
        case Comes::appearing:
            first = button("Let go", place);
            second = button("Quick", place);
            second->hide();
            QObject::connect(first, &QPushButton::clicked, second, [this] {
                first->hide();
                second->show();
            });
            break;
        case Comes::slidingIn:
            first = button("Row one", place);
            second = button("Row two", place.translated(0, 70));
            QObject::connect(first, &QPushButton::clicked, second, [this] {
                first->hide();
                second->move(first->pos());
            });
            break;
        case Comes::relabelled:
            first = button("Pause", place);
            second = first;
            QObject::connect(first, &QPushButton::clicked, first, [this] { first->setText(QStringLiteral("Resume")); });
            break;
        case Comes::uncovered:
        case Comes::sheetCloses: {
            second = button("Slot", place.adjusted(-20, -20, 20, 20));
            const bool ownWindow = comes == Comes::uncovered;
            if (ownWindow)
                popup = std::make_unique<QWidget>(nullptr, Qt::Popup | Qt::FramelessWindowHint);
            QWidget *cover = ownWindow ? popup.get() : new QWidget(&window);
            first = button("Cancel", QRect(QPoint(0, 0), place.size()), cover);
            QObject::connect(first, &QPushButton::clicked, cover, &QWidget::hide);
            cover->setGeometry(ownWindow ? QRect(window.mapToGlobal(place.topLeft()), place.size()) : place);
            cover->raise();
            break;
        }
        case Comes::menuOpens:
            first = button("More", place);
            second = first;
            menu = std::make_unique<QMenu>();
            menu->addAction(QStringLiteral("Delete"));
            QObject::connect(first, &QPushButton::clicked, first, [this] {
                // The menu's first entry stands under the pointer.
                menu->ensurePolished();
                menu->adjustSize();
                const QRect entry = menu->actionGeometry(menu->actions().constFirst());
                menu->popup(hand->place() - entry.center());
            });
            QObject::connect(menu.get(), &QMenu::triggered, first, [this] { ++seconds; });
            break;
        }
        showWindow({300, 300});
        if (popup) {
            popup->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(popup.get()));
        }
        QObject::connect(first, &QPushButton::clicked, first, [this] { ++firsts; });
        if (!menu)
            QObject::connect(second, &QPushButton::clicked, second, [this] { ++seconds; });
        hand->moveTo(window.mapToGlobal(QPoint(5, 5)));
        // Aimed at the first control, clicked: the change comes.
        hand->clickAt(Hand::middle(first));
        ASSERT_EQ(firsts, 1);
        seconds = 0;
        if (comes == Comes::menuOpens) {
            ASSERT_TRUE(menu->isVisible());
        }
    }
};

struct StillPointerTest : ChangeUnderThePointer, ::testing::WithParamInterface<std::tuple<ComesCase, int>>
{
};

TEST_P(StillPointerTest, ASecondPressThereActsOnNothingUntilASecondHasPassed)
{
    const auto [comes, gap] = GetParam();
    build(comes.comes);
    // The first click's release came 50 ms after its press.
    hand->wait(gap - 50);
    const QWidget *focus = QApplication::focusWidget();
    hand->click();
    EXPECT_EQ(seconds, 0) << "a press " << gap << " ms later acted on what came under the still pointer";
    EXPECT_FALSE(second->isDown());
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the held press moved the keyboard";
    // A second after the change it is the user's.
    hand->wait(1100 - gap);
    hand->click();
    EXPECT_EQ(seconds, 1);
}

const ComesCase kComes[] = {
    {Comes::appearing, "Appearing"},   {Comes::slidingIn, "SlidingIn"},     {Comes::relabelled, "Relabelled"},
    {Comes::uncovered, "PopupCloses"}, {Comes::sheetCloses, "SheetCloses"}, {Comes::menuOpens, "MenuOpens"},
};

std::string nameOf(const ComesCase &comes, int gap)
{
    return std::string(comes.name) + "After" + std::to_string(gap) + "ms";
}

INSTANTIATE_TEST_SUITE_P(Changes, StillPointerTest,
                         ::testing::Combine(::testing::ValuesIn(kComes), ::testing::Values(150, 300, 500, 700, 900)),
                         [](const auto &info) { return nameOf(std::get<0>(info.param), std::get<1>(info.param)); });

struct AimedAnewTest : ChangeUnderThePointer, ::testing::WithParamInterface<std::tuple<ComesCase, int>>
{
};

TEST_P(AimedAnewTest, APressAfterThePointerMovedToAnotherControlIsTakenAtOnce)
{
    const auto [comes, gap] = GetParam();
    build(comes.comes);
    if (menu) // the menu holds the pointer: a press outside closes it first
        menu->close();
    QSignalSpy others(other, &QPushButton::clicked);
    hand->wait(40);
    hand->moveTo(Hand::middle(other), gap - 90);
    hand->click();
    EXPECT_EQ(others.size(), 1) << "a press aimed anew " << gap << " ms later was held back";
}

INSTANTIATE_TEST_SUITE_P(Changes, AimedAnewTest,
                         ::testing::Combine(::testing::ValuesIn(kComes), ::testing::Values(200, 300)),
                         [](const auto &info) { return nameOf(std::get<0>(info.param), std::get<1>(info.param)); });

// What did not change for the user is no change: a control built again
// the same, its neighbour relabelled, the control itself moved a little
// still under the pointer, the pointer strayed by a still hand's pixels
// over an unchanged control. A double click on it is two presses.
TEST_F(Guarded, AControlThatStillDoesWhatTheUserSawTakesEveryPress)
{
    struct Case
    {
        const char *name;
        std::function<void(QPushButton *&, QPushButton *)> change;
    };
    const Case cases[] = {
        {"nothing", [](QPushButton *&, QPushButton *) {}},
        {"its neighbour relabelled",
         [](QPushButton *&, QPushButton *other) { other->setText(QStringLiteral("Later")); }},
        {"moved by a few pixels", [](QPushButton *&b, QPushButton *) { b->move(b->pos() + QPoint(0, 4)); }},
        {"built again the same",
         [](QPushButton *&b, QPushButton *) {
             auto *again = new QPushButton(b->text(), b->parentWidget());
             again->setObjectName(b->objectName());
             again->setGeometry(b->geometry());
             again->show();
             b->hide();
             b->deleteLater();
             b = again;
         }},
    };
    showWindow({300, 300});
    QPushButton *other = button("Soon", QRect(40, 200, 200, 60));
    other->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton *b = button("Note", QRect(40, 40, 200, 60));
        b->show();
        hand->clickAt(Hand::middle(b));
        c.change(b, other);
        QSignalSpy presses(b, &QPushButton::clicked);
        hand->wait(100);
        hand->moveTo(hand->place() + QPoint(2, 1), 16); // a still hand strays
        hand->click();
        EXPECT_EQ(presses.size(), 1) << "a press on what the user saw was held back";
        delete b;
        hand->moveTo(window.mapToGlobal(QPoint(5, 5)));
        hand->wait(2000);
    }
}

// A row that shows its button as the pointer comes over it: the button
// came in answer to the user's move, and takes the click that follows.
TEST_F(Guarded, AControlShownInAnswerToThePointersMoveTakesTheClick)
{
    struct Row : QWidget
    {
        QPushButton *more = new QPushButton(QStringLiteral("More"), this);
        Row(QWidget *parent)
            : QWidget(parent)
        {
            more->setGeometry(0, 0, 200, 60);
            more->hide();
        }
        void enterEvent(QEnterEvent *) override { more->show(); }
    };
    auto *row = new Row(&window);
    row->setGeometry(40, 40, 200, 60);
    showWindow({300, 300});
    hand->moveTo(window.mapToGlobal(QPoint(5, 5)));
    QSignalSpy presses(row->more, &QPushButton::clicked);
    hand->moveTo(Hand::middle(row));
    ASSERT_TRUE(row->more->isVisible());
    hand->wait(100);
    hand->click();
    EXPECT_EQ(presses.size(), 1) << "the click on what the hover showed was held back";
}

// Motion: a panel that opens as the hand comes to it (Pause shows Let go)
// brings what the user aimed into; a row that slides under the pointer
// after a click there does not.
struct HandAndMotionTest : Guarded
{
    std::unique_ptr<ManualMotion> motion;

    void SetUp() override
    {
        Guarded::SetUp();
        motion = std::make_unique<ManualMotion>();
        hand = std::make_unique<Hand>([this](int ms) {
            clock.advance(ms);
            ManualMotion::advance(ms);
            QCoreApplication::processEvents();
        });
    }
    void TearDown() override
    {
        hand.reset();
        motion.reset();
        Guarded::TearDown();
    }
};

TEST_F(HandAndMotionTest, AControlAPanelOpeningBringsUnderTheHandAsItComesTakesTheClick)
{
    auto *column = new QVBoxLayout(&window);
    QPushButton *pause = button("Pause", QRect());
    pause->setMinimumHeight(60);
    auto *panel = new QWidget;
    auto *inPanel = new QVBoxLayout(panel);
    auto *letGo = new QPushButton(QStringLiteral("Let go"), panel);
    letGo->setMinimumHeight(60);
    inPanel->addWidget(letGo);
    auto *box = new Reveal(panel, &window);
    box->setMotion(250, Motion::easeInOut());
    box->setShownNow(false);
    column->addWidget(pause);
    column->addWidget(box);
    column->addStretch(1);
    QObject::connect(pause, &QPushButton::clicked, box, [box] { box->setShown(true); });
    showWindow({300, 300});
    const QPoint there = pause->mapToGlobal(QPoint(pause->width() / 2, pause->height() + 40));
    QSignalSpy letGoes(letGo, &QPushButton::clicked);
    hand->moveTo(window.mapToGlobal(QPoint(5, 5)));
    hand->clickAt(Hand::middle(pause));
    ASSERT_TRUE(ManualMotion::moving());
    // The hand is where Let go comes before the panel has opened there.
    hand->moveTo(there, 48);
    ASSERT_TRUE(ManualMotion::moving());
    hand->wait(300 - 50 - 48);
    ASSERT_FALSE(ManualMotion::moving());
    ASSERT_TRUE(letGo->rect().contains(letGo->mapFromGlobal(there)));
    hand->click();
    EXPECT_EQ(letGoes.size(), 1) << "Let go, aimed 0.3 s after Pause as it opened, was held back";
}

TEST_F(HandAndMotionTest, ARowThatSlidesUnderTheStillPointerAfterAClickThereWaits)
{
    QPushButton *first = button("Row one", QRect(40, 40, 200, 60));
    QPushButton *second = button("Row two", QRect(40, 110, 200, 60));
    Animation slide;
    QObject::connect(&slide, &Animation::stepped, second,
                     [&slide, second] { second->move(40, int(std::lround(slide.value()))); });
    QObject::connect(first, &QPushButton::clicked, second, [&slide, first, second] {
        first->hide();
        slide.start(second, 110, 40, 250, Motion::easeInOut());
    });
    showWindow({300, 300});
    QSignalSpy seconds(second, &QPushButton::clicked);
    hand->moveTo(window.mapToGlobal(QPoint(5, 5)));
    hand->clickAt(Hand::middle(first));
    hand->wait(300 - 50);
    ASSERT_EQ(second->pos(), QPoint(40, 40));
    hand->click();
    EXPECT_EQ(seconds.size(), 0) << "the row that slid under the still pointer took the press";
    hand->wait(1000);
    hand->click();
    EXPECT_EQ(seconds.size(), 1);
}

// The wheel scrolls the page under the pointer as the user watches: the
// row that came under it takes a press at once.
TEST_F(Guarded, ARowTheWheelBroughtUnderThePointerTakesAPressAtOnce)
{
    auto *page = new QScrollArea(&window);
    page->setGeometry(0, 0, 300, 300);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    QList<QPushButton *> all;
    for (int i = 0; i < 20; ++i) {
        all << new QPushButton(QStringLiteral("Row %1").arg(i), rows);
        all.last()->setMinimumHeight(40);
        column->addWidget(all.last());
    }
    page->setWidget(rows);
    showWindow({300, 300});
    hand->moveTo(Hand::middle(all[1]));
    QWidget *before = QApplication::widgetAt(hand->place());
    RealInput::wheelAt(&window, hand->place(), -2);
    hand->wait(150);
    auto *under = qobject_cast<QPushButton *>(QApplication::widgetAt(hand->place()));
    ASSERT_TRUE(under);
    ASSERT_NE(under, before) << "the page did not scroll";
    QSignalSpy presses(under, &QPushButton::clicked);
    hand->click();
    EXPECT_EQ(presses.size(), 1);
}

} // namespace
