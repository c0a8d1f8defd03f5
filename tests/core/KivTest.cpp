#include "core/Kiv.h"
#include "support/LanguageFixtures.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <gtest/gtest.h>

namespace {

struct ScaleGuard
{
    double before = Kiv::scale();
    Kiv::Appearance appearance = Kiv::appearance();
    ~ScaleGuard()
    {
        Kiv::setScale(before);
        Kiv::setAppearance(appearance);
    }
};

TEST(KivPalette, EachColourHasItsLightAndDarkValue)
{
    struct Case
    {
        Kiv::Colour colour;
        QRgb light, dark;
        double alpha;
    };
    const Case cases[] = {
        {Kiv::Colour::paper, 0xF3EFE7, 0x16181B, 1},       {Kiv::Colour::paperRaised, 0xFAF7F1, 0x1F2226, 1},
        {Kiv::Colour::ink, 0x231F1B, 0xEAE6DE, 1},         {Kiv::Colour::hairline, 0xC7C0B2, 0x3A3F45, 1},
        {Kiv::Colour::indigo, 0x3D566B, 0x94ADC1, 1},      {Kiv::Colour::moss, 0x596B4E, 0xA3B795, 1},
        {Kiv::Colour::vermilion, 0xB03A2B, 0xE07A63, 1},   {Kiv::Colour::inkSoft, 0x231F1B, 0xEAE6DE, 0.78},
        {Kiv::Colour::inkFaint, 0x231F1B, 0xEAE6DE, 0.66}, {Kiv::Colour::inkGhost, 0x231F1B, 0xEAE6DE, 0.34},
        {Kiv::Colour::planned, 0x3D566B, 0x94ADC1, 1},     {Kiv::Colour::actual, 0x596B4E, 0xA3B795, 1},
    };
    for (const Case &c : cases) {
        const QColor light = Kiv::colour(c.colour, Kiv::Appearance::light);
        const QColor dark = Kiv::colour(c.colour, Kiv::Appearance::dark);
        EXPECT_EQ(light.rgb() & 0xFFFFFF, c.light) << int(c.colour);
        EXPECT_EQ(dark.rgb() & 0xFFFFFF, c.dark) << int(c.colour);
        EXPECT_NEAR(light.alphaF(), c.alpha, 0.005) << int(c.colour);
        EXPECT_NEAR(dark.alphaF(), c.alpha, 0.005) << int(c.colour);
    }
}

TEST(KivPalette, NamedColoursFollowTheAppearanceInEffectAndMultiplyOpacities)
{
    ScaleGuard guard;
    Kiv::setAppearance(Kiv::Appearance::light);
    EXPECT_EQ(Kiv::ink().rgb() & 0xFFFFFF, 0x231F1Bu);
    Kiv::setAppearance(Kiv::Appearance::dark);
    EXPECT_EQ(Kiv::ink().rgb() & 0xFFFFFF, 0xEAE6DEu);
    EXPECT_EQ(Kiv::inkFaint().rgb() & 0xFFFFFF, 0xEAE6DEu);
    EXPECT_NEAR(Kiv::inkFaint().alphaF(), 0.66, 0.005);
    // A derived ink at an opacity: both factors apply.
    EXPECT_NEAR(Kiv::inkFaint(0.7).alphaF(), 0.66 * 0.7, 0.005);
    EXPECT_NEAR(Kiv::ink(0.045).alphaF(), 0.045, 0.005);
}

TEST(KivPalette, WidgetPaletteDrawsPaperAndInkOfTheAppearance)
{
    for (Kiv::Appearance a : {Kiv::Appearance::light, Kiv::Appearance::dark}) {
        const QPalette p = Kiv::palette(a);
        EXPECT_EQ(p.color(QPalette::Window), Kiv::colour(Kiv::Colour::paper, a));
        EXPECT_EQ(p.color(QPalette::Text), Kiv::colour(Kiv::Colour::ink, a));
        EXPECT_EQ(p.color(QPalette::Highlight), Kiv::colour(Kiv::Colour::indigo, a));
    }
}

TEST(KivFonts, SizesAreLogicalPixelsTimesTheTextScale)
{
    ScaleGuard guard;
    Kiv::setScale(1.6);
    EXPECT_NEAR(Kiv::pixelSize(Kiv::font(13)), 20.8, 0.01);
    EXPECT_NEAR(Kiv::pixelSize(Kiv::fixedFont(13)), 13.0, 0.01);
    Kiv::setScale(1.0);
    EXPECT_NEAR(Kiv::pixelSize(Kiv::font(9.5, Kiv::Design::serif)), 9.5, 0.01);
}

TEST(KivFonts, DesignsResolveToTheNotoFacesWhenInstalled)
{
    for (Kiv::Design design : {Kiv::Design::sans, Kiv::Design::serif}) {
        const QString family = Kiv::family(design);
        if (!QFontDatabase::families().contains(family))
            GTEST_SKIP() << family.toStdString() << " is not installed";
        EXPECT_EQ(QFontInfo(Kiv::font(12, design)).family(), family);
        EXPECT_EQ(QFontInfo(Kiv::font(12, design, QFont::Medium)).family(), family);
    }
}

namespace {

// The ink of a text set in ink on paper at a device pixel ratio: as text in
// `font`, or, with `outline`, as the font's own outlines filled (the strokes
// as their designer drew them, before glyph rendering).
double inkOf(const QString &text, const QFont &font, int dpr, bool outline)
{
    const int px = int(Kiv::pixelSize(font));
    QImage image(QSize(px * int(text.size() + 1), px + 8) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    const QColor paper = Kiv::colour(Kiv::Colour::paper, Kiv::Appearance::light);
    const QColor ink = Kiv::colour(Kiv::Colour::ink, Kiv::Appearance::light);
    image.fill(paper);
    QPainter painter(&image);
    if (outline) {
        QPainterPath path;
        path.addText(QPointF(2, px + 2), font, text);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, ink);
    } else {
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QPointF(2, px + 2), text);
    }
    painter.end();
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum +=
                double(qGray(paper.rgb()) - qGray(image.pixel(x, y))) / double(qGray(paper.rgb()) - qGray(ink.rgb()));
    return sum;
}

} // namespace

