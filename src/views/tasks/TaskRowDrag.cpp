/*
 * Runs the in-window row drag and the keyboard and payload moves of task rows. Each TaskRowDrag
 * sits on a row as its child. It filters that row's drop events for the program's task-reference
 * payload and owns two Alt+arrow shortcuts that call stepBy. A single Drag object, created with
 * the first TaskRowDrag and parented to the application, filters every application event. A left
 * press on an enabled row arms it, a move past the start distance shows a Ghost that tracks the
 * pointer and scrolls the list, and a release over another enabled row hands the dragged reference
 * to that row's model on a later turn.
 */
#include "views/tasks/TaskRowDrag.h"

#include "core/KivJSON.h"
#include "model/TaskRowModel.h"
#include "views/ink/Announcer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {

// The picture of the dragged row, following the pointer over its window.
class Ghost : public QWidget
{
public:
    Ghost(QWidget *window, const QPixmap &picture)
        : QWidget(window)
        , m_picture(picture)
    {
        // Without this the ghost, lying under the pointer, would be what window->childAt finds at
        // the release, and no target row would ever be found.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // row->grab() yields a pixmap at the screen's device pixel ratio, so the ghost is sized in
        // device-independent pixels: a 300x40 row grabbed at ratio 2 is a 600x80 pixmap and a
        // 300x40 ghost.
        resize(picture.deviceIndependentSize().toSize());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Slightly translucent, so the rows beneath still show faintly through the picture.
        painter.setOpacity(0.95);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// True when the widget or any ancestor below its window is a line edit, text edit, plain text edit
// or spin box; a press there keeps selecting text or moving the caret and never arms a drag. The
// walk stops before the window itself.
bool takesTextPresses(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
    return false;
}

} // namespace

// The one drag of the program: it watches the application's mouse from a
// press on a reorderable row to the release.
class TaskRowDrag::Drag : public QObject
{
public:
    // Built once, on first use, as a child of qApp so it lives as long as the application, and
    // installed as an application-wide filter so it sees each mouse and key event before the
    // widget it is sent to.
    static Drag &instance()
    {
        static Drag *drag = [] {
            auto *d = new Drag(qApp);
            qApp->installEventFilter(d);
            return d;
        }();
        return *drag;
    }

    // A press merely armed has m_source set but no ghost; only a move past the start distance
    // makes the ghost, and with it a drag.
    bool dragging() const { return m_ghost != nullptr; }

protected:
    // Returns true only to swallow what belongs to a drag under way: the moves after it began, the
    // release that ends it and every key press meanwhile (Escape cancels, the rest are dropped).
    // Presses are never swallowed, so a press on a button still reaches it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(watched, static_cast<QMouseEvent *>(event));
        case QEvent::MouseMove:
            return move(static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent *>(event));
        case QEvent::KeyPress:
            if (dragging() && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                cancel();
                return true;
            }
            return dragging();
        case QEvent::ApplicationStateChange:
        case QEvent::WindowDeactivate:
            // Leaving the application or the window drops both a drag and an armed press, so a
            // later release cannot complete either.
            if (dragging() || m_source)
                cancel();
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    bool press(QObject *watched, QMouseEvent *e)
    {
        // A press passed on from a child to its parent is the same press.
        if (m_source && e->globalPosition().toPoint() == m_pressAt)
            return false;
        // Any other press first drops whatever was armed or dragging, then arms anew only for a
        // left press on an enabled row outside text fields.
        cancel();
        auto *widget = qobject_cast<QWidget *>(watched);
        if (e->button() != Qt::LeftButton || !widget || takesTextPresses(widget))
            return false;
        TaskRowDrag *source = TaskRowDrag::of(widget);
        if (!source)
            return false;
        m_source = source;
        m_pressed = widget;
        m_pressAt = e->globalPosition().toPoint();
        // The hot spot is the press point in row coordinates, so the ghost keeps that spot of the
        // row under the pointer: a press 40 px from the row's left edge keeps the ghost's left
        // edge 40 px left of the pointer.
        m_hotSpot = source->m_row->mapFromGlobal(m_pressAt);
        return false;
    }

