/*
 * Reports where the things a user reads or presses on a shown page sit nearer each other, or
 * nearer the page's sides, than the rules allow. A Walk first descends the widget tree from the
 * page and uses kindOf to skip a widget, measure it as one unit, or descend into it. Each unit is
 * stored with the rectangle of what it shows, in its frame: the viewport of the nearest scroll
 * area around it, or the page. check then tests every unit against the page's sides and against
 * every later unit in the same frame, so widget must run first.
 */
#include "support/LayoutSpacing.h"

#include "support/LayoutCheck.h"
#include "views/ink/KivBackground.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/TextBlock.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {

// Writes position then size, so "10,20 30×40" is 30 wide and 40 tall at x 10, y 20.
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// none is skipped and inside is only descended into; every other kind is measured as one unit, and
// shown picks its branch by it.
enum class Kind { none, unit, text, whole, face, painted, inside };

// Where a widget that draws on a clear ground leaves ink.
QRect inkOf(QWidget *w)
{
    // Renders onto a transparent image with no flags, so neither the background nor the children
    // are drawn, and a pixel with alpha above 24 is the widget's own ink; no ink gives an empty
    // rectangle, which is not collected.
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 24)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

// What shows of a widget: its rectangle, or for one that paints itself its
// drawing.
QRect shown(QWidget *w, Kind kind)
{
    // A whole counts as the bounding rectangle of its children, so blank space around its parts is
    // ignored; with no children it falls back to its own rectangle.
    if (kind == Kind::whole && !w->childrenRect().isEmpty())
        return w->childrenRect();
    if (kind == Kind::text) {
        // A text's lines, as wide as they are, where its alignment sets
        // them within its contents.
        auto *block = static_cast<TextBlock *>(w);
        const QFontMetricsF metrics(block->font());
        const Qt::Alignment align = block->alignment();
        const QRect area = w->contentsRect();
        double left = area.right() + 1, right = area.left();
        for (const QString &line : block->linesAt(area.width())) {
            const double wide = std::min<double>(metrics.horizontalAdvance(line), area.width());
            // With contents from x 4 and 100 wide, a 60-wide line starts at 4 + 20 = 24 centred, 4
            // + 40 = 44 right-aligned, and 4 otherwise.
            const double x = area.left()
                             + (align & Qt::AlignHCenter ? (area.width() - wide) / 2
                                : align & Qt::AlignRight ? area.width() - wide
                                                         : 0);
            left = std::min(left, x);
            right = std::max(right, x + wide);
        }
        if (right <= left)
            return {};
        // Only the width is narrowed; fractional edges widen outward, so 24.5 to 84.5 gives x 24
        // and width 85 − 24 = 61.
        return QRect(int(std::floor(left)), 0, int(std::ceil(right) - std::floor(left)), w->height());
    }
    if (kind == Kind::painted)
        return inkOf(w);
    if (kind == Kind::face) {
        const QRect drawn = LayoutCheck::drawnBounds(w);
        return drawn.isNull() ? QRect() : drawn;
    }
    return w->rect();
}

// Order settles a widget that fits several kinds: wholes beat painted, painted beats a painted
// face, and all three beat the widget's type. A TextBlock or QLabel with nothing to show is
// skipped, and any other unlisted widget is descended into.
Kind kindOf(const QWidget *w, const LayoutSpacing::Rules &rules)
{
    if (rules.wholes.contains(w->objectName())
        || rules.wholes.contains(QString::fromLatin1(w->metaObject()->className())))
        return Kind::whole;
    if (rules.painted.contains(w->objectName()))
        return Kind::painted;
    if (LayoutRole::isPaintedFace(w))
        return Kind::face;
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w))
        return Kind::unit;
    if (auto *block = qobject_cast<const TextBlock *>(w))
        return block->text().isEmpty() ? Kind::none : Kind::text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text().isEmpty() && label->pixmap().isNull() ? Kind::none : Kind::unit;
    return Kind::inside;
}

