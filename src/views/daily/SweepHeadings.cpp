#include "views/daily/SweepHeadings.h"

#include "stores/Totonoe.h"
#include "views/daily/SweepFit.h"
#include "views/daily/SweepFlow.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <cmath>

namespace {

constexpr int kSpacing = 14;

} // namespace

SweepHeadings::SweepHeadings(int current, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
    , m_font(Kiv::font(10))
{
    setObjectName(QStringLiteral("sweep.headings"));
    auto *row = new QHBoxLayout(this);
    const int margin = SweepFit::margin(Kiv::scale());
    row->setContentsMargins(margin, 0, margin, 0);
    row->setSpacing(kSpacing);
    row->addStretch(1);
    for (int i = 0; i < int(Totonoe::labels().size()); ++i) {
        const Tone tone{i == current ? Kiv::Colour::ink : Kiv::Colour::inkGhost};
        auto *label = TextBlock::label(SweepFlow::heading(i), m_font, tone, this);
        // Whole on one line where there is room; in a narrow window each
        // heading takes a second line, between its words.
        label->setMaxLines(2);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        row->addWidget(label);
        m_labels << label;
    }
    row->addStretch(1);
    // A reader hears the step the page is at, not the three names.
    InkAccessible::setStaticText(this);
    setAccessibleName(SweepFlow::heading(current));
    // Their texts and font never change: how narrow each may stand is
    // found once.
    for (TextBlock *label : std::as_const(m_labels))
        m_widest << SweepFit::narrowest(label->text(), m_font, 2);
    fitTo(0);
}

QSize SweepHeadings::minimumSizeHint() const
{
    return {0, QWidget::minimumSizeHint().height()};
}

void SweepHeadings::fitTo(int width)
{
    // Each heading at least as wide as it needs to take two lines, broken
    // between its words; where the three cannot stand so side by side, all
    // three are drawn smaller.
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const double room = width - margins.left() - margins.right();
    // (Not laid out yet, or with no room at all: as they are.)
    const double fit = SweepFit::rowShare(m_widest, kSpacing, room * 0.97);
    const double share = width > 0 && fit > 0 ? fit : 1.0;
    QFont shown = m_font;
    shown.setPointSizeF(m_font.pointSizeF() * share);
    for (int i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->setFont(shown);
        m_labels[i]->setMinimumWidth(int(std::ceil(m_widest[i] * share)) + 1);
    }
}
