#include "views/tasks/TodoRow.h"

#include "core/L.h"
#include "model/TaskListModel.h"
#include "model/TaskRowModel.h"
#include "views/ink/Announcer.h"
#include "views/ink/MenuPlace.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/Motion.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/PlainLineEdit.h"
#include "views/tasks/TaskRowDrag.h"
#include "views/ink/SymbolPainter.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/CompletionCircle.h"
#include "views/tasks/TodoNameArea.h"
#include "views/tasks/TodoRowMenu.h"
#include "views/tasks/TodoRowPopovers.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

int TodoRow::rowHeight()
{
    // As tall as its circle or its name area with their margins.
    return std::max(CompletionCircle::boxSize().height(),
                    int(std::ceil(TodoNameArea::kHeight * Kiv::scale())) + 2 * kNameMargin);
}

TodoRow::TodoRow(const ViewContext &context, TaskListModel &list, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(list.makeRow(this))
{
    connect(&m_justMark, &Animation::stepped, this, [this] { update(); });
    setObjectName(QStringLiteral("tasks.row"));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *content = new QHBoxLayout(this);
    content->setContentsMargins(kCardInset + kCardPadding, 0, kCardInset + kCardPadding, 0);
    content->setSpacing(10);

    m_completion = new CompletionCircle;
    m_completion->setObjectName(QStringLiteral("tasks.row.complete"));
    // Tab reaches it; a click leaves the keyboard where it was, so the
    // circle of a closed row never holds it for the pointer's sake.
    m_completion->setFocusPolicy(Qt::TabFocus);
    // A check box to a reader, unchecked until the task is done: the
    // closing is heard as its check, the role never changing under it.
    InkAccessible::setRole(m_completion, QAccessible::CheckBox);
    m_completion->setAccessibleName(L(QStringLiteral("了とする")));
    m_completion->setToolTip(L(QStringLiteral("了とする（完了）")));
    connect(m_completion, &InkButton::clicked, this, &TodoRow::complete);
    content->addWidget(m_completion, 0, Qt::AlignVCenter);

    auto *titleBlock = new QHBoxLayout;
    titleBlock->setContentsMargins(0, kNameMargin, 0, kNameMargin);
    titleBlock->setSpacing(10);
    m_nameArea = new TodoNameArea;
    m_nameArea->setObjectName(QStringLiteral("tasks.row.name"));
    auto *nameBlock = new QVBoxLayout(m_nameArea);
    nameBlock->setContentsMargins(0, 0, 0, 0);
    nameBlock->setSpacing(4);
    nameBlock->addStretch(1);
    m_title = TextBlock::label(QString(), Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::ink});
    m_title->setObjectName(QStringLiteral("tasks.row.title"));
    LayoutRole::setMayElide(m_title); // the user's own title, on one line
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameBlock->addWidget(m_title);
    m_field = new PlainLineEdit;
    m_field->setObjectName(QStringLiteral("tasks.row.renameField"));
    m_field->setFont(Kiv::font(13, Kiv::Design::serif));
    m_field->setAccessibleName(L(QStringLiteral("名前を変える")));
    m_field->hide();
    nameBlock->addWidget(m_field);
    m_subtitle = TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::inkFaint});
    m_subtitle->setObjectName(QStringLiteral("tasks.row.subtitle"));
    // It opens with the list's own name, which may be long: where the line
    // is too narrow, that is cut, and the due and the placed day stay.
    LayoutRole::setMayElide(m_subtitle);
    m_subtitle->setCutsAtStart(true);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameBlock->addWidget(m_subtitle);
    nameBlock->addStretch(1);
    connect(m_nameArea, &QAbstractButton::clicked, this, [this] {
        if (!isEditing() && !isDone())
            openActions();
    });
    // Return and the loss of focus both end a rename; the second does nothing.
    // Return ends it here and goes no further: passed on to the name
    // around the field, it would open the panel as well.
    connect(m_field, &QLineEdit::editingFinished, this, &TodoRow::commitEdit);
    m_field->installEventFilter(this);
    titleBlock->addWidget(m_nameArea, 1);

    m_dot = new QWidget;
    m_dot->setObjectName(QStringLiteral("tasks.row.currentDot"));
    m_dot->setFixedSize(5, 5);
    // Its meaning is read with the task's name (the row's read-out), not
    // as a thing of its own.
    m_dot->setToolTip(L(QStringLiteral("いま選んでいるもの")));
    struct DotPainter : QObject
    {
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            auto *w = static_cast<QWidget *>(watched);
            QPainter painter(w);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Kiv::vermilion());
            painter.drawEllipse(QRectF(w->rect()));
            return true;
        }
    };
    m_dot->installEventFilter(new DotPainter(m_dot));
    titleBlock->addWidget(m_dot, 0, Qt::AlignVCenter);

    InkLook noteLook;
    noteLook.symbol = Symbol::note;
    noteLook.symbolSize = 11 * Kiv::scale();
    noteLook.fixedSize = QSizeF(18, std::ceil(SymbolPainter::size(11 * Kiv::scale()).height()));
    m_noteButton = new InkButton;
    m_noteButton->setObjectName(QStringLiteral("tasks.row.note"));
    m_noteButton->setLook(noteLook);
    connect(m_noteButton, &InkButton::clicked, this, [this] { m_popovers->openNote(); });
    titleBlock->addWidget(m_noteButton, 0, Qt::AlignVCenter);
    m_beginButton = new InkButton(L(QStringLiteral("始める")),
                                  InkLook::plain(Kiv::font(12), {Kiv::Colour::indigo}, {Kiv::Colour::indigo}));
    m_beginButton->setObjectName(QStringLiteral("tasks.row.begin"));
    connect(m_beginButton, &InkButton::clicked, m_model, &TaskRowModel::begin);
    titleBlock->addWidget(m_beginButton, 0, Qt::AlignVCenter);
    content->addLayout(titleBlock, 1);

    m_drag = new TaskRowDrag(this, *m_model);
    m_popovers = new TodoRowPopovers(this, m_context, *m_model);

    // The selected task, the placed days and the rename show as they change.
    connect(m_model, &TaskRowModel::changed, this, &TodoRow::refresh);
    connect(m_model, &TaskRowModel::asked, this, [this](TaskRowModel::Part part) { m_popovers->open(part, m_shown); });
    // Taken to the timer, whose page stands with the keyboard in it by now:
    // a reader is told what the round will be for.
    connect(m_model, &TaskRowModel::begun, this, [this](const QString &said) { Announcer::of(this)->announce(said); });
}

