// What a screen reader finds on each page, read through QAccessible as the
// AT-SPI bridge reads it: texts are static text or headings, not fillers;
// every control has a name, no two controls share name and description,
// every button can be pressed by its action; and the actions a mouse user
// has are there under their names.
#include "ShownApp.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "sources/TaskHub.h"
#include "views/ink/Announcer.h"
#include "model/TodoGroups.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/TodoRow.h"
#include "model/RunModel.h"

#include <QAccessible>
#include <QSet>

namespace {

// One accessible node, copied into plain values when the tree is walked, so later changes to the
// tree do not alter the list. object can be null for interfaces with no QObject behind them.
struct Element
{
    QAccessible::Role role;
    QString name;
    QString description;
    QString value;
    QAccessible::State state;
    QStringList actions;
    QObject *object;
    QString label; // the text that labels it (a drop-down's label)
};

// The roles that must meet the control rules in the first test: a name, a unique
// label|name|description key, and a press or toggle action for press-style roles. Other roles,
// such as static text, headings and groupings, are walked but not held to these rules.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// The shown elements under an interface, in tree order.
void walk(QAccessibleInterface *iface, QList<Element> &out, int depth = 0)
{
    // The depth limit of 60 keeps a runaway or cyclic tree from recursing without end. A null
    // interface ends that branch.
    if (!iface || depth > 60)
        return;
    const QAccessible::State state = iface->state();
    // An invisible node is skipped along with its whole subtree, so hidden parts of a page never
    // count as found and never clash as duplicates.
    if (state.invisible)
        return;
    Element e{iface->role(),
              iface->text(QAccessible::Name),
              iface->text(QAccessible::Description),
              iface->text(QAccessible::Value),
              state,
              {},
              iface->object(),
              {}};
    if (QAccessibleActionInterface *actions = iface->actionInterface())
        e.actions = actions->actionNames();
    // Only the first labelled-by relation is kept. find also matches on it, so a drop-down, which
    // is named by its chosen entry, can be looked up by the text beside it.
    if (const auto labels = iface->relations(QAccessible::Label); !labels.isEmpty())
        e.label = labels.first().first->text(QAccessible::Name);
    // The parent is added before its children, which gives tree order; the reading-order check in
    // the Alt-arrow test relies on this.
    out << e;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), out, depth + 1);
}

