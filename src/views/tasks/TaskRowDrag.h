#pragma once

#include "core/TaskSource.h"

#include <QObject>
#include <QPoint>
#include <optional>

class QMimeData;
class TaskRowModel;
class QShortcut;
class QWidget;

// Makes a task row draggable onto the other rows of its list, and a place
// to drop them. Attach one to the row (it lives as the row's child) with
// the row's model, and enable it from the row's refresh while the model
// says the task can be moved. A drop goes to the target row's model
// (moveOnto: after a drag within the window on the next turn of the event
// loop, as the list may rebuild its rows while the release is still being
// delivered); a drop the model refuses is refused.
// Alt+Up and Alt+Down on the row (or any control in it) move it one place
// through its model, keep the keyboard on it and tell a screen reader its
// new place.
// While disabled the row is left exactly as it is.
//
// The drag starts from anywhere on the row, its buttons and labels too,
// once a press moves past the desktop's drag distance; a press that does
// not move that far is still the click it was. A text field on the row
// keeps its presses for selecting text. The row's picture follows the
// pointer inside the window; Escape, or the window losing the focus,
// cancels. The program's own drag payload dropped from elsewhere
// (mimeData) is taken as well.
class TaskRowDrag : public QObject
{
    Q_OBJECT
public:
    TaskRowDrag(QWidget *row, TaskRowModel &model);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The enabled reorderable row that holds this widget, if any.
    static TaskRowDrag *of(QWidget *widget);
    // Whether a drag of a row is under way.
    static bool isDragging();

    // Moves the row one place up (-1) or down (1) on the next turn, keeps
    // the focus on it and announces its new place; Alt+Up and Alt+Down on
    // the row call it. False when it cannot move that way.
    bool stepBy(int step);

    // The drag payload: the whole task reference under the program's own
    // type, so a drop names exactly one task and text dragged in from
    // another program is never taken for one.
    static QString mimeType();
    static QMimeData *mimeData(const TaskRef &ref);
    // The reference a drag carries; none for any other payload.
    static std::optional<TaskRef> draggedRef(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Drag;
    friend class Drag;

    QWidget *m_row;
    TaskRowModel &m_model;
    bool m_enabled = false;
    QList<QShortcut *> m_keys;
};
