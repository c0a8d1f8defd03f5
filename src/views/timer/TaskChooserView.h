#pragma once

#include "views/ink/Animation.h"
#include "views/ink/ViewContext.h"
#include "views/timer/TaskChooserList.h"

#include <QListView>
#include <QPointer>
#include <functional>
#include <optional>

class QStandardItemModel;
class RunModel;

// The scrolling list of a task chooser: section headers, task rows (title
// and, when the model gives one, the note line under it) and the undated
// fold, as TaskChooserList lays them out. Rows are painted, not built as
// widgets, so only the rows in view cost anything however long the hub's
// lists grow. Its height follows its content up to a cap, then it scrolls.
//
// Two looks: the task picker's rows (a dot, a paper fill under the pointer)
// and the rounds picker's (a circle holding the row's place in the order).
// A click, Space or Return on a task row, or a screen reader's action on
// it, emits chosen(); on the fold row it flips the fold, which this view
// keeps (closed when built): the undated rows grow from nothing and fade in
// over 0.15 s, and shrink and fade out the same way before they go. Arrows move between rows, skipping headers.
class TaskChooserView : public QListView
{
    Q_OBJECT
public:
    enum class Look { picker, rounds };

    TaskChooserView(RunModel &run, const ViewContext &context, Look look, double maxHeight, QWidget *parent = nullptr);

    // The most it grows to before it scrolls (already at the text scale).
    void setMaxHeight(double height);

    // Lays the rows out again from the lists (the fold keeps its state).
    void setList(const TaskChooserList &list);
    // Shows the run's lists from now on, laid out again only when they
    // change (the run changes often, the lists rarely). With nothing to
    // choose the view hides and `empty` shows in its place; after each
    // change listChanged() lets the chooser around it fit it anew.
    void followRun(QWidget *empty);
    // The rounds look: the place of a title in the order, if chosen.
    void setPositions(std::function<std::optional<int>(const QString &)> positions);
    // Repaints the marks after the order changed.
    void refreshMarks();

    bool showsUndated() const { return m_showsUndated; }
    const QList<TaskChooserList::Row> &rows() const { return m_rows; }
    // The note line of a row, if any ("Due Today · Placed: Tomorrow").
    std::optional<QString> noteOf(int row) const;
    // Where a row lies in the view's viewport (tests click there).
    QRect rowRect(int row) const;
    int rowOf(const QString &title) const;
    int foldRow() const;
    // The share of their height that the undated rows take (1 open, 0
    // closed; between while the fold moves).
    double foldLevel() const { return m_fold.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void chosen(const TodoItem &item);
    // followRun() showed other lists, or the empty state.
    void listChanged();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class Delegate;
    friend class Delegate;

    void rebuild();
    // Whether two rows are the same row of the lists (the same section,
    // task or fold), whatever they show.
    static bool sameRow(const TaskChooserList::Row &a, const TaskChooserList::Row &b);
    // Gives the model's row i what m_rows holds for it.
    void fillRow(int i);
    void refreshFromRun();
    void activate(const QModelIndex &index);
    double rowHeight(int row) const;
    double fullRowHeight(int row) const;
    // A rounds row whose title is in the order.
    bool isChosen(const TaskChooserList::Row &row) const;
    bool isUndated(int row) const { return row >= m_undatedFirst && row < m_undatedFirst + m_undatedCount; }
    void foldStepped();
    double contentHeight() const;
    QMargins padding() const;

    RunModel &m_run;
    Look m_look;
    double m_maxHeight;
    TaskChooserList m_list;
    // While following the run: what shows when there is nothing to choose,
    // and whether the lists have been shown once.
    QPointer<QWidget> m_empty;
    bool m_followed = false;
    QList<TaskChooserList::Row> m_rows;
    QList<std::optional<QString>> m_notes;
    bool m_showsUndated = false;
    Animation m_fold;
    // The undated rows among m_rows (listed while open and while closing).
    int m_undatedFirst = -1;
    int m_undatedCount = 0;
    // The focus ring shows only while the keyboard is in use.
    bool m_keyboardFocus = false;
    std::function<std::optional<int>(const QString &)> m_positions;
    QStandardItemModel *m_model;
};