    bool move(QMouseEvent *e)
    {
        if (!m_source)
            return false;
        // A move with the left button no longer held means the release was not seen here; the
        // armed press is dropped without a drag.
        if (!(e->buttons() & Qt::LeftButton)) {
            cancel();
            return false;
        }
        const QPoint at = e->globalPosition().toPoint();
        if (!dragging()) {
            // With a start distance of 10, a press at (100,200) and a move to (104,205) sum to 9
            // and stay a click; one more pixel starts the drag.
            if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
                return false;
            begin();
        }
        follow(at);
        // From here on each move is swallowed, so the widgets under the pointer see none of them.
        return true;
    }

    bool release(QMouseEvent *e)
    {
        // A release without a drag is left to the widgets, so the click completes; it only
        // disarms.
        if (!dragging()) {
            m_source = nullptr;
            return false;
        }
        const QPoint at = e->globalPosition().toPoint();
        // Copied before finish() clears m_source, and taken as a QPointer so it reads null if the
        // row is destroyed meanwhile; the window is read before the ghost that names it is
        // deleted.
        QPointer<TaskRowDrag> source = m_source;
        QWidget *window = m_ghost->parentWidget();
        finish();
        if (!source || !window)
            return true;
        // The ghost is deleted by now, so childAt finds a widget of the row under the pointer, and
        // of() walks up from it to that row's enabled TaskRowDrag.
        QWidget *under = window->childAt(window->mapFromGlobal(at));
        TaskRowDrag *target = under ? TaskRowDrag::of(under) : nullptr;
        // A drop back on the dragged row moves nothing, though the release is still swallowed.
        if (target && target != source) {
            // On the next turn: the new order may rebuild the list and this row.
            QPointer<TaskRowModel> onto(&target->m_model);
            // The reference is copied by value, so the queued call does not need the source row to
            // still exist.
            const TaskRef dragged = source->m_model.item().ref;
            QTimer::singleShot(0, qApp, [onto, dragged] {
                if (onto)
                    onto->moveOnto(dragged);
            });
        }
        return true;
    }

    void begin()
    {
        QWidget *row = m_source->m_row;
        // The press is the drag's now: the button under it is no longer
        // held, so letting go clicks nothing.
        if (auto *button = qobject_cast<QAbstractButton *>(m_pressed.data()))
            button->setDown(false);
        // The ghost is a child of the row's window, whose coordinates follow() uses to place it.
        m_ghost = new Ghost(row->window(), row->grab());
    }

    void follow(const QPoint &global)
    {
        QWidget *window = m_ghost->parentWidget();
        m_ghost->move(window->mapFromGlobal(global) - m_hotSpot);
        // Near the top or the bottom of its list, the list scrolls.
        for (QWidget *w = m_source ? m_source->m_row->parentWidget() : nullptr; w; w = w->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(w);
            if (!area)
                continue;
            const QPoint inView = area->viewport()->mapFromGlobal(global);
            // Within 24 px of the viewport's top or bottom each move scrolls one single step, so
            // scrolling goes on only while the pointer keeps moving; the break limits it to the
            // nearest enclosing scroll area.
            const int edge = 24;
            QScrollBar *bar = area->verticalScrollBar();
            if (inView.y() < edge)
                bar->setValue(bar->value() - bar->singleStep());
            else if (inView.y() > area->viewport()->height() - edge)
                bar->setValue(bar->value() + bar->singleStep());
            break;
        }
    }

    void finish()
    {
        // Deleting through data() does nothing when the ghost is already gone; clearing the source
        // and pressed widget disarms, so the next press starts from nothing.
        delete m_ghost.data();
        m_ghost = nullptr;
        m_source = nullptr;
        m_pressed = nullptr;
    }

    void cancel() { finish(); }

    QPointer<TaskRowDrag> m_source;
    QPointer<QWidget> m_pressed;
    QPointer<QWidget> m_ghost;
    QPoint m_pressAt;
    QPoint m_hotSpot;
};

TaskRowDrag::TaskRowDrag(QWidget *row, TaskRowModel &model)
    : QObject(row)
    , m_row(row)
    , m_model(model)
{
    // The row's drop events reach eventFilter below; Drag::instance() makes sure the application
    // filter exists before any press on a row.
    row->installEventFilter(this);
    Drag::instance();
    // Alt+Up and Alt+Down move the row one place, as a drag onto its
    // neighbour does, from any control in the row that has the focus (a
    // shortcut, as a button would take the arrows for itself).
    for (const auto &[key, step] : {std::pair{Qt::Key_Up, -1}, std::pair{Qt::Key_Down, 1}}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | key), row);
        // The keys work while the focus is on the row or any widget inside it, and nowhere else in
        // the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Off until setEnabled(true), in step with m_enabled starting false.
        shortcut->setEnabled(false);
        // The init-capture copies the structured binding's value into the lambda.
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { stepBy(step); });
        m_keys << shortcut;
    }
}

