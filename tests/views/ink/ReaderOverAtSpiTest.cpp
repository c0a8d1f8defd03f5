// What a screen reader reads over AT-SPI where Qt 6.4's bridge says nothing
// of its own: a heading's level, the entry a drop-down has chosen (its
// Selection interface) and the opening and closing of folds and drop-down
// lists (state changes), each asked and heard on a bus as a reader asks and
// hears it, with real keys.
#include "support/AtSpiBus.h"
#include "support/ReaderEvents.h"
#include "views/ViewTest.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/Popover.h"
#include "views/ink/SheetDialog.h"
#include "views/ink/TextBlock.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <vector>

namespace {

QAccessibleInterface *ax(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

struct ReaderOverAtSpiTest : ViewTest
{
    void SetUp() override
    {
        ViewTest::SetUp();
        bus = std::make_unique<AtSpiBus>();
        if (!bus->isUp())
            GTEST_SKIP() << "dbus-daemon is not available";
        page = std::make_unique<QWidget>();
        InkAccessible::setRole(page.get(), QAccessible::Window);
        auto *column = new QVBoxLayout(page.get());
        title = new TextBlock(QStringLiteral("Settings"), QFont(), Tone{Kiv::Colour::ink}, page.get());
        section = new TextBlock(QStringLiteral("Sound"), QFont(), Tone{Kiv::Colour::ink}, page.get());
        plain = new TextBlock(QStringLiteral("Made on the spot"), QFont(), Tone{Kiv::Colour::ink}, page.get());
        InkAccessible::setHeading(title, 1);
        InkAccessible::setHeading(section, 2);
        combo = new QComboBox(page.get());
        combo->addItems({QStringLiteral("Bell Hall"), QStringLiteral("Singing Bowl"), QStringLiteral("Rain")});
        fold = new InkButton(page.get());
        fold->setText(QStringLiteral("What Shikan means"));
        QObject::connect(fold, &QAbstractButton::clicked, fold, [this] {
            InkAccessible::setExpanded(fold, !fold->property(InkAccessible::kExpanded).toBool());
        });
        InkAccessible::setExpanded(fold, false);
        for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(section),
                           static_cast<QWidget *>(plain), static_cast<QWidget *>(combo), static_cast<QWidget *>(fold)})
            column->addWidget(w);
        page->show();
        QApplication::setActiveWindow(page.get());
        // Switched on as a reader's bridge does; what stands beside the
        // bridge takes its place once the event loop turns.
        reader = std::make_unique<ReaderEvents>();
        QTest::qWait(50);
    }
    void TearDown() override
    {
        reader.reset();
        page.reset();
        bus.reset();
        ViewTest::TearDown();
    }
    // Lets the signals sent reach the reader's connection.
    static void heard() { QTest::qWait(100); }

    std::unique_ptr<AtSpiBus> bus;
    std::unique_ptr<ReaderEvents> reader;
    std::unique_ptr<QWidget> page;
    TextBlock *title = nullptr;
    TextBlock *section = nullptr;
    TextBlock *plain = nullptr;
    QComboBox *combo = nullptr;
    InkButton *fold = nullptr;
};

TEST_F(ReaderOverAtSpiTest, HeadingsCarryTheirLevelAndOtherTextsNone)
{
    const struct
    {
        const char *what;
        TextBlock *text;
        QMap<QString, QString> attributes;
    } cases[] = {
        {"the page's title", title, {{QStringLiteral("level"), QStringLiteral("1")}}},
        {"a section's title", section, {{QStringLiteral("level"), QStringLiteral("2")}}},
        {"a plain text", plain, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bus->attributes(ax(c.text)), c.attributes);
    }
    // What the supplement does not answer still reaches the bridge.
    EXPECT_GE(bus->bridgeCalls(), 1);
}

