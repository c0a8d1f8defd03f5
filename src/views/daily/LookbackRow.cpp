/*
 * One row of the lookback: the line's title over a 2-point bar whose filled length
 * SweepFlow::barWidth works out from the line's minutes, the total minutes and the bar's current
 * width. The bar holds no data of its own; it asks the row each time it paints.
 */
#include "views/daily/LookbackRow.h"

#include "views/daily/SweepFlow.h"
#include "views/ink/TextBlock.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
// The bar: a 2-point strip filled from the leading edge.
class Bar : public QWidget
{
public:
    Bar(const LookbackRow *row, QWidget *parent)
        : QWidget(parent)
        , m_row(row)
    {
        setFixedHeight(2);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const double w = m_row->barWidth();
        // Right to left, the fill is placed against the right edge: a bar 200 wide with a fill of
        // 50 starts at 150.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        painter.fillRect(QRectF(rtl ? width() - w : 0, 0, w, height()), Kiv::actual(0.55));
    }

private:
    const LookbackRow *m_row;
};
} // namespace

LookbackRow::LookbackRow(const Lookback::Line &line, int totalMinutes, QWidget *parent)
    : QWidget(parent)
    , m_line(line)
    , m_total(totalMinutes)
{
    setObjectName(QStringLiteral("sweep.lookbackRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *title = TextBlock::label(line.title, Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::ink}, this);
    column->addWidget(title);
    m_bar = new Bar(this, this);
    column->addWidget(m_bar);
}

double LookbackRow::barWidth() const
{
    // Worked out again at each paint from the bar's current width, so a new width changes the fill
    // with no stored length.
    return SweepFlow::barWidth(m_line.minutes, m_total, m_bar->width());
}