TodoRow::~TodoRow()
{
    if (m_justWrittenWait)
        Clock::current().cancel(m_justWrittenWait);
}

void TodoRow::set(const TodoItem &item, const TodoGroup &group, bool justWritten)
{
    const bool first = !m_hasItem;
    const bool justWrittenChanged = justWritten != m_justWritten;
    m_hasItem = true;
    // Refreshed once below, with the just-added state in place.
    {
        const QSignalBlocker quiet(m_model);
        m_model->set(item, group);
    }
    m_justWritten = justWritten;
    // The marks of a task just added come at once and fade out over 0.4 s
    // (ease-out) when the list lets them go.
    if (justWritten || first)
        m_justMark.setValue(justWritten ? 1 : 0);
    else if (justWrittenChanged)
        m_justMark.start(this, 1, 0, kJustWrittenFadeMs, Motion::easeOut());
    refresh();
    if ((first || justWrittenChanged) && m_shownOnce)
        armJustWritten();
}

void TodoRow::setDone(bool done)
{
    if (done == m_done)
        return;
    m_done = done;
    if (!done)
        m_closedAt = {};
    else if (!m_closedAt.isValid())
        m_closedAt = Clock::current().now();
    refresh();
}

bool TodoRow::isEditing() const
{
    return !m_context.snapshot && m_shown.renaming;
}

bool TodoRow::showsActions() const
{
    return m_popovers->showsActions();
}
bool TodoRow::showsDatePicker() const
{
    return m_popovers->showsDatePicker();
}
bool TodoRow::showsPlacePicker() const
{
    return m_popovers->showsPlacePicker();
}
bool TodoRow::showsNote() const
{
    return m_popovers->showsNote();
}
Popover *TodoRow::actionsPopover() const
{
    return m_popovers->actions();
}
Popover *TodoRow::datePopover() const
{
    return m_popovers->datePicker();
}
Popover *TodoRow::placePopover() const
{
    return m_popovers->placePicker();
}
Popover *TodoRow::notePopover() const
{
    return m_popovers->note();
}
QDateTime TodoRow::pickedDate() const
{
    return m_popovers->pickedDate();
}

bool TodoRow::holdsState() const
{
    return m_popovers->showsAny() || isEditing() || m_justWritten || m_justMark.isRunning();
}

