/*
 * Holds a row's popovers behind QPointers, so one deleted elsewhere reads as null. The shows*
 * checks need both existence and visibility, and the accessors return null unless the popover is
 * visible. In a snapshot context every open call does nothing. The action panel is built once and
 * refreshed before each showing, while each picker and note is replaced on every opening.
 * handOver() closes the panel, opens a picker and, if the picker is dismissed without a choice,
 * reopens the panel on a queued call.
 */
#include "views/tasks/TodoRowPopovers.h"

#include "platform/time/Clock.h"
#include "views/ink/Announcer.h"
#include "views/ink/FocusReturn.h"
#include "views/ink/InkAccessible.h"
#include "views/tasks/DuePopover.h"
#include "views/tasks/NotePopover.h"
#include "views/tasks/PlacePopover.h"
#include "views/tasks/TodoActionPanel.h"
#include "views/tasks/TodoRow.h"

TodoRowPopovers::TodoRowPopovers(TodoRow *row, const ViewContext &context, TaskRowModel &model)
    : QObject(row)
    , m_row(row)
    , m_context(context)
    , m_model(model)
    , m_pickedDate(Clock::current().now())
{
}

bool TodoRowPopovers::showsActions() const
{
    return m_actions && m_actions->isVisible();
}

bool TodoRowPopovers::showsDatePicker() const
{
    return m_datePicker && m_datePicker->isVisible();
}

bool TodoRowPopovers::showsPlacePicker() const
{
    return m_placePicker && m_placePicker->isVisible();
}

bool TodoRowPopovers::showsNote() const
{
    return m_note && m_note->isVisible();
}

Popover *TodoRowPopovers::actions() const
{
    return showsActions() ? m_actions.data() : nullptr;
}

Popover *TodoRowPopovers::datePicker() const
{
    return showsDatePicker() ? m_datePicker.data() : nullptr;
}

Popover *TodoRowPopovers::placePicker() const
{
    return showsPlacePicker() ? m_placePicker.data() : nullptr;
}

Popover *TodoRowPopovers::note() const
{
    return showsNote() ? m_note.data() : nullptr;
}

void TodoRowPopovers::closeActions()
{
    if (m_actions)
        m_actions->close();
}

void TodoRowPopovers::openActions(const TaskRowModel::Shown &shown, bool aside)
{
    if (m_context.snapshot)
        return;
    // Built lazily on the first opening; afterwards the same Popover and panel are reused. The
    // panel's done closes it, and its pickerAsked leads to handOver.
    if (!m_actions) {
        m_actions = new Popover(m_row);
        m_actions->setObjectName(QStringLiteral("tasks.row.actionsPopover"));
        m_panel = new TodoActionPanel(m_context, m_model);
        connect(m_panel, &TodoActionPanel::done, this, &TodoRowPopovers::closeActions);
        connect(m_panel, &TodoActionPanel::pickerAsked, this, &TodoRowPopovers::handOver);
        m_actions->setContent(m_panel);
    }
    // Refreshed on every opening, so a reused panel shows the current task, not the one it was
    // built for.
    m_panel->refresh(shown);
    // The announcement is made only if openAside really left the panel visible. In the normal
    // branch, a closed panel or an aside panel is opened the normal way, while an already open
    // normal panel is left alone.
    if (aside) {
        m_actions->openAside(Qt::BottomEdge);
        // It opens away from the keyboard, which stays in the composer:
        // a reader is told it is there and what it offers.
        if (m_actions->isVisible())
            Announcer::of(m_row)->announce(InkAccessible::textsIn(m_panel).join(QLatin1Char('\n')));
    } else if (!m_actions->isVisible() || m_actions->isAside())
        m_actions->open(Qt::BottomEdge);
}

void TodoRowPopovers::refresh(const TaskRowModel::Shown &shown)
{
    if (m_panel)
        m_panel->refresh(shown);
}

void TodoRowPopovers::openNote()
{
    if (m_context.snapshot)
        return;
    // The previous note is scheduled for deletion and the pointer is moved to a fresh popover at
    // once, so the row never holds two notes.
    if (m_note)
        m_note->deleteLater();
    m_note = new NotePopover(m_row, m_model);
    m_note->openForTyping();
}

void TodoRowPopovers::openDueDate(const TaskRowModel::Shown &shown)
{
    // Only a local task gets a due picker; otherwise nothing opens and m_datePicker is left as it
    // was.
    if (m_context.snapshot || !shown.local)
        return;
    if (m_datePicker)
        m_datePicker->deleteLater();
    m_datePicker = new DuePopover(m_row, m_model);
    // Seeded from the new picker, then kept in step through pickedChanged for pickedDate().
    m_pickedDate = m_datePicker->picked();
    connect(m_datePicker, &DuePopover::pickedChanged, this, [this](const QDateTime &day) { m_pickedDate = day; });
    m_datePicker->openForTyping();
}

void TodoRowPopovers::openPlaces()
{
    if (m_context.snapshot)
        return;
    if (m_placePicker)
        m_placePicker->deleteLater();
    m_placePicker = new PlacePopover(m_row, m_model.placement());
    m_placePicker->open(Qt::BottomEdge);
}

void TodoRowPopovers::open(TaskRowModel::Part part, const TaskRowModel::Shown &shown)
{
    switch (part) {
    case TaskRowModel::Part::due:
        openDueDate(shown);
        break;
    case TaskRowModel::Part::place:
        openPlaces();
        break;
    case TaskRowModel::Part::note:
        openNote();
        break;
    }
}

void TodoRowPopovers::handOver(TaskRowModel::Part part)
{
    // The chip to give focus back to and the shown state are both taken before closeActions, while
    // the panel is still open.
    const FocusReturn chip = FocusReturn::opener(m_actions);
    const TaskRowModel::Shown shown = m_model.shown();
    closeActions();
    Popover *picker = nullptr;
    if (part == TaskRowModel::Part::due) {
        openDueDate(shown);
        picker = m_datePicker;
    } else {
        openPlaces();
        picker = m_placePicker;
    }
    // No picker opened (a snapshot context, or a due picker not opened for an outside task): the
    // panel stays closed.
    if (!picker)
        return;
    // The panel is given back only when the picker is still alive and closed by neither a press
    // outside nor a decided due day.
    connect(picker, &Popover::dismissed, this, [this, picker = QPointer<Popover>(picker), chip] {
        const auto *due = qobject_cast<DuePopover *>(picker.data());
        if (!picker || picker->closedByPressOutside() || (due && due->decided()))
            return;
        // Once the picker's closing is over.
        QMetaObject::invokeMethod(
            this,
            [this, chip] {
                // Queued so the panel reopens after the picker has finished closing; it is skipped
                // if the row is hidden or another popover opened in the meantime.
                if (!m_row->isVisible() || showsAny())
                    return;
                openActions(m_model.shown(), false);
                chip.giveBack();
            },
            Qt::QueuedConnection);
    });
}