// Sets together the flag that of() and both filters check, whether the row takes external drops,
// and both shortcuts.
void TaskRowDrag::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_row->setAcceptDrops(enabled);
    for (QShortcut *shortcut : m_keys)
        shortcut->setEnabled(enabled);
}

TaskRowDrag *TaskRowDrag::of(QWidget *widget)
{
    // At each level only direct children are searched, so a row's TaskRowDrag is found at the row
    // itself; a disabled one is passed over and the walk goes on to the ancestors, stopping after
    // the window.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *r = w->findChild<TaskRowDrag *>(QString(), Qt::FindDirectChildrenOnly); r && r->m_enabled)
            return r;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool TaskRowDrag::isDragging()
{
    return Drag::instance().dragging();
}

bool TaskRowDrag::stepBy(int step)
{
    if (!m_enabled)
        return false;
    // Refused at once when the model's shown state says the row cannot move that way; otherwise
    // the move waits for the next turn, as the shortcut's handler may still be running on a row
    // the move rebuilds.
    if (const TaskRowModel::Shown shown = m_model.shown(); !(step < 0 ? shown.canStepUp : shown.canStepDown))
        return false;
    // The focus stays where it is, on the moved row: the list keeps its
    // rows by task and only lays them out anew. Should the row be rebuilt
    // all the same, the focus goes to the row that shows the task.
    QPointer<QWidget> focused = QApplication::focusWidget();
    QPointer<QWidget> window = m_row->window();
    // Held as QPointers and a copied reference, so the queued call survives the model, the window
    // or the focused widget going away.
    QPointer<TaskRowModel> model(&m_model);
    const TaskRef ref = m_model.item().ref;
    QTimer::singleShot(0, qApp, [model, focused, window, ref, step] {
        // step gives the text to announce, or nothing when the model made no move; nothing is then
        // refocused or announced.
        const std::optional<QString> said = model ? model->step(step) : std::nullopt;
        if (!said || !window)
            return;
        if (focused && focused->isVisible()) {
            if (!focused->hasFocus())
                focused->setFocus(Qt::OtherFocusReason);
        } else {
            for (TaskRowDrag *r : window->findChildren<TaskRowDrag *>())
                if (r->m_enabled && r->m_model.item().ref == ref && r->m_row->isVisible()) {
                    r->m_row->setFocus(Qt::OtherFocusReason);
                    break;
                }
        }
        Announcer::of(window)->announce(*said);
    });
    return true;
}

bool TaskRowDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_row || !m_enabled)
        return false;
    switch (event->type()) {

    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDropEvent *>(event);
        // Enter and move are accepted only for a payload that decodes to a task reference, so
        // nothing else can be dropped on the row.
        if (draggedRef(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        const auto dragged = draggedRef(e->mimeData());
        // A payload that decodes but that the model refuses is ignored as well, so the drop fails
        // at its source.
        if (!dragged || !m_model.moveOnto(*dragged)) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

QString TaskRowDrag::mimeType()
{
    return QStringLiteral("application/x-quillmere-task-ref");
}

QMimeData *TaskRowDrag::mimeData(const TaskRef &ref)
{
    auto *data = new QMimeData;
    // The reference's JSON in compact form, the same form draggedRef reads back.
    data->setData(mimeType(), QJsonDocument(ref.toJson()).toJson(QJsonDocument::Compact));
    return data;
}

std::optional<TaskRef> TaskRowDrag::draggedRef(const QMimeData *data)
{
    // No data, or another format, gives no reference.
    if (!data || !data->hasFormat(mimeType()))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(data->data(mimeType()));
    if (!doc.isObject())
        return std::nullopt;
    // A malformed object makes TaskRef::fromJson throw KivJSON::DecodeError, which is caught here,
    // so a bad payload is just no reference.
    try {
        return TaskRef::fromJson(doc.object());
    } catch (const KivJSON::DecodeError &) {
        return std::nullopt;
    }
}
