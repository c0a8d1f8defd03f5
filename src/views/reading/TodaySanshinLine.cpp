/*
 * Draws the footer's clickable line of today's mind. A two-line TextBlock draws the text and lets
 * mouse presses reach the button underneath; the button itself paints only a keyboard focus ring.
 * A click opens the note through its own SanshinNotePresenter, except in still pictures. The mind
 * shown is recomputed when the day changes and each time the line is shown, until setIsshin() pins
 * one. Size hints and height-for-width come from the label.
 */
#include "views/reading/TodaySanshinLine.h"

#include "core/Kiv.h"
#include "model/SanshinModel.h"
#include "views/ink/FocusRing.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/TextBlock.h"
#include "views/reading/SanshinNotePresenter.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

TodaySanshinLine::TodaySanshinLine(SanshinModel &mind, const ViewContext &context, QWidget *parent)
    : QAbstractButton(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("footer.sanshin"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(Isshin::helpTip());
    setAccessibleDescription(Isshin::accessibilityHint());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    m_label = TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::inkSoft}, this);
    m_label->setObjectName(QStringLiteral("footer.sanshinText"));
    // Two lines at most; the layout role lets the label elide the rest.
    m_label->setMaxLines(2);
    LayoutRole::setMayElide(m_label); // cut after its second line
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Mouse presses pass through the label to the button, so clicks anywhere on the text trigger
    // it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);

    // Parented to this line, which also serves as the popover's anchor.
    m_presenter = new SanshinNotePresenter(mind, context, this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Still pictures never open a popover.
        if (!m_context.snapshot)
            m_presenter->open(m_isshin);
    });
    display(SanshinModel::today());
    // Today's mind turns with the date, also while the line stands in view.
    if (!m_context.snapshot)
        connect(&mind, &SanshinModel::dayChanged, this, [this] {
            // A mind given through setIsshin() stays put across date changes.
            if (!m_given)
                display(SanshinModel::today());
        });
}

void TodaySanshinLine::setIsshin(Isshin isshin)
{
    // From here on the line never goes back to today's mind.
    m_given = true;
    display(isshin);
}

void TodaySanshinLine::display(Isshin isshin)
{
    m_isshin = isshin;
    const QString text = isshin.footerLine();
    m_label->setText(text);
    // The button's own text and accessible name are set to the same string as the label, for
    // accessibility and any lookup by text.
    setText(text);
    setAccessibleName(text);
    // The new text may wrap to a different height, so the layout is told to ask again.
    updateGeometry();
}

void TodaySanshinLine::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // Today's mind, worked out again whenever the line appears.
    if (!m_given && !m_context.snapshot)
        display(SanshinModel::today());
}

QSize TodaySanshinLine::sizeHint() const
{
    return m_label->sizeHint();
}

QSize TodaySanshinLine::minimumSizeHint() const
{
    // Width zero lets the footer squeeze the line as narrow as it likes, while the label's minimum
    // height is kept.
    return QSize(0, m_label->minimumSizeHint().height());
}

int TodaySanshinLine::heightForWidth(int width) const
{
    return m_label->heightForWidth(width);
}

void TodaySanshinLine::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // FocusRing decides from the focus reason whether the ring should show; a mouse click gives
    // focus without a ring.
    m_keyboardFocus = FocusRing::shows(event, m_keyboardFocus);
    update();
}

void TodaySanshinLine::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    // Any loss of focus hides the ring until the next keyboard focus.
    m_keyboardFocus = false;
    update();
}

void TodaySanshinLine::paintEvent(QPaintEvent *)
{
    // The label draws the text; the button draws only its focus ring.
    if (!(m_keyboardFocus && hasFocus()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    // Inset by half the 1.5 px pen, so the stroke stays inside the widget.
    ring.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    painter.strokePath(ring, QPen(Kiv::indigo(0.6), 1.5));
}