TEST_F(ReaderOverAtSpiTest, ADropDownSaysWhichEntryIsChosenAndTakesAReadersChoice)
{
    QAccessibleInterface *box = ax(combo);
    EXPECT_TRUE(bus->interfaces(box).contains(QStringLiteral("org.a11y.atspi.Selection")));
    EXPECT_TRUE(bus->interfaces(box).contains(QStringLiteral("org.a11y.atspi.Value")));
    EXPECT_FALSE(bus->interfaces(ax(fold)).contains(QStringLiteral("org.a11y.atspi.Selection")));
    EXPECT_FALSE(bus->interfaces(ax(fold)).contains(QStringLiteral("org.a11y.atspi.Value")));
    // The chosen entry is counted and named wherever the keyboard is: a
    // reader asks for it to say what the drop-down holds when it reads the
    // page, not only when it is at the drop-down.
    auto chosenIs = [&](int row, const QString &text) {
        EXPECT_EQ(bus->selectedCount(box), 1);
        EXPECT_EQ(bus->selectedChild(box, 0), AtSpiBus::pathOf(box->child(row)));
        EXPECT_EQ(bus->value(box, QStringLiteral("Text")).toString(), text);
        EXPECT_EQ(bus->value(box, QStringLiteral("CurrentValue")).toDouble(), double(row));
        EXPECT_EQ(bus->value(box, QStringLiteral("MinimumValue")).toDouble(), 0.0);
        EXPECT_EQ(bus->value(box, QStringLiteral("MaximumValue")).toDouble(), 2.0);
    };
    for (QWidget *at : {static_cast<QWidget *>(fold), static_cast<QWidget *>(combo)}) {
        SCOPED_TRACE(at == combo ? "at the drop-down" : "away from it");
        at->setFocus();
        chosenIs(0, QStringLiteral("Bell Hall"));
    }

    // Changed from the keyboard while closed: the drop-down tells its value
    // changed (which the bridge sends as a selection change), and the
    // entry a reader then asks for is the new one.
    reader->clear();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(reader->of(combo, QAccessible::ValueChanged).size(), 1);
    chosenIs(1, QStringLiteral("Singing Bowl"));

    // Chosen by the reader: as a click on the entry in the open list.
    EXPECT_TRUE(bus->selectChild(box, 2));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Rain"));
    chosenIs(2, QStringLiteral("Rain"));
    EXPECT_FALSE(bus->selectChild(box, 7));

    // Changed by the program while the user is elsewhere: only its new name
    // is told, never a changed selection, which would take a reader's focus
    // to the entry.
    fold->setFocus();
    reader->clear();
    combo->setCurrentIndex(0);
    EXPECT_TRUE(reader->of(combo, QAccessible::ValueChanged).isEmpty());
    EXPECT_EQ(reader->of(combo, QAccessible::NameChanged).size(), 1);
    chosenIs(0, QStringLiteral("Bell Hall"));
}

TEST_F(ReaderOverAtSpiTest, OpeningAndClosingAFoldOrAListIsHeardAsItsExpandedState)
{
    struct Case
    {
        const char *what;
        QWidget *control;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        {"a fold, with Space", fold, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); },
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
        {"a drop-down's list, with Alt+Down and Escape", combo,
         [this] { QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier); },
         [this] { QTest::keyClick(combo->view(), Qt::Key_Escape); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.control->setFocus();
        const QString path = AtSpiBus::pathOf(ax(c.control));
        for (const bool open : {true, false}) {
            bus->clear();
            (open ? c.open : c.close)();
            // The signals come back through the bus's daemon: wait for the
            // pair however loaded the machine, then a moment for any more.
            (void)QTest::qWaitFor(
                [&] {
                    int mine = 0;
                    for (const AtSpiBus::StateSignal &s : bus->stateSignals())
                        mine += s.path == path;
                    return mine >= 2;
                },
                5000);
            heard();
            EXPECT_EQ(ax(c.control)->state().expanded, open);
            EXPECT_EQ(ax(c.control)->state().collapsed, !open);
            QStringList said;
            for (const AtSpiBus::StateSignal &s : bus->stateSignals())
                if (s.path == path)
                    said << s.state + QLatin1Char('=') + QString::number(s.on);
            // Both: a reader keeps both states and reads "collapsed" first.
            EXPECT_EQ(said, QStringList({QStringLiteral("collapsed=%1").arg(int(!open)),
                                         QStringLiteral("expanded=%1").arg(int(open))}));
        }
    }
}

