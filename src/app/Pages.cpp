/*
 * Builds each screen of the shell as a new widget under `parent`, handing it only the sub-models
 * it reads from AppModel. day() and tasks() also wire their views' requests to WindowActions or
 * the sweep model. Those connections use the view itself as context, so they end when the view is
 * destroyed. WindowActions is captured by copy, but tasks() captures `model` by reference, which
 * the model must outlive.
 */
#include "app/Pages.h"

#include "app/AmbiencePicker.h"
#include "model/AppModel.h"
#include "model/SweepModel.h"
#include "model/TaskListModel.h"
#include "model/HistoryPageModel.h"
#include "model/DayPageModel.h"
#include "model/PracticeShelfModel.h"
#include "model/SanshinModel.h"
#include "model/RunModel.h"
#include "views/daily/DailyView.h"
#include "views/daily/SweepView.h"
#include "views/day/DayView.h"
#include "views/reading/GlossaryView.h"
#include "views/reading/HistoryView.h"
#include "views/reading/TodaySanshinLine.h"
#include "views/tasks/TodoListView.h"
#include "views/timer/ModeSelectionView.h"
#include "views/timer/PreparationView.h"
#include "views/timer/TimerView.h"

namespace Pages {

QWidget *preparation(AppModel &model, const ViewContext &context, QWidget *parent)
{
    return new PreparationView(model.run(), context, parent);
}

QWidget *modeSelection(AppModel &model, const ViewContext &context, QWidget *parent)
{
    return new ModeSelectionView(model.run(), context, parent);
}

QWidget *timer(AppModel &model, const ViewContext &context, QWidget *parent)
{
    auto *view = new TimerView(model.run(), context, parent);
    // The picker is built on the same run model as the timer it sits in.
    view->setAmbiencePicker(new AmbiencePicker(model.run(), context));
    return view;
}

QWidget *day(AppModel &model, const ViewContext &context, const WindowActions &actions, QWidget *parent)
{
    auto *day = new DayView(model.dayPage(), model.sweep(), model.sanshin(), context, parent);
    // The copied `actions` is called for the calendar settings request.
    QObject::connect(day, &DayView::calendarSettingsRequested, day, [actions] { actions.settings(); });
    return day;
}

QWidget *tasks(AppModel &model, const ViewContext &context, const WindowActions &actions, QWidget *parent)
{
    auto *list = new TodoListView(context, model.taskList(), parent);
    QObject::connect(list, &TodoListView::settingsRequested, list, [actions] { actions.settings(); });
    // Only starts the sweep in the model; the sweep page itself comes from sweep().
    QObject::connect(list, &TodoListView::sweepRequested, list, [&model] { model.sweep().begin(); });
    return list;
}

QWidget *sweep(AppModel &model, const ViewContext &context, QWidget *parent)
{
    return new SweepView(model.sweep(), context, parent);
}

QWidget *daily(AppModel &model, const ViewContext &context, QWidget *parent)
{
    return new DailyView(model.practices(), context, parent);
}

QWidget *history(AppModel &model, const ViewContext &context, QWidget *parent)
{
    return new HistoryView(model.historyPage(), context, parent);
}

QWidget *glossary(const ViewContext &context, QWidget *parent)
{
    // The glossary takes only the view context, no model.
    return new GlossaryView(context, parent);
}

QWidget *sanshinLine(AppModel &model, const ViewContext &context, QWidget *parent)
{
    return new TodaySanshinLine(model.sanshin(), context, parent);
}

} // namespace Pages
