// Where a fade covers a change of look, worked out from two pictures.
#include "views/ink/Crossfade.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

// A picture of a widget 200 × 120 at a device pixel ratio: paper, a mark
// that never changes in the top-left corner, and a capsule button whose
// fill is a faint tint of `tint` with a dark label.
QImage picture(double dpr, QColor tint, const QString &label, QRect button = QRect(40, 60, 120, 40))
{
    QImage image(QSize(200, 120) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(244, 240, 232));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(4, 4, 10, 10), QColor(60, 60, 60));
    QPainterPath capsule;
    capsule.addRoundedRect(button, 20, 20);
    tint.setAlphaF(0.08);
    painter.fillPath(capsule, tint);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(button, Qt::AlignCenter, label);
    return image;
}

// The button's new tint changes its fill by a level or three of colour,
// its label by far more: the whole capsule fades as one, with no square of
// its fill left out beside covered ones, while the mark that stays the same
// is left alone; at every device pixel ratio, in logical coordinates.
TEST(CrossfadeTest, AChangedThingFadesWholeAndWhatStaysIsLeftAlone)
{
    const QRect button(40, 60, 120, 40);
    for (double dpr : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage old = picture(dpr, QColor(59, 74, 122), QStringLiteral("Pause"));
        EXPECT_TRUE(Crossfade::changedAreas(old, old).isEmpty()) << "the same look";
        const QRegion areas = Crossfade::changedAreas(picture(dpr, QColor(107, 122, 74), QStringLiteral("Pause")), old);
        EXPECT_TRUE(areas.contains(button)) << "the faint fill alone changed";
        EXPECT_FALSE(areas.intersects(QRect(4, 4, 10, 10)));
        const QRegion relabelled =
            Crossfade::changedAreas(picture(dpr, QColor(59, 74, 122), QStringLiteral("Resume")), old);
        // The label's groups make one rectangle, however its letters fall
        // on the squares.
        EXPECT_EQ(relabelled.rectCount(), 1);
        EXPECT_FALSE(relabelled.intersects(QRect(4, 4, 10, 10)));
    }
}

// Two changes far apart fade as two areas, and the paper between them is
// not covered; pictures of different sizes fade whole.
TEST(CrossfadeTest, ChangesFarApartFadeApartAndANewSizeFadesWhole)
{
    QImage old(200, 120, QImage::Format_RGB32);
    old.fill(Qt::white);
    QImage now = old;
    QPainter painter(&now);
    painter.fillRect(QRect(10, 10, 20, 20), Qt::black);
    painter.fillRect(QRect(150, 80, 20, 20), Qt::black);
    painter.end();
    const QRegion areas = Crossfade::changedAreas(now, old);
    EXPECT_EQ(areas.rectCount(), 2);
    EXPECT_TRUE(areas.contains(QRect(10, 10, 20, 20)));
    EXPECT_TRUE(areas.contains(QRect(150, 80, 20, 20)));
    EXPECT_FALSE(areas.intersects(QRect(60, 40, 60, 30)));
    EXPECT_EQ(Crossfade::changedAreas(now.scaled(210, 120), old), QRegion(QRect(0, 0, 210, 120)));
}

// Between two labels on a hovered button the fade goes through the
// button's faint fill, evenly, not the paper (no pale patch inside the
// button, no shape of either label); where a changed thing stands on the
// paper, through the paper; pictures of different sizes have nothing in
// between.
TEST(CrossfadeTest, TheLooksGoThroughWhatMostOfTheChangeStandsOn)
{
    const QColor tint(59, 74, 122);
    const QImage begin = picture(1.0, tint, QStringLiteral("Begin"));
    const QImage pause = picture(1.0, tint, QStringLiteral("Pause"));
    const QImage paper = picture(1.0, Qt::transparent, QString(), QRect());
    const QRegion areas = Crossfade::changedAreas(pause, begin);
    const QImage between = Crossfade::between(begin, pause, paper, areas);
    ASSERT_FALSE(between.isNull());
    const QRgb fill = begin.pixel(60, 80); // inside the capsule, clear of the label
    EXPECT_NE(fill, paper.pixel(60, 80)) << "the fill is not the paper";
    for (const QRect &area : areas)
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ASSERT_LE(std::abs(qGray(between.pixel(x, y)) - qGray(fill)), 2) << x << "," << y;

    // A clock over a clock on the paper: the paper in between.
    QImage one = paper;
    QImage other = paper;
    QPainter(&one).fillRect(QRect(20, 20, 40, 10), QColor(30, 30, 30));
    QPainter(&other).fillRect(QRect(30, 15, 10, 30), QColor(30, 30, 30));
    const QImage overlap = Crossfade::between(one, other, paper, Crossfade::changedAreas(other, one));
    for (const QPoint at : {QPoint(35, 25), QPoint(25, 25), QPoint(35, 40)})
        EXPECT_EQ(overlap.pixel(at), paper.pixel(at)) << at.x() << "," << at.y();
    EXPECT_TRUE(Crossfade::between(one, other.scaled(210, 120), paper, QRegion()).isNull());
}

} // namespace
