#include "views/daily/SweepHeadings.h"

#include "stores/Totonoe.h"
#include "views/daily/SweepFlow.h"
#include "views/daily/SweepParts.h"
#include "views/ink/FlowLayout.h"
#include "views/ink/TextBlock.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

SweepHeadings::SweepHeadings(int current, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
{
    setObjectName(QStringLiteral("sweep.headings"));
    // In a row, centred; where the window is too narrow for the row (a
    // large text size), a heading goes on to a line of its own, whole.
    auto *row = new FlowLayout(14, this);
    row->setCentred(true);
    row->setContentsMargins(SweepParts::kEdge, 0, SweepParts::kEdge, 0);
    for (int i = 0; i < int(Totonoe::labels().size()); ++i) {
        const Tone tone{i == current ? Kiv::Colour::ink : Kiv::Colour::inkGhost};
        auto *label = TextBlock::label(SweepFlow::heading(i), Kiv::font(10), tone, this);
        // Whole on one line where there is room; a heading wider than the
        // whole row takes a second line, broken between its words.
        label->setMaxLines(2);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        double widest = 0;
        for (const QString &word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, QFontMetricsF(label->font()).horizontalAdvance(word));
        label->setMinimumWidth(int(std::ceil(widest)));
        row->addWidget(label);
        m_labels << label;
    }
}
