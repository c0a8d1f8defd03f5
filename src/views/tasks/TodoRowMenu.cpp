#include "views/tasks/TodoRowMenu.h"

#include "core/L.h"
#include "model/AppModel.h"
#include "platform/time/Clock.h"
#include "model/PlaceDay.h"
#include "views/tasks/TodoRow.h"
#include "model/TodoRowText.h"

#include <QMenu>

void TodoRowMenu::addLeaving(QMenu *menu, TodoRow *row)
{
    menu->addAction(L(QStringLiteral("行持（日々）に移す")), row, [row] { row->moveToPractice(false); });
    menu->addAction(L(QStringLiteral("行持（折々）に移す")), row, [row] { row->moveToPractice(true); });
    menu->addSeparator();
    menu->addAction(L(QStringLiteral("放下する（やらないと決める）")), row, &TodoRow::setAside);
    menu->addAction(L(QStringLiteral("消す")), row, &TodoRow::deleteTask);
}

QMenu *TodoRowMenu::more(TodoRow *row, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("tasks.row.panel.moreMenu"));
    addLeaving(menu, row);
    return menu;
}

QMenu *TodoRowMenu::context(TodoRow *row)
{
    auto *menu = new QMenu(row);
    menu->setObjectName(QStringLiteral("tasks.row.menu"));
    menu->addAction(L(QStringLiteral("これで始める")), row, &TodoRow::begin);
    if (!TodoRowText::isLocal(row->item().ref)) {
        const QString name = row->sourceName();
        menu->addSeparator();
        menu->addAction(L(QStringLiteral("覚え書き…")), row, &TodoRow::openNote);
        menu->addSeparator();
        menu->addAction(L(QStringLiteral("{0}で開いて直す"), name), row, &TodoRow::openSource);
        QAction *inert = menu->addAction(L(QStringLiteral("名前と期限は{0}側で"), name));
        inert->setEnabled(false);
        return menu;
    }
    menu->addSeparator();
    QMenu *due = menu->addMenu(L(QStringLiteral("いつまでに")));
    due->addAction(L(QStringLiteral("今日のうちに")), row,
                   [row] { row->setDue(PlaceDay::day(0, Clock::current().now())); });
    due->addAction(L(QStringLiteral("明日")), row, [row] { row->setDue(PlaceDay::day(1, Clock::current().now())); });
    due->addAction(L(QStringLiteral("日を選ぶ…")), row, &TodoRow::openDueDate);
    due->addSeparator();
    due->addAction(L(QStringLiteral("日を決めない")), row, [row] { row->setDue(std::nullopt); });
    if (const std::optional<LocalTask> task = row->localTask()) {
        AppModel *model = row->context().model;
        QMenu *place = menu->addMenu(L(QStringLiteral("置く")));
        const LocalTask &t = *task;
        place->addAction(L(QStringLiteral("今日に置く")), row,
                         [model, t] { model->placeOnDay(t, PlaceDay::day(0, Clock::current().now())); });
        place->addAction(L(QStringLiteral("明日に置く")), row,
                         [model, t] { model->placeOnDay(t, PlaceDay::day(1, Clock::current().now())); });
        place->addAction(L(QStringLiteral("日を選んで置く…")), row, &TodoRow::openPlaces);
        if (!row->placedDays().isEmpty()) {
            place->addSeparator();
            place->addAction(L(QStringLiteral("置いたのを外す")), row,
                             [model, t] { model->unplaceFrom(t.id, Clock::current().now()); });
        }
    }
    menu->addSeparator();
    QMenu *edit = menu->addMenu(L(QStringLiteral("直す")));
    edit->addAction(L(QStringLiteral("覚え書き…")), row, &TodoRow::openNote);
    edit->addAction(L(QStringLiteral("名前を変える")), row, &TodoRow::beginEdit);
    edit->addSeparator();
    addLeaving(edit, row);
    return menu;
}
