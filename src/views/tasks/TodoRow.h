#pragma once

#include "core/TaskSource.h"
#include "platform/time/Clock.h"
#include "stores/LocalTask.h"
#include "views/ink/Animation.h"
#include "views/ink/ViewContext.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <optional>

class CompletionCircle;
class DuePopover;
class EditingTask;
class InkButton;
class NotePopover;
class PlacePopover;
class PlainLineEdit;
class Popover;
class QMenu;
class TaskRowDrag;
class TaskListModel;
class TaskRowModel;
class TextBlock;
class TodoActionPanel;
class TodoNameArea;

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
// under way survive. Every change goes to the model; the list follows the
// model's signals and removes rows from a queued call, never from inside a
// row's own handler.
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

    // list: the list's model, over which the row makes its own; editing:
    // the list's shared rename state (not owned).
    TodoRow(const ViewContext &context, TaskListModel &list, EditingTask *editing, QWidget *parent = nullptr);
    ~TodoRow() override;

    // The task, whether it stands in the past-due group, and whether it is
    // the one just added (tinted; its panel opens by itself after 0.5 s).
    void set(const TodoItem &item, bool overdue, bool justWritten);
    const TodoItem &item() const { return m_item; }
    TaskRowDrag *drag() const { return m_drag; }

    // The view state.
    bool isHovering() const { return m_hovering; }
    // The just-added marks' strength (1 while just added, fading to 0).
    double justWrittenLevel() const { return m_justMark.value(); }
    static constexpr int kJustWrittenFadeMs = 400;
    bool isSelected() const;
    bool isEditing() const;
    bool showsActions() const;
    bool showsDatePicker() const;
    bool showsPlacePicker() const;
    bool showsNote() const;
    // Whether the row holds view state a reload must not lose: an open
    // popover, a rename under way, the highlight of a task just added.
    bool holdsState() const;
    QString subtitle() const;
    QString helpText() const;
    QDateTime pickedDate() const { return m_pickedDate; }
    // The open popovers (null while closed), for tests and the pictures.
    Popover *actionsPopover() const;
    Popover *datePopover() const;
    Popover *placePopover() const;
    Popover *notePopover() const;

    // The actions. Aside: the panel shows without taking the keyboard (the
    // panel of a task just added, while the user goes on typing).
    void openActions(bool aside = false);
    void closeActions();
    void beginEdit();
    void commitEdit();
    // The context menu (the caller owns it).
    QMenu *buildMenu();

    void refresh();

    // What the panel and the menus do. Every change of the task goes through
    // the model's task hub; an outside task's own list is opened in the file
    // manager.
    void begin();
    void setDue(const std::optional<QDateTime> &due);
    void moveToPractice(bool occasional);
    void setAside();
    void deleteTask();
    void openNote();
    void openDueDate();
    void openPlaces();
    void openSource();

    const ViewContext &context() const { return m_context; }
    // The local task of the row, if the local list holds it, and the days
    // it is placed on from today.
    std::optional<LocalTask> localTask() const;
    QList<QDateTime> placedDays() const;
    // The name of the task's source ("向こう" when unknown).
    QString sourceName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setHovering(bool hovering);
    void complete();
    void armJustWritten();

    ViewContext m_context;
    TaskRowModel *m_model;
    EditingTask *m_editing = nullptr;
    TodoItem m_item;
    bool m_hasItem = false;
    bool m_overdue = false;
    bool m_justWritten = false;
    Animation m_justMark;
    bool m_hovering = false;
    QDateTime m_pickedDate;

    CompletionCircle *m_completion = nullptr;
    TodoNameArea *m_nameArea = nullptr;
    TextBlock *m_title = nullptr;
    PlainLineEdit *m_field = nullptr;
    TextBlock *m_subtitle = nullptr;
    QWidget *m_dot = nullptr;
    InkButton *m_noteButton = nullptr;
    InkButton *m_beginButton = nullptr;
    TaskRowDrag *m_drag = nullptr;

    QPointer<Popover> m_actions;
    TodoActionPanel *m_panel = nullptr;
    QPointer<DuePopover> m_datePicker;
    QPointer<PlacePopover> m_placePicker;
    QPointer<NotePopover> m_note;
    Clock::Handle m_justWrittenWait = 0;
    bool m_shownOnce = false;
};
