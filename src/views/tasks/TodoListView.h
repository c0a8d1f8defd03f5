#pragma once

#include "core/Models.h"
#include "model/ClosedInPlace.h"
#include "model/TodoGroups.h"
#include "platform/time/Clock.h"
#include "views/ink/Animation.h"
#include "views/ink/ViewContext.h"

#include <QList>
#include <QWidget>
#include <array>
#include <optional>

class ClosedArchive;
class InkButton;
class PlainLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TaskListModel;
class TodoRowPool;
class TodoRow;

// The tasks tab: a composer line for a new task, the invitation to the
// sweep on its days, then either the empty state or the scrolling list of
// the open tasks in their date groups, the three folded archives of closed
// tasks (finished today, finished before, set down) and, while reminders
// are not connected, a hint that leads to the settings.
//
// It keeps only view state (the composer text, the task just added, the
// archives' flags and pages, the rows of closed tasks that stand in place).
// The list follows its model (TaskListModel) from a queued call: rows are
// kept per task reference, so a reload after one change rebuilds nothing
// but what changed.
//
// Nothing moves under the user's hand: the row of a task closed from its
// circle stands in its place, done, while the user is still there
// (ClosedInPlace), and a row that leaves the list with the keyboard on it
// hands the keyboard to the task now in its place, never to a control that
// would close or change that one.
class TodoListView : public QWidget
{
    Q_OBJECT
public:
    TodoListView(const ViewContext &context, TaskListModel &list, QWidget *parent = nullptr);
    ~TodoListView() override;

    // The rows of the open tasks (tests, pictures).
    TodoRow *rowOf(const TaskRef &ref) const;
    std::optional<TaskRef> justAdded() const { return m_justAdded; }
    // The composer's outline: 0 at rest, 1 while it has the keyboard.
    double composerFocusLevel() const { return m_composerFocus.value(); }
    static constexpr int kComposerFocusMs = 150;
    // Rebuilds the list now (it otherwise follows the model on a later turn).
    void reload();
    // The titles, rows, archives and hint that stand in the list, top to
    // bottom (rows out of view are not built).
    QList<QWidget *> shownInOrder() const;

signals:
    // "設定へ" of the connect hint: the shell opens the settings window.
    void settingsRequested();
    // The invitation to the sweep: the shell begins it.
    void sweepRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitDraft();
    // A task closed from its row: the row stands, done (ClosedInPlace).
    void standClosed(const TodoItem &item);
    // Lets the closed rows go that the user has left.
    void letGoOfClosed();
    // Looks again when the next closed row's moment is over.
    void waitForMoment();
    // Hands the keyboard, held by a row that leaves the list, to the row
    // now in its place (or the one above it, or the composer).
    void keepFocusFrom(TodoRow *leaving, const QList<QWidget *> &laidOut);
    void scheduleReload();
    void scrollToJustAdded();
    // Places the entries on the content sheet and builds the rows in view.
    void place();
    // Keeps the content's children in the order they were laid out.
    void keepChildOrder(const QList<QWidget *> &laidOut);
    int rowHeight() const;

    // One entry of the list: a title, an archive or the hint (widget), or
    // the row of a task (its group and its index there).
    struct Entry
    {
        QWidget *widget = nullptr;
        int group = -1;
        int index = -1;
        int y = 0;
        int height = 0;
    };

    ViewContext m_context;
    TaskListModel &m_list;
    PlainLineEdit *m_composer = nullptr;
    QWidget *m_composerBox = nullptr;
    QWidget *m_sweep = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QList<ShownGroup> m_groups;
    // The model's open groups by rank, handed to their rows.
    std::array<TodoGroup, 4> m_open;
    ClosedInPlace m_closed;
    QList<Entry> m_entries;
    QList<QWidget *> m_sectionTitles; // one per group rank
    QList<ClosedArchive *> m_archives;
    QWidget *m_connectHint = nullptr;
    TodoRowPool *m_pool = nullptr;
    std::optional<TaskRef> m_justAdded;
    // A task brought back from an archive with the keyboard: its row takes
    // the keyboard once it stands among the open tasks.
    std::optional<TaskRef> m_arriving;
    Clock::Handle m_justAddedWait = 0;
    Clock::Handle m_momentWait = 0;
    // Held so the destructor can drop it before QWidget's own destructor
    // moves the focus and the application would call into a half-gone list.
    QMetaObject::Connection m_focusWatch;
    bool m_reloadQueued = false;
    bool m_scrollPending = false;
    Animation m_scrollMotion;
    Animation m_composerFocus;
};