// The walk starts at the window's own interface, so the window itself is the first element.
QList<Element> elementsOf(QWidget *window)
{
    QList<Element> out;
    walk(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

struct AccessibilityTest : ShownApp
{
    QStringList said; // what the announcer said

    void SetUp() override
    {
        ShownApp::SetUp();
        // Uses English texts because every expected name below is English. The Alt-arrow test
        // switches language only at its very end.
        Lang::setForTesting(false);
        // Three local tasks give the task list its rows and give the reorder test exactly three
        // titles.
        for (const char *title : {"Letters", "Garden", "Taxes"})
            rig->local.add(QString::fromLatin1(title));
    }
    // Records what the program says through the main window's announcer.
    void listen()
    {
        // main() is passed as the context object, so the connection is dropped together with the
        // window.
        QObject::connect(Announcer::of(main()), &Announcer::announced, main(),
                         [this](const QString &text) { said << text; });
    }
    // The element of this role named so, or labelled so (a drop-down is
    // named by its chosen entry and labelled by the text beside it).
    static const Element *find(const QList<Element> &all, QAccessible::Role role, const QString &name)
    {
        // Returns the first match in tree order as a pointer into the given list, so the pointer
        // is valid only while that list lives.
        for (const Element &e : all)
            if (e.role == role && (e.name == name || e.label == name))
                return &e;
        return nullptr;
    }
};

TEST_F(AccessibilityTest, EveryPageNamesItsControlsAndHeadsItsSections)
{
    open();
    using R = QAccessible::Role;
    struct Expected
    {
        R role;
        const char *name;
    };
    struct Page
    {
        const char *name;
        std::function<QWidget *()> show;
        QList<Expected> present;
    };
    // The pages are shown in this order, and each show lambda builds on the previous one.
    // Preparation begins a quick run, the paused round skips that preparation and pauses the
    // engine, the task list stops it, and the settings open last.
    const QList<Page> pages = {
        {"mode selection",
         [&] { return static_cast<QWidget *>(main()); },
         {{R::Heading, "What will you turn to?"},
          {R::Heading, "How will you go?"},
          {R::Button, "Begin Ninnun"},
          {R::Button, "Begin Junkō"},
          {R::PageTab, "Samu"},
          {R::Button, "Settings"}}},
        {"preparation",
         [&] {
             rig->settings.setPrepares(true);
             rig->model->run().begin(Mode::quick);
             settle();
             return static_cast<QWidget *>(main());
         },
         {{R::Button, "Tap to begin now"}, {R::Button, "Cancel"}, {R::StaticText, "It will begin on its own"}}},
        {"paused round",
         [&] {
             rig->model->run().skipPreparation();
             rig->collaborators->engine().pause();
             settle();
             return static_cast<QWidget *>(main());
         },
         {{R::Heading, "Savor"},
          {R::Button, "Choose again"},
          {R::Button, "Back"},
          {R::Button, "Resume"},
          {R::Button, "Next"},
          {R::Button, "Let go"}}},
        {"task list",
         [&] {
             rig->collaborators->engine().stop();
             rig->model->setTab(RootTab::tasks);
             settle();
             return static_cast<QWidget *>(main());
         },
         {{R::CheckBox, "Mark done"}, {R::Button, "Letters"}, {R::Button, "Garden"}}},
        {"settings",
         [&] {
             app->openSettings();
             settle();
             return static_cast<QWidget *>(app->window(QStringLiteral("settings")));
         },
         {{R::Heading, "Reading"},
          {R::Heading, "Sound"},
          {R::Heading, "Appearance"},
          {R::Grouping, "Text size"},
          {R::RadioButton, "Default"},
          {R::RadioButton, "Largest"},
          {R::ComboBox, "While sitting"}}},
    };
    for (const Page &page : pages) {
        SCOPED_TRACE(page.name);
        QWidget *window = page.show();
        // Each page is walked afresh after its show lambda, so elements from the previous page are
        // not carried over.
        const QList<Element> all = elementsOf(window);
        for (const Expected &x : page.present)
            EXPECT_TRUE(find(all, x.role, QString::fromUtf8(x.name))) << "no " << int(x.role) << " named " << x.name;
        QSet<QString> seen;
        for (const Element &e : all) {
            const std::string what =
                e.name.toStdString() + " (" + (e.object ? e.object->objectName().toStdString() : "") + ")";
            // No painted text stands as a nameless filler.
            if (qobject_cast<TextBlock *>(e.object)) {
                EXPECT_TRUE(e.role == R::StaticText || e.role == R::Heading) << what;
            }
            // Disabled controls are exempt from the name, uniqueness and action rules.
            if (!isControl(e.role) || e.state.disabled)
                continue;
            EXPECT_FALSE(e.name.trimmed().isEmpty()) << "a control without a name: " << what;
            // The key joins label, name and description with '|'. Two controls clash only when all
            // three match, so buttons that share a name but have different descriptions pass.
            const QString key = e.label + QLatin1Char('|') + e.name + QLatin1Char('|') + e.description;
            EXPECT_FALSE(seen.contains(key)) << "two controls read the same: " << what;
            seen.insert(key);
            if (e.role == R::Button || e.role == R::RadioButton || e.role == R::CheckBox) {
                EXPECT_TRUE(e.actions.contains(QAccessibleActionInterface::pressAction())
                            || e.actions.contains(QAccessibleActionInterface::toggleAction()))
                    << "cannot be pressed: " << what;
            }
        }
        if (QByteArray(page.name) == "settings") {
            // The text size: one radio of four chosen; the drop-down named by
            // its label, its entry as value.
            int checked = 0;
            // Only checked radios whose object name starts with the text-size prefix are counted,
            // so other radio groups on the page do not change the count.
            for (const Element &e : all)
                checked += e.role == R::RadioButton && e.state.checked
                           && e.object->objectName().startsWith(QLatin1String("settings.appearance.textSize"));
            EXPECT_EQ(checked, 1);
            const Element *face = find(all, R::ComboBox, QStringLiteral("While sitting"));
            ASSERT_TRUE(face);
            EXPECT_EQ(face->value, QStringLiteral("Incense"));
        }
        if (QByteArray(page.name) == "task list") {
            // The tabs say which page is shown.
            QStringList selected;
            for (const Element &e : all)
                if (e.role == R::PageTab && e.state.selected)
                    selected << e.name;
            // After setTab(RootTab::tasks), exactly one tab is selected, and it is the Samu tab.
            EXPECT_EQ(selected, QStringList{QStringLiteral("Samu")});
        }
        if (QByteArray(page.name) == "mode selection") {
            const Element *open = find(all, R::Button, QStringLiteral("Begin Ninnun"));
            ASSERT_TRUE(open);
            EXPECT_TRUE(open->description.contains(QStringLiteral("no set time"))) << open->description.toStdString();
        }
    }
}

TEST_F(AccessibilityTest, TheReadersPressBeginsThePreparedRoundAtOnce)
{
    rig->settings.setPrepares(true);
    open();
    rig->model->run().begin(Mode::quick);
    settle();
    ASSERT_TRUE(rig->model->run().preparing());
    const QList<Element> all = elementsOf(main());
    const Element *now = find(all, QAccessible::Button, QStringLiteral("Tap to begin now"));
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->state.focusable);
    QAccessible::queryAccessibleInterface(now->object)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_FALSE(rig->model->run().preparing());
    EXPECT_EQ(rig->collaborators->engine().state(), RunState::running);
}

TEST_F(AccessibilityTest, AltArrowsMoveTheFocusedTaskAndSayWhereItWent)
{
    open();
    rig->model->setTab(RootTab::tasks);
    settle();
    listen();
    // Looks only at visible rows and matches on the item's title.
    auto rowOf = [&](const QString &title) -> TodoRow * {
        for (TodoRow *r : main()->findChildren<TodoRow *>())
            if (r->isVisible() && r->item().title == title)
                return r;
        return nullptr;
    };
    // The order as the task hub holds it, joined with commas. This is compared with the order a
    // reader meets the rows in.
    auto order = [&] {
        QStringList titles;
        for (const TodoItem &item : rig->collaborators->taskHub().items())
            titles << item.title;
        return titles.join(QLatin1Char(','));
    };
    const QString before = order();
    const QStringList titles = before.split(QLatin1Char(','));
    ASSERT_EQ(titles.size(), 3);
    TodoRow *last = rowOf(titles.at(2));
    ASSERT_TRUE(last);
    QWidget *name = last->findChild<QWidget *>(QStringLiteral("tasks.row.name"));
    // Focus goes to the row's name field when the row has one, otherwise to the row itself. The
    // moved-row check accepts either, since it tests for the row or any of its descendants.
    QWidget *target = name ? name : static_cast<QWidget *>(last);
    target->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(target->hasFocus());

    struct Step
    {
        Qt::Key key;
        QStringList order;
        const char *said;
    };
    // Worked example, starting from A,B,C with C focused. Alt+Up gives A,C,B and says 2 of 3. A
    // second Alt+Up gives C,A,B and says 1 of 3. A third press at the top changes nothing and says
    // nothing. Alt+Down returns to A,C,B.
    const QList<Step> steps = {
        {Qt::Key_Up, {titles.at(0), titles.at(2), titles.at(1)}, "Moved to 2 of 3"},
        {Qt::Key_Up, {titles.at(2), titles.at(0), titles.at(1)}, "Moved to 1 of 3"},
        {Qt::Key_Up, {titles.at(2), titles.at(0), titles.at(1)}, nullptr}, // at the top: nothing moves
        {Qt::Key_Down, {titles.at(0), titles.at(2), titles.at(1)}, "Moved to 2 of 3"},
    };
    for (const Step &step : steps) {
        said.clear();
        // The key goes to whichever widget has focus now, since after a move the focus must follow
        // the moved row, as checked below.
        QTest::keyClick(QApplication::focusWidget(), step.key, Qt::AltModifier);
        settle();
        EXPECT_EQ(order(), step.order.join(QLatin1Char(',')));
        // A reader meets the rows in the order shown, not the order they were built in.
        QStringList read;
        for (const Element &e : elementsOf(main()))
            if (auto *row = qobject_cast<TodoRow *>(e.object))
                read << row->item().title;
        EXPECT_EQ(read.join(QLatin1Char(',')), step.order.join(QLatin1Char(',')));
        TodoRow *moved = rowOf(titles.at(2));
        ASSERT_TRUE(moved);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == moved || moved->isAncestorOf(focus))) << "the focus left the moved row";
        if (step.said) {
            ASSERT_EQ(said.size(), 1);
            EXPECT_EQ(said.first(), QString::fromUtf8(step.said));
        } else {
            EXPECT_TRUE(said.isEmpty());
        }
    }
    Lang::setForTesting(true);
    // Checks the other language's wording for moving to place 2 of 5.
    EXPECT_EQ(TodoGroups::placeText(2, 5), QStringLiteral("5件中2番目へ移しました"));
}