// A control renamed or described anew under the user's hands is told with
// its new text, which a reader says; Qt's bridge would send the control
// itself in its place, which Orca cannot speak.
TEST_F(ReaderOverAtSpiTest, ANewNameOrDescriptionIsToldAsTheTextItself)
{
    fold->setFocus();
    // (A change in the turn the focus came is read with the focus instead.)
    QCoreApplication::processEvents();
    const QString path = AtSpiBus::pathOf(ax(fold));
    struct Case
    {
        const char *what;
        std::function<void()> change;
        QStringList told; // property=text
    };
    const Case cases[] = {
        {"renamed",
         [this] { fold->setAccessibleName(QStringLiteral("Stop keeping on top")); },
         {QStringLiteral("accessible-name=Stop keeping on top")}},
        {"described",
         [this] { fold->setAccessibleDescription(QStringLiteral("Placed")); },
         {QStringLiteral("accessible-description=Placed")}},
        // A reader says each description it is told, the same one again
        // too: what stands already is not told again.
        {"described again as it stands", [this] { fold->setAccessibleDescription(QStringLiteral("Placed")); }, {}},
        {"named again as it stands", [this] { fold->setAccessibleName(QStringLiteral("Stop keeping on top")); }, {}},
        {"description taken away",
         [this] { fold->setAccessibleDescription(QString()); },
         {QStringLiteral("accessible-description=")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bus->clear();
        c.change();
        if (!c.told.isEmpty())
            (void)QTest::qWaitFor([&] { return !bus->textSignals().isEmpty(); }, 5000);
        heard();
        QStringList told;
        for (const AtSpiBus::TextSignal &t : bus->textSignals()) {
            EXPECT_EQ(t.path, path);
            EXPECT_EQ(t.text.metaType(), QMetaType::fromType<QString>()) << "the text itself, not the object";
            told << t.property + QLatin1Char('=') + t.text.toString();
        }
        EXPECT_EQ(told, c.told);
    }
}

// A popover opened is the one active frame a reader is told of, and the
// window under it is active again once it closes: the popover's activation
// goes over the bus beside the bridge, which leaves out a dialog's.
TEST_F(ReaderOverAtSpiTest, AnOpenPopoverIsTheActiveFrameUntilItCloses)
{
    auto *popover = new Popover(fold);
    auto *inside = new InkButton(popover);
    inside->setText(QStringLiteral("Begin"));
    popover->setContent(inside);
    QAccessibleInterface *frame = ax(popover);
    const QString path = AtSpiBus::pathOf(frame);
    auto told = [&] {
        QStringList said;
        for (const AtSpiBus::StateSignal &s : bus->stateSignals())
            if (s.path == path)
                said << s.state + QLatin1Char('=') + QString::number(s.on);
        return said;
    };
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "opened" : "closed");
        bus->clear();
        if (open)
            popover->open(Qt::BottomEdge, inside);
        else
            QTest::keyClick(inside, Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return told().size() >= 2; }, 5000);
        heard();
        EXPECT_EQ(told(),
                  QStringList({open ? QStringLiteral("window:Activate=1") : QStringLiteral("window:Deactivate=1"),
                               QStringLiteral("active=%1").arg(int(open))}));
        EXPECT_EQ(frame->state().active, open);
        EXPECT_EQ(ax(page.get())->state().active, !open);
    }
}

// A sheet, a dialog inside the window, is the one active frame while it
// is up and a frame of its own, so a reader names it and reads it once
// instead of naming the window again; Tab inside it tells no frame anew,
// and once it closes the window is active again.
TEST_F(ReaderOverAtSpiTest, AnOpenSheetIsTheActiveFrameAndTabTellsNoFrameAnew)
{
    fold->setFocus();
    auto *sheet = new SheetDialog(fold, 300);
    sheet->setWindowTitle(QStringLiteral("Change time"));
    auto *column = new QVBoxLayout(sheet->body());
    auto *first = new InkButton;
    first->setText(QStringLiteral("Earlier"));
    auto *second = new InkButton;
    second->setText(QStringLiteral("Later"));
    column->addWidget(first);
    column->addWidget(second);
    const QString sheetPath = AtSpiBus::pathOf(ax(sheet));
    // What the sheet was told (the window's own activation is the
    // bridge's, sent only to a reader that listens for windows).
    auto told = [&](const QString &path) {
        QStringList said;
        for (const AtSpiBus::StateSignal &s : bus->stateSignals())
            if (s.path == path && (s.state.startsWith(QLatin1String("window:")) || s.state == QLatin1String("active")))
                said << s.state + QLatin1Char('=') + QString::number(s.on);
        return said;
    };
    struct Step
    {
        const char *name;
        std::function<void()> act;
        QStringList sheetTold;
        bool sheetActive;
    };
    const QStringList activated{QStringLiteral("window:Activate=1"), QStringLiteral("active=1")};
    const QStringList deactivated{QStringLiteral("window:Deactivate=1"), QStringLiteral("active=0")};
    const std::vector<Step> steps{
        {"opened", [&] { sheet->open(); }, activated, true},
        {"first Tab", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, {}, true},
        {"closed", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, deactivated, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        bus->clear();
        step.act();
        (void)QTest::qWaitFor([&] { return told(sheetPath).size() >= step.sheetTold.size(); }, 5000);
        heard();
        EXPECT_EQ(told(sheetPath), step.sheetTold);
        EXPECT_EQ(ax(sheet)->role(), QAccessible::Dialog);
        EXPECT_EQ(ax(sheet)->text(QAccessible::Name), QStringLiteral("Change time"));
        EXPECT_EQ(ax(sheet)->state().active, step.sheetActive);
        EXPECT_EQ(ax(page.get())->state().active, !step.sheetActive);
        // Up, it stands among the application's frames, as a reader walks
        // up from the focus and down from the application, not inside the
        // window's page.
        QAccessibleInterface *app = ax(qApp);
        EXPECT_EQ(ax(sheet)->parent() == app, step.sheetActive);
        EXPECT_EQ(app->indexOfChild(ax(sheet)) >= 0, step.sheetActive);
        EXPECT_EQ(ax(sheet->parentWidget())->childCount() == 0, step.sheetActive);
    }
    EXPECT_EQ(QApplication::focusWidget(), fold);
}

} // namespace
