#include "views/timer/IsshinView.h"

#include "core/Kiv.h"
#include "core/LineBreaker.h"
#include "model/RunModel.h"
#include "platform/time/Clock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

struct CardFonts
{
    QFont name = Kiv::tracked(Kiv::font(22, Kiv::Design::serif), 6, 0.72);
    QFont reading = Kiv::font(12);
    QFont line = Kiv::font(14, Kiv::Design::serif);
};

constexpr double kRowSpacing = 10; // between the name and the reading
constexpr double kLineSpacing = 6; // between the row and the line

// The card's line set centred in lines at most `width` wide, ending between
// phrases where it can.
QStringList lineAt(const Isshin &isshin, const CardFonts &f, double width)
{
    if (QFontMetricsF(f.line).horizontalAdvance(isshin.line()) <= width)
        return {isshin.line()};
    QStringList lines = LineBreaker::lines(isshin.line(), f.line, width, LineBreaker::Breaks::phrases);
    if (lines.isEmpty())
        return {QString()};
    // Two lines at most, so that the card keeps one height whichever mind
    // the day has: what a third would hold is cut short on the second.
    if (lines.size() > 2) {
        const QString rest = lines.mid(1).join(QLatin1Char(' '));
        lines = {lines.first(), QFontMetricsF(f.line).elidedText(rest, Qt::ElideRight, width)};
    }
    return lines;
}

int heightFor(const CardFonts &f, int lines)
{
    return int(std::ceil(Kiv::lineHeight(f.name) + kLineSpacing + lines * Kiv::lineHeight(f.line)));
}

} // namespace

IsshinView::IsshinView(const RunModel &run, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_isshin(Isshin::of(Clock::current().now()))
{
    setObjectName(QStringLiteral("timer.isshin"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setIsshin(m_isshin);
    m_given = false;
    // A focus under way at midnight shows the new day's mind from then on.
    if (!m_context.snapshot)
        connect(&run, &RunModel::changed, this, &IsshinView::followToday);
}

void IsshinView::setIsshin(Isshin isshin)
{
    m_given = true;
    m_isshin = isshin;
    setAccessibleName(isshin.name() + QLatin1Char(' ') + isshin.reading() + QLatin1Char(' ') + isshin.line());
    updateGeometry();
    update();
}

void IsshinView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The mind of the present moment is worked out again each time the card
    // appears (a focus may begin on another date than the last one).
    if (!m_context.snapshot)
        followToday();
}

void IsshinView::followToday()
{
    if (m_given)
        return;
    // The run changes often; the card is laid out again only for a new mind.
    const Isshin today = Isshin::of(Clock::current().now());
    if (today == m_isshin)
        return;
    setIsshin(today);
    m_given = false;
}

QSize IsshinView::sizeHint() const
{
    // As wide as the widest of the three minds, each on one line: the card
    // keeps its size when the day turns.
    const CardFonts f;
    double widest = 0;
    for (const Isshin::Case mind : Isshin::allCases()) {
        const Isshin isshin(mind);
        const double row = QFontMetricsF(f.name).horizontalAdvance(isshin.name()) + kRowSpacing
                           + QFontMetricsF(f.reading).horizontalAdvance(isshin.reading());
        widest = std::max({widest, row, QFontMetricsF(f.line).horizontalAdvance(isshin.line())});
    }
    return QSize(int(std::ceil(widest)) + 2, heightFor(f, 1));
}

QSize IsshinView::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

int IsshinView::heightForWidth(int width) const
{
    // As tall as the longest of the three minds' lines needs, so that the
    // screen around the card stands still when the day turns.
    const CardFonts f;
    int lines = 1;
    for (const Isshin::Case mind : Isshin::allCases())
        lines = std::max(lines, int(lineAt(Isshin(mind), f, width).size()));
    return heightFor(f, lines);
}

void IsshinView::draw(QPainter &painter, QSizeF size, Isshin isshin)
{
    const CardFonts f;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double nameHeight = Kiv::lineHeight(f.name);
    const double lineHeight = Kiv::lineHeight(f.line);
    const QStringList lines = lineAt(isshin, f, size.width());
    const double top = (size.height() - nameHeight - kLineSpacing - lines.size() * lineHeight) / 2;

    // The name and the reading share the name's baseline.
    const QFontMetricsF nameMetrics(f.name);
    const QFontMetricsF readingMetrics(f.reading);
    const double readingWidth = readingMetrics.horizontalAdvance(isshin.reading());
    const QString name =
        nameMetrics.elidedText(isshin.name(), Qt::ElideRight, std::max(0.0, size.width() - kRowSpacing - readingWidth));
    const double nameWidth = nameMetrics.horizontalAdvance(name);
    const QString reading = readingMetrics.elidedText(isshin.reading(), Qt::ElideRight,
                                                      std::max(0.0, size.width() - nameWidth - kRowSpacing));
    const double rowWidth = nameWidth + kRowSpacing + readingMetrics.horizontalAdvance(reading);
    const double baseline = Kiv::baselineFor(f.name, top + nameHeight / 2);
    double x = (size.width() - rowWidth) / 2;
    painter.setFont(f.name);
    painter.setPen(Kiv::ink());
    painter.drawText(QPointF(x, baseline), name);
    painter.setFont(f.reading);
    painter.setPen(Kiv::inkFaint());
    painter.drawText(QPointF(x + nameWidth + kRowSpacing, baseline), reading);

    // The line below, in as many lines as the width needs: never cut.
    const QFontMetricsF lineMetrics(f.line);
    painter.setFont(f.line);
    painter.setPen(Kiv::inkSoft());
    double y = top + nameHeight + kLineSpacing;
    for (const QString &line : lines) {
        painter.drawText(QPointF((size.width() - lineMetrics.horizontalAdvance(line)) / 2,
                                 Kiv::baselineFor(f.line, y + lineHeight / 2)),
                         line);
        y += lineHeight;
    }
    painter.restore();
}

void IsshinView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, size(), m_isshin);
}
