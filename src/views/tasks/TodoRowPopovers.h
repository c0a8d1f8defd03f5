#pragma once

#include "model/TaskRowModel.h"
#include "views/ink/ViewContext.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

class DuePopover;
class NotePopover;
class PlacePopover;
class Popover;
class TodoActionPanel;
class TodoRow;

// The popovers a task row holds, anchored on the row: the action panel
// (TodoActionPanel), the due day (DuePopover), the placement (PlacePopover)
// and the note (NotePopover). Each is made when first opened (the panel once,
// the others anew at each opening) and goes with the row.
class TodoRowPopovers : public QObject
{
    Q_OBJECT
public:
    TodoRowPopovers(TodoRow *row, const ViewContext &context, TaskRowModel &model);

    bool showsActions() const;
    bool showsDatePicker() const;
    bool showsPlacePicker() const;
    bool showsNote() const;
    // Whether any of them is open.
    bool showsAny() const { return showsActions() || showsDatePicker() || showsPlacePicker() || showsNote(); }
    // The open popovers (null while closed).
    Popover *actions() const;
    Popover *datePicker() const;
    Popover *placePicker() const;
    Popover *note() const;
    // The day the due-date picker has picked (the task's due day when it
    // opened, else the day it was made).
    QDateTime pickedDate() const { return m_pickedDate; }

    // Aside: the panel shows without taking the keyboard.
    void openActions(const TaskRowModel::Shown &shown, bool aside);
    void closeActions();
    // The popover a piece of the row asked the model for.
    void open(TaskRowModel::Part part, const TaskRowModel::Shown &shown);
    void openNote();
    void openDueDate(const TaskRowModel::Shown &shown);
    void openPlaces();
    // The open panel follows what the row shows.
    void refresh(const TaskRowModel::Shown &shown);

private:
    // The panel handed over to a month picker: the picker closed without a
    // choice (Escape, its own closing) gives the panel back, with the
    // keyboard on the chip that asked for it.
    void handOver(TaskRowModel::Part part);

    TodoRow *m_row;
    ViewContext m_context;
    TaskRowModel &m_model;
    QDateTime m_pickedDate;

    QPointer<Popover> m_actions;
    TodoActionPanel *m_panel = nullptr;
    QPointer<DuePopover> m_datePicker;
    QPointer<PlacePopover> m_placePicker;
    QPointer<NotePopover> m_note;
};
