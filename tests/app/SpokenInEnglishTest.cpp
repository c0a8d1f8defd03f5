// What a screen reader reads of every page, for a user whose interface is
// English: no name and no description holds Japanese script, though the
// screens keep some (a round's title 味わう, the terms of the introduction,
// the preparation's steps, the sayings, the marks between two times). Each
// page is read whole through QAccessible, as the AT-SPI bridge reads it,
// popovers, sheets and the other windows with it, and what the program
// said meanwhile with it.
#include "ShownApp.h"
#include "app/FooterBar.h"
#include "core/PomodoroEngine.h"
#include "model/RunModel.h"
#include "model/SweepModel.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "support/JapaneseText.h"
#include "support/RealInput.h"
#include "views/day/DayView.h"
#include "views/day/DeedItem.h"
#include "views/reading/SanshinNotePresenter.h"
#include "views/ink/Announcer.h"
#include "views/ink/SheetDialog.h"
#include "views/tasks/TodoRow.h"

#include <QAccessible>
#include <QDialog>

namespace {

using namespace ModelRigs;

QAccessibleInterface *ax(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

struct SpokenInEnglishTest : ShownApp
{
    QStringList heard;   // "page: what was read", each holding Japanese
    QStringList said;    // every sentence the program said
    QSet<QString> pages; // the pages read
    QString lastRead;

    void SetUp() override
    {
        ShownApp::SetUp();
        Lang::setForTesting(false);
    }

    // Reads every shown element of the program, named or described, and
    // keeps what holds Japanese.
    void read(const QString &page)
    {
        settle();
        pages.insert(page);
        lastRead = page;
        walk(ax(qApp), page, 0);
        for (const QString &sentence : std::as_const(said))
            if (hasJapanese(sentence))
                heard << page + QStringLiteral(": said ") + sentence;
        said.clear();
    }
    void walk(QAccessibleInterface *iface, const QString &page, int depth)
    {
        if (!iface || depth > 60)
            return;
        // Hidden parts are not read, but a drop-down's entries are, though
        // they stand unseen until it opens.
        const bool entry = iface->role() == QAccessible::ListItem && iface->parent()
                           && iface->parent()->role() == QAccessible::ComboBox;
        if (depth > 0 && iface->state().invisible && !entry)
            return;
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
            const QString text = iface->text(t);
            if (hasJapanese(text)) {
                const QString object = iface->object() ? iface->object()->objectName() : QString();
                heard << QStringLiteral("%1: %2 (%3) %4").arg(page, object).arg(int(iface->role())).arg(text);
            }
        }
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i), page, depth + 1);
    }
    void listen(QWidget *window)
    {
        QObject::connect(Announcer::of(window), &Announcer::announced, window,
                         [this](const QString &text) { said << text; });
    }
    // Presses a control as a reader does, through its action.
    void press(QWidget *control)
    {
        ASSERT_TRUE(control) << "nothing to press after " << lastRead.toStdString();
        QAccessibleActionInterface *actions = ax(control)->actionInterface();
        ASSERT_TRUE(actions);
        actions->doAction(QAccessibleActionInterface::pressAction());
        settle();
    }
    // A key on the control, given the keyboard as Tab gives it.
    void key(QWidget *control, Qt::Key key)
    {
        ASSERT_TRUE(control) << "no control after " << lastRead.toStdString();
        control->setFocus(Qt::TabFocusReason);
        RealInput::key(key);
        settle();
    }
    QWidget *inPopup(const char *name) const
    {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    }
    static void closePopups()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        settle();
    }
    void closeSheet(QWidget *sheet)
    {
        if (auto *dialog = qobject_cast<QDialog *>(sheet))
            dialog->reject();
        settle();
    }
    TodoRow *row(const QString &title) const
    {
        for (TodoRow *r : main()->findChildren<TodoRow *>())
            if (r->isVisible() && r->item().title == title)
                return r;
        return nullptr;
    }
};

