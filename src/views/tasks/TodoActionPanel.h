#pragma once

#include "model/DueChipLine.h"
#include "model/TaskRowModel.h"
#include "views/ink/ViewContext.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <optional>

class ChipButton;
class InkButton;
class PlaceDayChips;
class QMenu;
class TextBlock;

// The content of a task row's action panel: the title, "begin with this",
// the placement and due chips of a local task, and the quiet buttons (note,
// rename, "ほかに" with its menu; "open in …" for an outside task). Every
// button hands its work to the row's model, and each one that leads
// elsewhere first asks for the panel to close (done()). The calendar chips
// hand the panel over to their month picker (pickerAsked()): a picker
// closed without a choice gives it back.
class TodoActionPanel : public QWidget
{
    Q_OBJECT
public:
    TodoActionPanel(const ViewContext &context, TaskRowModel &model);

    // Shows the row's task as its model last showed it to the row.
    void refresh(const TaskRowModel::Shown &shown);

signals:
    void done();
    // The due day's or the placement's month picker, in the panel's place.
    void pickerAsked(TaskRowModel::Part part);

private:
    void openMore();

    ViewContext m_context;
    TaskRowModel &m_model;
    TextBlock *m_title = nullptr;
    QWidget *m_localPart = nullptr;
    QWidget *m_placeHolder = nullptr;
    PlaceDayChips *m_place = nullptr;
    QList<QPair<DueChip::Kind, ChipButton *>> m_dueChips;
    InkButton *m_rename = nullptr;
    InkButton *m_more = nullptr;
    InkButton *m_open = nullptr;
    // The folder of an outside task's list, which "open in …" opens.
    std::optional<QString> m_folder;
};