void TodoRow::refresh()
{
    if (!m_hasItem)
        return;
    m_shown = m_model->shown();
    const bool editing = isEditing();
    const bool done = isDone();
    m_title->setText(item().title);
    m_title->setVisible(!editing);
    // A done task's name is struck through, in the softer ink of the
    // closed tasks.
    QFont titleFont = Kiv::font(13, Kiv::Design::serif);
    titleFont.setStrikeOut(done);
    m_title->setFont(titleFont);
    m_title->setTone(done ? Tone{Kiv::Colour::inkSoft} : Tone{Kiv::Colour::ink});
    if (editing && m_field->isHidden()) {
        // The rename starts from the name as it stands, all of it selected.
        m_field->setText(item().title);
        m_field->show();
        m_field->setFocus(Qt::OtherFocusReason);
        m_field->selectAll();
    } else if (!editing && !m_field->isHidden()) {
        // The keyboard that ended the rename stays with the task, on its
        // name, not on whatever follows the field (the next task's circle).
        if (m_field->hasFocus())
            m_nameArea->setFocus(Qt::OtherFocusReason);
        m_field->hide();
    }
    m_subtitle->setText(m_shown.subtitle);
    m_subtitle->setVisible(!m_shown.subtitle.isEmpty());
    m_subtitle->setTone(m_shown.overdue ? Tone{Kiv::Colour::vermilion, 0.9} : Tone{Kiv::Colour::inkFaint});
    m_nameArea->setToolTip(m_shown.helpText);
    m_nameArea->setAccessibleName(item().title);
    m_nameArea->setAccessibleDescription(m_shown.readOut);
    // A done circle is a checked "Mark done" that says the task was closed,
    // once the closing is done (not while it is under way).
    m_completion->setAccessibleDescription(m_done ? L(QStringLiteral("「{0}」を完了にしました。"), item().title)
                                                  : L(QStringLiteral("{0} を終えたことにします"), item().title));
    m_completion->setDone(done);
    // Nothing of a done row but its circle takes the keyboard: Tab goes on
    // to the next task.
    m_nameArea->setFocusPolicy(done ? Qt::NoFocus : Qt::TabFocus);
    m_dot->setVisible(m_shown.selected);

    const bool note = m_shown.hasNote;
    InkLook noteLook = m_noteButton->look();
    noteLook.symbol = note ? Symbol::noteText : Symbol::note;
    noteLook.foreground = noteLook.foregroundHover = note ? Tone{Kiv::Colour::indigo} : Tone{Kiv::Colour::inkSoft};
    m_noteButton->setLook(noteLook);
    m_noteButton->setName(L(QStringLiteral("覚え書き")));
    m_noteButton->setToolTip(m_shown.noteHelp);
    const bool actions = m_hovering && !editing && !done;
    m_noteButton->setVisible(actions);
    m_beginButton->setVisible(actions);
    m_completion->setRowHovered(m_hovering);
    m_drag->setEnabled(!m_context.snapshot && !done && m_shown.canMove);
    m_popovers->refresh(m_shown);
    update();
}

void TodoRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = PaperSheet::outline(QRectF(rect()).adjusted(kCardInset, 0, -kCardInset, 0), kCardRadius);
    painter.fillPath(path, Kiv::paperRaised(m_hovering ? 1.0 : 0.5));
    const double mark = m_justMark.value();
    if (mark > 0)
        painter.fillPath(path, Kiv::indigo(0.12 * mark));
    const QColor outline = Motion::mix(Kiv::hairline(m_hovering ? 1.0 : 0.4), Kiv::indigo(0.55), mark);
    painter.strokePath(path, QPen(outline, 1));
}

void TodoRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void TodoRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void TodoRow::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    refresh();
}

void TodoRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        armJustWritten();
    }
}

void TodoRow::armJustWritten()
{
    if (m_justWrittenWait) {
        Clock::current().cancel(m_justWrittenWait);
        m_justWrittenWait = 0;
    }
    // The panel of a task just added opens by itself after half a second;
    // a wait overtaken by a change (another task added) opens nothing.
    if (!m_justWritten || m_context.snapshot)
        return;
    // It opens aside: the user may be typing the next task already.
    m_justWrittenWait = Clock::current().schedule(500, [this] {
        m_justWrittenWait = 0;
        openActions(true);
    });
}

void TodoRow::complete()
{
    // One press closes one task, said once: a row already closed, or
    // closing, takes no second one, and says nothing again (its checked
    // box tells a reader it is done).
    if (isDone())
        return;
    m_closing = true;
    m_closedAt = Clock::current().now();
    refresh();
    QPointer<TodoRow> self(this);
    QPointer<QWidget> window(this->window());
    const TodoItem closing = item();
    m_model->complete([self, window, closing](const std::optional<QString> &said) {
        if (self) {
            // The list keeps the row standing, done, before the closing
            // under way ends; a refused one leaves the row as it was.
            if (said)
                emit self->closed(closing);
            self->m_closing = false;
            if (!self->m_done)
                self->m_closedAt = {};
            self->refresh();
        }
        // A reader hears which task was closed; the keyboard stays where it
        // was, so nothing speaks over it. Where the reader is told the done
        // circle's new description, that says it, and it is not said twice.
        const bool describedThere =
            self && self->m_done && self->m_completion->hasFocus() && InkAccessible::readerHearsNewDescriptions();
        if (said && window && !describedThere)
            Announcer::of(window)->announce(*said);
    });
}

void TodoRow::takeFocus()
{
    m_nameArea->setFocus(Qt::OtherFocusReason);
}

void TodoRow::closeActions()
{
    m_popovers->closeActions();
}

void TodoRow::openActions(bool aside)
{
    m_popovers->openActions(m_shown, aside);
}

bool TodoRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitEdit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TodoRow::beginEdit()
{
    m_model->beginRename();
}

void TodoRow::commitEdit()
{
    // Out of edit first, so the focus loss that follows commits nothing.
    m_model->endRename(m_field->text());
}

QMenu *TodoRow::buildMenu()
{
    return TodoRowMenu::context(m_context, *m_model, m_shown, this);
}

void TodoRow::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_context.snapshot || isDone())
        return;
    QMenu *menu = buildMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(MenuPlace::at(menu, event->globalPos(), this));
    event->accept();
}