using KivFontsJapanese = InJapanese;

// Small Japanese serif (task titles, the how-to, headings, timeline
// entries) is set in the regular cut that it asks for, as larger text is:
// it used to come in the bold cut below 14 px, heavier than the 60 px
// clock, and English words inside it turned bold too. Set as text, the
// regular cut keeps the ink of its outlines at 1× and 2×: no stroke is lost.
TEST_F(KivFontsJapanese, SmallSerifIsSetInTheRegularCut)
{
    if (!QFontDatabase::families().contains(Kiv::family(Kiv::Design::serif)))
        GTEST_SKIP() << "the serif is not installed";
    ScaleGuard guard;
    for (double scale : {1.0, 1.6}) {
        Kiv::setScale(scale);
        for (double size : {9.0, 11.0, 12.0, 13.0}) {
            SCOPED_TRACE(QStringLiteral("%1 px at scale %2").arg(size).arg(scale).toStdString());
            const QFont small = Kiv::font(size, Kiv::Design::serif);
            EXPECT_EQ(small.weight(), QFont::Normal);
            EXPECT_EQ(QFontInfo(small).weight(), QFont::Normal) << "the face drawn is the regular one";
            EXPECT_EQ(QFontInfo(small).weight(), QFontInfo(Kiv::font(20, Kiv::Design::serif)).weight());
        }
    }
    Kiv::setScale(1.0);
    for (double size : {11.0, 13.0})
        for (int dpr : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 px at %2×").arg(size).arg(dpr).toStdString());
            const QFont small = Kiv::font(size, Kiv::Design::serif);
            const QString kana = QStringLiteral("にすまを書く");
            EXPECT_GT(inkOf(kana, small, dpr, false), 0.9 * inkOf(kana, small, dpr, true));
        }
    // Other weights are left as asked.
    EXPECT_EQ(Kiv::font(12, Kiv::Design::serif, QFont::Light).weight(), QFont::Light);
    EXPECT_EQ(Kiv::font(12, Kiv::Design::serif, QFont::Bold).weight(), QFont::Bold);
}