TEST_F(SpokenInEnglishTest, NoPageIsReadWithJapaneseScript)
{
    // A day with a round without a task (kept as 味わう), a walk (経行), a
    // round written by hand, tasks, a practice and a quiet task to sweep.
    SessionRecord savor = finishedRound(QString(), at(5, 7, 47).addSecs(12));
    savor.title = QStringLiteral("味わう");
    rig->store.append(savor);
    SessionRecord walk = finishedRound(QStringLiteral("経行"), at(5, 8, 12), 300);
    walk.phase = Phase::shortBreak;
    rig->store.append(walk);
    SessionRecord byHand = finishedRound(QStringLiteral("Letters"), at(5, 6), 1800);
    byHand.manual = true;
    rig->store.append(byHand);
    for (const char *title : {"Letters", "Garden"})
        rig->local.add(QString::fromLatin1(title));
    const LocalTask moss = *rig->local.add(QStringLiteral("Water the moss"));
    rig->local.setDaily(moss.id, true);
    const LocalTask old = *rig->local.add(QStringLiteral("Mend the fence"));
    rig->local.setDue(old.id, at(1, 9));
    const LocalTask done = *rig->local.add(QStringLiteral("Sweep the porch"));
    rig->local.complete(done.id, at(5, 8));
    rig->settings.setHasSeenIntro(false);
    rig->settings.setPrepares(true);
    rig->build();
    rig->settings.setHasSeenIntro(false);
    ViewContext context;
    context.settings = &rig->collaborators->settings();
    context.desktop = &desk;
    app = std::make_unique<QuillmereApp>(*rig->model, context);
    app->openWindow(QStringLiteral("timer"));
    main()->resize(RootView::kIdealSize);
    activate(main());
    listen(main());

    // The introduction, page by page.
    for (int page = 1; page <= 3; ++page) {
        read(QStringLiteral("introduction %1").arg(page));
        if (page < 3)
            press(find("intro.main"));
    }
    press(find("intro.main"));
    ASSERT_TRUE(rig->settings.hasSeenIntro());

    // The timer: the mode list with its saying, the rounds picker and the
    // task picker.
    read(QStringLiteral("mode selection"));
    press(find("timer.mode.rounds"));
    read(QStringLiteral("rounds picker"));
    closeSheet(find("timer.roundsSheet"));
    press(find("timer.titleField.list"));
    read(QStringLiteral("task picker"));
    closePopups();

    // The preparation's three steps, the round, paused, the walk, the end.
    rig->model->run().begin(Mode::quick);
    read(QStringLiteral("preparation: body"));
    pause(4000);
    read(QStringLiteral("preparation: breath"));
    pause(6000);
    read(QStringLiteral("preparation: mind"));
    pause(4000);
    read(QStringLiteral("round"));
    rig->collaborators->engine().pause();
    read(QStringLiteral("round paused"));
    rig->collaborators->engine().finishPhase(false);
    read(QStringLiteral("walk"));
    rig->collaborators->engine().finishPhase(true);
    read(QStringLiteral("run's end"));
    rig->collaborators->engine().stop();

    // The task list, a task's panel, its due day and its note, the tasks
    // finished today.
    rig->model->setTab(RootTab::tasks);
    read(QStringLiteral("task list"));
    TodoRow *letters = row(QStringLiteral("Letters"));
    ASSERT_TRUE(letters);
    key(letters->findChild<QWidget *>(QStringLiteral("tasks.row.name")), Qt::Key_Return);
    read(QStringLiteral("task panel"));
    press(inPopup("tasks.due.calendar"));
    read(QStringLiteral("due day"));
    closePopups();
    press(find("tasks.archiveToday"));
    read(QStringLiteral("finished today"));

    // The day page: the round kept as 味わう asks before it goes; the one
    // written by hand opens its editor.
    rig->model->setTab(RootTab::day);
    auto *day = main()->findChild<DayView *>();
    ASSERT_TRUE(day);
    read(QStringLiteral("day page"));
    for (DeedItem *deed : day->findChildren<DeedItem *>()) {
        if (!deed->isVisible())
            continue;
        press(deed);
        ASSERT_TRUE(day->openSheet());
        read(QStringLiteral("deed %1").arg(ax(deed)->text(QAccessible::Name)));
        closeSheet(day->openSheet());
    }

    day->mindNote()->open(Isshin::daishin);
    read(QStringLiteral("the day's mind"));
    day->mindNote()->close();
    settle();

    // The practice shelf and its composer.
    rig->model->setTab(RootTab::daily);
    read(QStringLiteral("practices"));
    press(find("daily.add"));
    read(QStringLiteral("practice composer"));
    closePopups();

    // The sweep, page by page.
    rig->model->sweep().begin();
    read(QStringLiteral("sweep opening"));
    press(find("sweep.begin"));
    read(QStringLiteral("sweep look-back"));
    press(find("sweep.lookbackNext"));
    read(QStringLiteral("sweep review"));
    press(find("sweep.keep"));
    for (const QString &name : {QStringLiteral("tidying"), QStringLiteral("resting")}) {
        read(QStringLiteral("sweep ") + name);
        press(main()->findChild<QWidget *>(QStringLiteral("sweep.%1.another").arg(name)));
        read(QStringLiteral("sweep %1, another").arg(name));
        press(main()->findChild<QWidget *>(QStringLiteral("sweep.%1.next").arg(name)));
    }
    read(QStringLiteral("sweep guide"));
    press(find("sweep.stop"));

    // The footer's how-to; the other windows.
    auto *footer = main()->findChild<FooterBar *>();
    ASSERT_TRUE(footer);
    footer->showHowTo();
    read(QStringLiteral("how-to"));
    closeSheet(footer->howToSheet());
    for (const char *window : {"history", "glossary"}) {
        app->openWindow(QString::fromLatin1(window));
        read(QString::fromLatin1(window));
    }
    app->openSettings();
    read(QStringLiteral("settings"));

    EXPECT_GE(pages.size(), 30);
    EXPECT_TRUE(heard.isEmpty()) << heard.join(u'\n').toStdString();
}

} // namespace
