#pragma once

#include "core/TaskSource.h"
#include "model/TaskRowModel.h"
#include "platform/time/Clock.h"
#include "views/ink/Animation.h"
#include "views/ink/ViewContext.h"

#include <QDateTime>
#include <QWidget>
#include <optional>

class CompletionCircle;
class InkButton;
class PlainLineEdit;
class Popover;
class QMenu;
class TaskListModel;
class TaskRowDrag;
class TextBlock;
class TodoNameArea;
class TodoRowPopovers;

// The card of one open task: a completion circle, the name with a line of
// facts under it (list, due day, first placed day), a vermilion dot on the
// current task and, while the pointer is over the row, the note and
// "begin" buttons. A click on the name opens the action panel
// (TodoActionPanel); the row also hosts the due-date, placement and note
// popovers (DuePopover, PlacePopover, NotePopover), the context menu
// (TodoRowMenu) and the inline rename.
//
// A row belongs to its task reference: the list keeps it across reloads
// and hands it the fresh item with set(), so open popovers and a rename
// under way survive. The row and its pieces read the task from the row's
// model (TaskRowModel) and send every change to it; the row follows the
// model's changed() and opens the popover a piece asks the model for. The
// list removes rows from a queued call, never from inside a row's own
// handler.
class TodoRow : public QWidget
{
    Q_OBJECT
public:
    // The geometry the row's layout, painting and list agree on: the card
    // stands kCardInset in from the row's sides with corners of kCardRadius;
    // the content starts kCardPadding inside the card; the completion
    // circle and the name area (with kNameMargin above and below) give the
    // row its height.
    static constexpr int kCardInset = 12;
    static constexpr int kCardPadding = 14;
    static constexpr double kCardRadius = 9;
    static constexpr int kNameMargin = 6;
    // Every row's height at the scale in effect.
    static int rowHeight();

    // list: the list's model, over which the row makes its own.
    TodoRow(const ViewContext &context, TaskListModel &list, QWidget *parent = nullptr);
    ~TodoRow() override;

    // The task, the open group it stands in (the past-due group colours its
    // facts line; the undated one lets it be moved), and whether it is the
    // one just added (tinted; its panel opens by itself after 0.5 s).
    void set(const TodoItem &item, const TodoGroup &group, bool justWritten);
    const TodoItem &item() const { return m_model->item(); }
    TaskRowModel &model() const { return *m_model; }

    // The list keeps the row of a task closed from it standing in its place
    // for a while (ClosedInPlace): marked done, and deaf to every click and
    // key, so that the second press of a double click or a second Space
    // closes nothing more. A row whose closing is under way is the same.
    void setDone(bool done);
    bool isDone() const { return m_done || m_closing; }

    // The view state.
    bool isHovering() const { return m_hovering; }
    // The just-added marks' strength (1 while just added, fading to 0).
    double justWrittenLevel() const { return m_justMark.value(); }
    static constexpr int kJustWrittenFadeMs = 400;
    bool isEditing() const;
    bool showsActions() const;
    bool showsDatePicker() const;
    bool showsPlacePicker() const;
    bool showsNote() const;
    // Whether the row holds view state a reload must not lose: an open
    // popover, a rename under way, the highlight of a task just added.
    bool holdsState() const;
    QDateTime pickedDate() const;
    // The open popovers (null while closed), for tests and the pictures.
    Popover *actionsPopover() const;
    Popover *datePopover() const;
    Popover *placePopover() const;
    Popover *notePopover() const;

    // The actions. Aside: the panel shows without taking the keyboard (the
    // panel of a task just added, while the user goes on typing).
    // Gives the keyboard to the row itself (its name), as the program's move.
    void takeFocus();
    void openActions(bool aside = false);
    void closeActions();
    void beginEdit();
    void commitEdit();
    // The context menu (the caller owns it).
    QMenu *buildMenu();

    void refresh();

signals:
    // The task was closed from this row: the list keeps the row standing.
    void closed(const TodoItem &item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHovering(bool hovering);
    void complete();
    void armJustWritten();

    ViewContext m_context;
    TaskRowModel *m_model;
    bool m_hasItem = false;
    // What the row shows, as of its last refresh.
    TaskRowModel::Shown m_shown;
    bool m_justWritten = false;
    Animation m_justMark;
    bool m_hovering = false;
    bool m_done = false;
    bool m_closing = false;
    QDateTime m_closedAt; // when this row's closing began

    CompletionCircle *m_completion = nullptr;
    TodoNameArea *m_nameArea = nullptr;
    TextBlock *m_title = nullptr;
    PlainLineEdit *m_field = nullptr;
    TextBlock *m_subtitle = nullptr;
    QWidget *m_dot = nullptr;
    InkButton *m_noteButton = nullptr;
    InkButton *m_beginButton = nullptr;
    TaskRowDrag *m_drag = nullptr;

    // The popovers the row holds, opened by the row or at a piece's ask.
    TodoRowPopovers *m_popovers = nullptr;
    Clock::Handle m_justWrittenWait = 0;
    bool m_shownOnce = false;
};