struct Unit
{
    QWidget *widget;
    QRect rect;     // in the content it scrolls with (or the window)
    QWidget *frame; // the viewport it scrolls in, or the window
    QPoint drawnAt; // where what shows starts in the widget
};

class Walk
{
public:
    Walk(QWidget *window, const LayoutSpacing::Rules &rules)
        : m_window(window)
        , m_rules(rules)
    {
    }

    void widget(QWidget *w, QWidget *frame)
    {
        if (w != m_window
            && (!w->isVisible() || w->isWindow() || LayoutRole::isOverlay(w) || qobject_cast<const KivBackground *>(w)))
            return;
        const Kind kind = w == m_window ? Kind::inside : kindOf(w, m_rules);
        if (kind == Kind::none)
            return;
        if (kind != Kind::inside) {
            const QRect own = shown(w, kind);
            if (!own.isEmpty())
                units.append({w, QRect(w->mapTo(frame, own.topLeft()), own.size()), frame, own.topLeft()});
            return;
        }
        // Only children of the viewport are visited, measured in the viewport's coordinates, so
        // they are compared only with each other.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            if (QWidget *viewport = area->viewport())
                for (QObject *o : viewport->children())
                    if (auto *child = qobject_cast<QWidget *>(o))
                        widget(child, viewport);
            return;
        }
        for (QObject *o : w->children())
            if (auto *child = qobject_cast<QWidget *>(o))
                widget(child, frame);
    }

    void check()
    {
        for (int i = 0; i < units.size(); ++i) {
            const Unit &a = units[i];
            edges(a);
            for (int j = i + 1; j < units.size(); ++j) {
                const Unit &b = units[j];
                if (a.frame != b.frame || a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget))
                    continue;
                // Each axis gives the empty pixels between the rectangles, negative where they
                // overlap; QRect's right and bottom are inclusive, hence − 1. For a ending at x 49
                // and b starting at x 58, across is 58 − 49 − 1 = 8, and the larger axis decides.
                const int across = std::max(b.rect.left() - a.rect.right(), a.rect.left() - b.rect.right()) - 1;
                const int down = std::max(b.rect.top() - a.rect.bottom(), a.rect.top() - b.rect.bottom()) - 1;
                const int apart = std::max(across, down);
                if (apart < m_rules.gap)
                    findings.append(QStringLiteral("crowded: %1 at %2 and %3 at %4, %5 apart")
                                        .arg(LayoutCheck::path(a.widget), rectText(a.rect), LayoutCheck::path(b.widget),
                                             rectText(b.rect))
                                        .arg(apart));
            }
        }
    }

    QList<Unit> units;
    QStringList findings;

private:
    // Clear of the window's sides by the margin, measured in the window.
    void edges(const Unit &u)
    {
        // Maps the shown part into the page, since rect may be in a viewport. On a 400-wide page,
        // a 380-wide unit at x 12 is 12 from the left and 400 − 392 = 8 from the right, so with
        // margin 16 it is reported.
        const int left = u.widget->mapTo(m_window, u.drawnAt).x();
        const int right = m_window->width() - (left + u.rect.width());
        if (left < m_rules.margin || right < m_rules.margin)
            findings.append(QStringLiteral("at the edge: %1 at %2, %3 from the left and %4 from the right of %5")
                                .arg(LayoutCheck::path(u.widget), rectText(u.rect))
                                .arg(left)
                                .arg(right)
                                .arg(m_window->width()));
    }

    QWidget *m_window;
    LayoutSpacing::Rules m_rules;
};

} // namespace

QStringList LayoutSpacing::findings(QWidget *window, const Rules &rules)
{
    Walk walk(window, rules);
    if (!window->isVisible())
        return {};
    // The page is its own frame, so units outside any scroll area are measured in page
    // coordinates.
    walk.widget(window, window);
    walk.check();
    return walk.findings;
}
