/*
 * Builds one mode card as a single button: the name, rhythm strip, span and detail labels ignore
 * the mouse, so every press lands on the card itself. setCard fills those children from a ModeCard
 * and gives the button its accessible name and description. The size hints and height-for-width
 * come straight from the column layout, so the wrapped detail line decides the row's height.
 * paintEvent draws the shadow, the raised paper, the hairline and the focus ring inside the shadow
 * margin, each deepened by the hover level.
 */
#include "views/timer/ModeRow.h"

#include "core/Kiv.h"
#include "views/ink/Motion.h"
#include "views/ink/RhythmView.h"
#include "views/ink/SoftShadow.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

ModeRow::ModeRow(const ModeCard &card, QWidget *parent)
    : InkButton(parent)
{
    InkLook look;
    look.hoverMs = 150;
    setLook(look);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *column = new QVBoxLayout(this);
    const QMargins room = shadowRoom();
    // The padding sits inside the shadow room of (3, 1, 3, 5). The text therefore starts 17 from
    // the left, 10 from the top and 17 from the right, and ends 14 above the bottom, which is 14
    // and 9 clear of the card's drawn edge on every side.
    column->setContentsMargins(room.left() + 14, room.top() + 9, room.right() + 14, room.bottom() + 9);
    column->setSpacing(6);

    auto *first = new QHBoxLayout;
    first->setSpacing(12);
    m_name = TextBlock::label(QString(), Kiv::tracked(Kiv::font(16, Kiv::Design::serif), 1.0, 0.12),
                              Tone{Kiv::Colour::ink}, this);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    first->addWidget(m_name);
    m_strip = new RhythmView(this);
    first->addWidget(m_strip);
    // At least 8 between the strip and the span.
    first->addSpacing(8);
    first->addStretch(1);
    m_span = TextBlock::label(QString(), Kiv::font(12, Kiv::Design::serif), Tone{Kiv::Colour::inkSoft}, this);
    // In a narrow card at a large text scale the span takes a second line
    // rather than cutting the name or itself.
    m_span->setMaxLines(2);
    m_span->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_span->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    first->addWidget(m_span);
    column->addLayout(first);

    m_detail = new TextBlock(QString(), Kiv::font(12), Tone{Kiv::Colour::inkFaint}, this);
    // A short line: it wraps between phrases ("25分坐り、" whole), never
    // inside a word.
    m_detail->setBreaksByPhrase(true);
    m_detail->setObjectName(QStringLiteral("timer.mode.detail"));
    column->addWidget(m_detail);

    // Without this, a press on a label would go to the label and the InkButton would never see the
    // click.
    for (QWidget *child : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_strip),
                           static_cast<QWidget *>(m_span), static_cast<QWidget *>(m_detail)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Called last because it writes into m_name, m_strip, m_span and m_detail, which must already
    // exist.
    setCard(card);
}

void ModeRow::setCard(const ModeCard &card)
{
    m_card = card;
    // Each card gets its own object name, the mode's raw value appended to "timer.mode.".
    setObjectName(QStringLiteral("timer.mode.") + rawValue(card.mode));
    setText(card.name);
    setAccessibleName(card.accessibleName);
    // The card is one element to a screen reader: its name says what a
    // press does, its length and its line describe the mode.
    setAccessibleDescription(card.span + QLatin1Char('\n') + card.detail);
    m_name->setText(card.name);
    // The minimum is taken only after the text is set, so it matches the new name; in a tight row
    // the span's two lines give way instead.
    m_name->setMinimumWidth(m_name->sizeHint().width()); // the name is never cut
    m_strip->setRhythm(card.strip.phases, card.strip.endless, card.strip.openEnded, std::nullopt, 5);
    m_span->setText(card.span);
    m_detail->setText(card.detail);
    // The hints depend on the new texts, so the enclosing layout is told to ask again.
    updateGeometry();
}

QSize ModeRow::sizeHint() const
{
    // The layout's margins already include shadowRoom, so these sizes cover the shadow as well as
    // the card.
    return layout()->sizeHint();
}

QSize ModeRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int ModeRow::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void ModeRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = hoverLevel();
    // For a 300×80 row this gives a card at (3, 1), 294×74, leaving room for the shadow below and
    // to the sides.
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    // The cached blur is keyed on the hover level rounded to millionths. While the hover stands
    // still, the same image is reused; each new level during the hover animation renders it again.
    // Its depth and blur are mixed between 0.02/3 and 0.08/8.
    const QImage &shadow = m_shadow.image(
        size(), PaintCache::deviceScale(painter),
        [&](QPainter &p, QSizeF) {
            SoftShadow::draw(p, shape, Kiv::ink(Motion::mix(0.02, 0.08, h)), Motion::mix(3.0, 8.0, h), QPointF(0, 2));
        },
        quint64(std::lround(h * 1e6)));
    // The shadow goes down first, so the paper filled next covers its inner part.
    painter.drawImage(QPointF(0, 0), shadow);
    painter.fillPath(shape, Kiv::paperRaised(Motion::mix(0.55, 1.0, h)));
    painter.strokePath(shape, QPen(Kiv::hairline(Motion::mix(0.45, 1.0, h)), 1));
    if (showsFocusRing()) {
        QPainterPath ring;
        // The ring sits 1.5 outside the card with radius 10 + 1.5, so its corners stay concentric
        // with the card's.
        ring.addRoundedRect(card.adjusted(-1.5, -1.5, 1.5, 1.5), 11.5, 11.5);
        painter.strokePath(ring, QPen(Kiv::indigo(0.6), 1.5));
    }
}