using KivTrackingJapanese = InJapanese;
using KivTrackingEnglish = InEnglish;

TEST_F(KivTrackingJapanese, TextIsSpacedByTheJapaneseValue)
{
    EXPECT_DOUBLE_EQ(Kiv::tracked(Kiv::font(13), 3, 0.36).letterSpacing(), 3);
}

TEST_F(KivTrackingEnglish, TextIsSpacedByTheEnglishValue)
{
    const QFont f = Kiv::tracked(Kiv::font(13), 3, 0.36);
    EXPECT_NEAR(f.letterSpacing(), 0.36, 1.0 / 64); // kept in 1/64 px
    EXPECT_EQ(f.letterSpacingType(), QFont::AbsoluteSpacing);
}

} // namespace

namespace {

// WCAG 2 contrast of a colour (with its opacity) laid on an opaque one.
double contrast(const QColor &text, const QColor &background)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](double r, double g, double b) {
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const double a = text.alphaF();
    const double lt =
        luminance(a * text.redF() + (1 - a) * background.redF(), a * text.greenF() + (1 - a) * background.greenF(),
                  a * text.blueF() + (1 - a) * background.blueF());
    const double lb = luminance(background.redF(), background.greenF(), background.blueF());
    return (std::max(lt, lb) + 0.05) / (std::min(lt, lb) + 0.05);
}

} // namespace

// Every colour that text is set in, on what it is set on, in both
// appearances, computed from the theme's colours and opacities. Text the
// program chooses the colour of reads at 4.5:1 or more; where the colour
// and opacity are fixed as they stand (the faint hints and marks in
// inkGhost, the overdue and removing vermilion at 0.9) the table shows
// what they give, and they are kept. The table is printed with the test.
TEST(KivContrast, EveryTextColourOnItsPaper)
{
    using C = Kiv::Colour;
    const struct
    {
        const char *where;
        C text;
        double opacity;
        C on;
        bool fixed;
    } rows[] = {
        {"text, titles, the clock", C::ink, 1, C::paper, false},
        {"text on cards and sheets", C::ink, 1, C::paperRaised, false},
        {"secondary text (headings, captions)", C::inkSoft, 1, C::paper, false},
        {"secondary text on cards", C::inkSoft, 1, C::paperRaised, false},
        {"hour numbers, notes, placeholders", C::inkFaint, 1, C::paper, false},
        {"notes on cards", C::inkFaint, 1, C::paperRaised, false},
        {"links, buttons, the accent", C::indigo, 1, C::paper, false},
        {"links on cards", C::indigo, 1, C::paperRaised, false},
        {"planned (timeline), break labels", C::planned, 1, C::paper, false},
        {"done (timeline), moss labels", C::actual, 1, C::paper, false},
        {"vermilion labels, the current hour", C::vermilion, 1, C::paper, false},
        {"primary button text on indigo", C::paper, 1, C::indigo, false},
        {"primary button text on moss", C::paper, 1, C::moss, false},
        {"overdue notes, remove buttons, sync error", C::vermilion, 0.9, C::paper, true},
        {"hints, marks 心 標 朝, version line, idle headings", C::inkGhost, 1, C::paper, true},
    };
    std::ostringstream table;
    table << "contrast (light / dark):\n";
    for (const auto &row : rows) {
        double ratio[2] = {0, 0};
        int i = 0;
        for (Kiv::Appearance a : {Kiv::Appearance::light, Kiv::Appearance::dark}) {
            ratio[i] = contrast(Kiv::colour(row.text, a, row.opacity), Kiv::colour(row.on, a));
            if (!row.fixed) {
                EXPECT_GE(ratio[i], 4.5) << row.where << (i ? " (dark)" : " (light)");
            }
            ++i;
        }
        table << "  " << std::fixed << std::setprecision(2) << ratio[0] << " / " << ratio[1] << "  " << row.where
              << (row.fixed ? "  [colour fixed as it stands]" : "") << "\n";
    }
    std::cout << table.str();
}
