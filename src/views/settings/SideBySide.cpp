/*
 * Lays a label and a control out in one row and stacks them, label above control, when the widget
 * becomes too narrow for the row. The row needs room for the label's widest unbreakable piece, the
 * spacing and the control's preferred width, so the label may wrap down to one piece per line
 * before the row stacks. resizeEvent checks each new width against that need and calls place only
 * when the mode changes. place sets the direction, spacing and both alignments together and
 * records the mode in m_stacked.
 */
#include "views/settings/SideBySide.h"

#include "views/ink/TextBlock.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kSpacing = 12;

// The widest piece of a text that a line may not break: a word, or in
// Japanese a character with what must stay beside it.
double widestPiece(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    double widest = 0;
    qsizetype from = 0;
    // Each line-break boundary ends one piece that began at the previous boundary. Trimming drops
    // the trailing space, so "hello world" is measured as "hello" and "world".
    while (breaks.toNextBoundary() != -1) {
        const qsizetype to = breaks.position();
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(from, to - from).trimmed()));
        from = to;
    }
    // Stays 0 when no piece has any width.
    return widest;
}
} // namespace

SideBySide::SideBySide(TextBlock *label, QWidget *control, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_control(control)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kSpacing);
    m_layout->addWidget(m_label, 1);
    m_layout->addWidget(m_control, 0);
    // Starts side by side and records that in m_stacked, so the first resize calls place only if
    // it must stack.
    place(false);
}

int SideBySide::sideBySideWidth() const
{
    // Rounds the label width up before the int conversion so the row never asks for less than the
    // text needs. Example: a widest piece of 83.4, spacing 12 and a control of 40 give 84 + 12 +
    // 40 = 136, and any width under 136 stacks.
    return int(std::ceil(widestPiece(m_label->text(), m_label->font()))) + kSpacing + m_control->sizeHint().width();
}

QSize SideBySide::minimumSizeHint() const
{
    // Stacked, the row needs no more than the wider of the two.
    const int width =
        std::max(int(std::ceil(widestPiece(m_label->text(), m_label->font()))), m_control->minimumSizeHint().width());
    // The height comes from the layout in whatever direction it has now.
    return QSize(width, QWidget::minimumSizeHint().height());
}

void SideBySide::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool stacked = event->size().width() < sideBySideWidth();
    if (stacked != m_stacked)
        place(stacked);
}

void SideBySide::place(bool stacked)
{
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked rows sit closer: 6 between label and control instead of 12.
    m_layout->setSpacing(stacked ? kSpacing / 2 : kSpacing);
    // An empty alignment lets the label fill the stacked column's width.
    m_layout->setAlignment(m_label, stacked ? Qt::Alignment() : Qt::AlignVCenter);
    m_layout->setAlignment(m_control, stacked ? Qt::AlignLeft : Qt::AlignVCenter);
}
