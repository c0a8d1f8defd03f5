/*
 * Draws a timed plan as a focusable button on the timeline and turns a click, Space, Return or
 * Enter into a popover with two actions, start and edit, each calling the closure given at
 * construction. A press records where it began; a move past the platform's drag distance starts a
 * drag carrying the plan's id, and a drag keeps the release from opening the popover. m_popover is
 * a guarded pointer, cleared when the dismissed popover is deleted.
 */
#include "views/day/PlanItem.h"

#include "core/L.h"
#include "views/day/DayItemTexts.h"
#include "views/day/DayStyle.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/Popover.h"
#include "views/ink/TextBlock.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>

PlanItem::PlanItem(const DayPlan &plan, std::function<void()> start, std::function<void()> edit, QWidget *parent)
    : DayItem(Kiv::Colour::planned, plan.title, DayItemTexts::plan(plan), false, parent)
    , m_plan(plan)
    , m_start(std::move(start))
    , m_edit(std::move(edit))
{
    setObjectName(QStringLiteral("day.plan"));
    InkAccessible::setRole(this, QAccessible::Button);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(plan.title);
    setAccessibleDescription(DayItemTexts::plan(plan));
}

void PlanItem::openActions()
{
    // One popover at a time: pressing again while it is open does nothing.
    if (m_popover)
        return;
    m_popover = new Popover(this);
    auto *content = new QWidget;
    // Padding and the minimum width scale with the display; at scale 2 the padding is 28.
    const int pad = int(14 * Kiv::scale());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(10);
    content->setMinimumWidth(int(220 * Kiv::scale()));
    auto *title = TextBlock::label(m_plan.title, Kiv::font(14, Kiv::Design::serif), Tone{Kiv::Colour::ink}, content);
    title->setMaxLines(2);
    column->addWidget(title);
    InkButton *begin = DayStyle::button(
        L(QStringLiteral("これで始める")),
        DayStyle::filled(13, Kiv::Colour::paper, Kiv::Colour::indigo, QMarginsF(16, 7, 16, 7), Kiv::Design::serif),
        QStringLiteral("day.plan.begin"), content);
    InkButton *edit = DayStyle::button(L(QStringLiteral("時刻を直す")),
                                       DayStyle::outlined(13, Kiv::Colour::planned, Kiv::Colour::planned, 0.45,
                                                          QMarginsF(16, 6, 16, 6), Kiv::Design::serif),
                                       QStringLiteral("day.plan.edit"), content);
    column->addWidget(begin);
    column->addWidget(edit);
    m_popover->setContent(content);
    // Close first, then act: the action may rebuild the row this item is in.
    connect(begin, &InkButton::clicked, this, [this] {
        m_popover->close();
        m_start();
    });
    connect(edit, &InkButton::clicked, this, [this] {
        m_popover->close();
        m_edit();
    });
    // The popover deletes itself once dismissed, which nulls m_popover, so a later press builds a
    // fresh one.
    connect(m_popover, &Popover::dismissed, m_popover, &QObject::deleteLater);
    m_popover->open(Qt::BottomEdge);
}

void PlanItem::mousePressEvent(QMouseEvent *event)
{
    // Each press resets the drag flag; accepting the event keeps the move and release coming to
    // this item.
    m_pressAt = event->position().toPoint();
    m_dragged = false;
    event->accept();
}

void PlanItem::mouseMoveEvent(QMouseEvent *event)
{
    // At most one drag per press, only with the left button held and only when dragging is on.
    if (!m_draggable || !(event->buttons() & Qt::LeftButton) || m_dragged)
        return;
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setText(m_plan.id.toString(QUuid::WithoutBraces));
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    drag->exec(Qt::MoveAction);
}

void PlanItem::mouseReleaseEvent(QMouseEvent *event)
{
    // A release opens the popover only for a left click that ended over the item without dragging.
    if (!m_dragged && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openActions();
    m_dragged = false;
}

void PlanItem::keyPressEvent(QKeyEvent *event)
{
    // Space, Return and Enter open the popover; every other key goes to the base item.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openActions();
        return;
    }
    DayItem::keyPressEvent(event);
}