TEST_F(AccessibilityTest, APhasesEndAndTheRunsEndAreSaidOnceEachAndTheSecondsNever)
{
    open();
    listen();
    rig->settings.setPrepares(false);
    rig->model->run().begin(Mode::quick);
    settle();
    said.clear();
    // The clock moves on for a minute: nothing is said, and the clock's
    // name is not rewritten each second; a reader asking reads its text.
    QWidget *digits = main()->findChild<QWidget *>(QStringLiteral("timer.clockDigits"));
    ASSERT_TRUE(digits);
    // Sixty one-second pauses carry the quick round's clock past its first minute, so the shown
    // text must start with 24:.
    for (int i = 0; i < 60; ++i)
        pause(1000);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(digits->accessibleName().isEmpty());
    QAccessibleInterface *clock = QAccessible::queryAccessibleInterface(digits);
    EXPECT_EQ(clock->role(), QAccessible::StaticText);
    const QString shown = digits->property("text").toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("24:"))) << shown.toStdString();
    // The clock has no accessible name set, so the name a reader gets is its shown text, and the
    // text interface returns the same.
    EXPECT_EQ(clock->text(QAccessible::Name), shown);
    ASSERT_TRUE(clock->textInterface());
    EXPECT_EQ(clock->textInterface()->text(0, -1), shown);
    // The focus phase runs out: the walk is said once.
    pause(25 * 60 * 1000);
    for (int i = 0; i < 3; ++i)
        pause(1000);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.first(), QStringLiteral("Kinhin (walking)\nStand, and walk slowly"));
    // The walk runs out and the run is over: said once.
    said.clear();
    // Five minutes for the walk plus slack end the run, which is then said exactly once.
    pause(5 * 60 * 1000);
    for (int i = 0; i < 3; ++i)
        pause(1000);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().endsWith(QStringLiteral("\nIchiza"))) << said.first().toStdString();
}

} // namespace
