/*
 * Builds the row's menus from QMenu actions whose slots call the row's TaskRowModel, or its
 * TaskPlacement for the placing entries. context() branches on shown.local: an outside task gets a
 * short menu and returns early, while a local task gets the due, place and edit submenus.
 * addLeaving() adds the entries shared by the edit submenu and more(). Each action is connected
 * with the model or placement as its context object, so Qt drops the connection once that object
 * is destroyed.
 */
#include "views/tasks/TodoRowMenu.h"

#include "core/L.h"
#include "model/PlaceDay.h"
#include "model/TaskPlacement.h"
#include "model/TaskRowModel.h"
#include "platform/desktop/Desktop.h"
#include "platform/time/Clock.h"

#include <QMenu>

// The two practice entries differ only in the flag handed to moveToPractice; setDown and remove
// are connected straight to the model's member functions.
void TodoRowMenu::addLeaving(QMenu *menu, TaskRowModel &model)
{
    // The lambdas capture a raw pointer; using m as each connection's context keeps them from
    // running after the model is gone.
    TaskRowModel *m = &model;
    menu->addAction(L(QStringLiteral("行持（日々）に移す")), m, [m] { m->moveToPractice(false); });
    menu->addAction(L(QStringLiteral("行持（折々）に移す")), m, [m] { m->moveToPractice(true); });
    menu->addSeparator();
    menu->addAction(L(QStringLiteral("放下する（やらないと決める）")), m, &TaskRowModel::setDown);
    menu->addAction(L(QStringLiteral("消す")), m, &TaskRowModel::remove);
}

QMenu *TodoRowMenu::more(TaskRowModel &model, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("tasks.row.panel.moreMenu"));
    addLeaving(menu, model);
    return menu;
}

QMenu *TodoRowMenu::context(const ViewContext &context, TaskRowModel &model, const TaskRowModel::Shown &shown,
                            QWidget *row)
{
    TaskRowModel *m = &model;
    auto *menu = new QMenu(row);
    menu->setObjectName(QStringLiteral("tasks.row.menu"));
    menu->addAction(L(QStringLiteral("これで始める")), m, &TaskRowModel::begin);
    // Turns a Part into a slot that calls ask(part), so an entry never opens a popover itself but
    // leaves the opening to the row, which follows the model.
    const auto asking = [m](TaskRowModel::Part part) { return [m, part] { m->ask(part); }; };
    // An outside task gets only the note, the open-in-folder entry and a disabled hint, then
    // returns, so no due, place or edit entries are added for it.
    if (!shown.local) {
        const QString &name = shown.sourceName;
        menu->addSeparator();
        menu->addAction(L(QStringLiteral("覚え書き…")), m, asking(TaskRowModel::Part::note));
        menu->addSeparator();
        // The folder is copied into the lambda (and context with it), so the action does not
        // depend on `shown` living past the menu's building; an empty folder makes the entry do
        // nothing.
        menu->addAction(L(QStringLiteral("{0}で開いて直す"), name), m, [folder = shown.sourceFolder, context] {
            // A reminder is edited in the file manager's view of its list folder.
            if (folder)
                context.desk().openFolder(*folder);
        });
        // Disabled on purpose: it only tells where the name and due day are edited.
        QAction *inert = menu->addAction(L(QStringLiteral("名前と期限は{0}側で"), name));
        inert->setEnabled(false);
        return menu;
    }
    menu->addSeparator();
    QMenu *due = menu->addMenu(L(QStringLiteral("いつまでに")));
    // setDueIn takes a day offset: 0 for today, 1 for tomorrow.
    due->addAction(L(QStringLiteral("今日のうちに")), m, [m] { m->setDueIn(0); });
    due->addAction(L(QStringLiteral("明日")), m, [m] { m->setDueIn(1); });
    due->addAction(L(QStringLiteral("日を選ぶ…")), m, asking(TaskRowModel::Part::due));
    due->addSeparator();
    due->addAction(L(QStringLiteral("日を決めない")), m, [m] { m->setDue(std::nullopt); });
    // A model without a placement gets no place submenu at all.
    if (TaskPlacement *placement = model.placement()) {
        QMenu *place = menu->addMenu(L(QStringLiteral("置く")));
        place->addAction(L(QStringLiteral("今日に置く")), placement,
                         [placement] { placement->placeOn(PlaceDay::day(0, Clock::current().now())); });
        place->addAction(L(QStringLiteral("明日に置く")), placement,
                         [placement] { placement->placeOn(PlaceDay::day(1, Clock::current().now())); });
        place->addAction(L(QStringLiteral("日を選んで置く…")), m, asking(TaskRowModel::Part::place));
        // Checked when the menu is built: the unplace entry appears only if the task already had
        // placed days then.
        if (!placement->placedDays().isEmpty()) {
            place->addSeparator();
            place->addAction(L(QStringLiteral("置いたのを外す")), placement,
                             [placement] { placement->unplaceFrom(Clock::current().now()); });
        }
    }
    menu->addSeparator();
    QMenu *edit = menu->addMenu(L(QStringLiteral("直す")));
    edit->addAction(L(QStringLiteral("覚え書き…")), m, asking(TaskRowModel::Part::note));
    edit->addAction(L(QStringLiteral("名前を変える")), m, &TaskRowModel::beginRename);
    edit->addSeparator();
    addLeaving(edit, model);
    return menu;
}
