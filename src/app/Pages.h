#pragma once

#include "app/WindowActions.h"
#include "views/ink/ViewContext.h"

class AppModel;
class QWidget;

// The screens the shell shows, one builder per place: the pages of the
// main window, the contents of the history and glossary windows, and the
// footer's line of today's mind. Each is built afresh whenever its place
// comes back, and handed the models it uses, made by the application model
// (a screen never sees the application model itself).
namespace Pages {

// The timer tab: the preparation steps, the choice of a mode, the running round.
QWidget *preparation(AppModel &model, const ViewContext &context, QWidget *parent);
QWidget *modeSelection(AppModel &model, const ViewContext &context, QWidget *parent);
QWidget *timer(AppModel &model, const ViewContext &context, QWidget *parent);
// The day page, the task list, the sweep and the shelf of daily practices.
QWidget *day(AppModel &model, const ViewContext &context, const WindowActions &actions, QWidget *parent);
// The task list asks the shell for the settings window.
QWidget *tasks(AppModel &model, const ViewContext &context, const WindowActions &actions, QWidget *parent);
QWidget *sweep(AppModel &model, const ViewContext &context, QWidget *parent);
QWidget *daily(AppModel &model, const ViewContext &context, QWidget *parent);
// The history window's content.
QWidget *history(AppModel &model, const ViewContext &context, QWidget *parent);
// The glossary page: the glossary window and the main window's sheet (no
// model needed).
QWidget *glossary(const ViewContext &context, QWidget *parent);
// The footer's line naming today's mind, with its note; it follows the date.
QWidget *sanshinLine(AppModel &model, const ViewContext &context, QWidget *parent);

} // namespace Pages
