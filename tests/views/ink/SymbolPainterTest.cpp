/*
 * Checks the symbol set and how it is drawn. Each listed name must parse to a symbol and print
 * back the same, and each weight must give a non-empty outline within the unit square. The other
 * tests paint symbols into transparent ARGB images and read the alpha channel to measure ink,
 * overlap where strokes cross, sharpness at a doubled pixel ratio, and the size a label asks for.
 */
#include "views/ViewTest.h"
#include "views/ink/SymbolLabel.h"
#include "views/ink/SymbolPainter.h"

#include <QImage>
#include <QPainter>

namespace {

using SymbolPainterTest = ViewTest;

// Every symbol the screens name is drawn.
TEST_F(SymbolPainterTest, EveryNamedSymbolHasAnOutlineInsideItsSquare)
{
    // This list must hold as many names as SymbolName::all(), so a new symbol needs its name added
    // here or the count check below fails.
    const char *names[] = {"pin",
                           "pin.fill",
                           "list.bullet",
                           "speaker.wave.2",
                           "speaker.slash",
                           "checkmark",
                           "checkmark.circle.fill",
                           "questionmark.circle",
                           "character.book.closed",
                           "slider.horizontal.3",
                           "xmark",
                           "chevron.left",
                           "chevron.right",
                           "chevron.up",
                           "chevron.down",
                           "arrow.clockwise",
                           "arrow.uturn.left.circle",
                           "plus",
                           "note",
                           "note.text",
                           "calendar",
                           "circle",
                           "largecircle.fill.circle",
                           "line.3.horizontal"};
    // The equal counts, together with each name parsing, catch a symbol present in all() but
    // missing here, as long as the names listed are distinct.
    EXPECT_EQ(std::size(names), size_t(SymbolName::all().size()));
    for (const char *name : names) {
        const auto symbol = SymbolName::parse(QString::fromLatin1(name));
        ASSERT_TRUE(symbol) << name;
        // Round trip: of() must give back the exact text that parse() accepted.
        EXPECT_EQ(SymbolName::of(*symbol), QLatin1String(name));
        for (SymbolWeight weight : {SymbolWeight::light, SymbolWeight::regular, SymbolWeight::medium}) {
            const QPainterPath &path = SymbolPainter::path(*symbol, weight);
            ASSERT_FALSE(path.isEmpty()) << name;
            // Every weight's outline must lie inside the 0..1 box.
            EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(path.boundingRect())) << name;
        }
    }
    // A name outside the set parses to nothing.
    EXPECT_FALSE(SymbolName::parse(u"trash"));
}

TEST_F(SymbolPainterTest, FilledAndHeavierSymbolsCoverMoreInk)
{
    // Ink is the sum of each pixel's alpha as a fraction, so a fully covered pixel counts 1 and a
    // fully inked 64 × 64 square would sum to 4096.
    auto inkOf = [](Symbol symbol, SymbolWeight weight) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        SymbolPainter::paint(p, QRectF(0, 0, 64, 64), symbol, Qt::black, weight);
        p.end();
        double sum = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sum += qAlpha(image.pixel(x, y)) / 255.0;
        return sum;
    };
    // The filled pin must carry at least 30% more ink than its outline at the same weight.
    EXPECT_GT(inkOf(Symbol::pinFill, SymbolWeight::regular), inkOf(Symbol::pin, SymbolWeight::regular) * 1.3);
    EXPECT_GT(inkOf(Symbol::checkmark, SymbolWeight::medium), inkOf(Symbol::checkmark, SymbolWeight::light));
    // The check is cut out of its disc.
    EXPECT_LT(inkOf(Symbol::checkmarkCircleFill, SymbolWeight::regular), M_PI * 0.44 * 0.44 * 64 * 64);
}

TEST_F(SymbolPainterTest, ATranslucentSymbolIsEvenWhereItsStrokesCross)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The colour has alpha 100 of 255. If the two strokes were painted one after the other, the
    // crossing would get more alpha than the point (35, 35), which lies on one diagonal only.
    SymbolPainter::paint(p, QRectF(0, 0, 100, 100), Symbol::xmark, QColor(0, 0, 0, 100));
    p.end();
    // The centre, where the two strokes cross, is no darker than one stroke.
    EXPECT_EQ(qAlpha(image.pixel(50, 50)), qAlpha(image.pixel(35, 35)));
}

TEST_F(SymbolPainterTest, SymbolsAreSharpAtTwiceThePixelRatio)
{
    // Drawn at 2×, a symbol covers four times the pixels, not a blown-up 1×.
    auto edgePixels = [](double dpr) {
        // At a ratio of 2 the buffer holds 48 × 48 device pixels, while the painting still uses
        // the 24 × 24 logical rect.
        QImage image(QSize(int(24 * dpr), int(24 * dpr)), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        SymbolPainter::paint(p, QRectF(0, 0, 24, 24), Symbol::chevronRight, Qt::black);
        p.end();
        int partial = 0, solid = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(image.pixel(x, y));
                // Pixels with alpha strictly between 0 and 255 are antialiased edge; pixels at 255
                // are solid core.
                partial += a > 0 && a < 255 ? 1 : 0;
                solid += a == 255 ? 1 : 0;
            }
        return std::pair(partial, solid);
    };
    const auto [partial1, solid1] = edgePixels(1);
    const auto [partial2, solid2] = edgePixels(2);
    // Doubling the resolution gives about four times the area but only about twice the edge length
    // in device pixels. Bounds of three times tell a sharp redraw from an upscaled one.
    EXPECT_GT(solid2, solid1 * 3) << "the solid core grows with the resolution";
    EXPECT_LT(partial2, partial1 * 3) << "the soft edge stays about one pixel wide";
}

TEST_F(SymbolPainterTest, ALabelTakesTheSquareOfItsTextSize)
{
    // The size passed in already includes the scale: 7 × 1.6 = 11.2.
    Kiv::setScale(1.6);
    SymbolLabel label(Symbol::chevronDown, 7 * Kiv::scale(), {Kiv::Colour::inkGhost});
    EXPECT_EQ(label.sizeHint(), QSize(14, 14)) << "7 × 1.6 × 1.2 = 13.44, whole pixels up";
}

} // namespace
