/*
 * Keeps the text scale and the appearance in two file-scope globals, and builds QColor, QPalette
 * and QFont values from them. colour looks up the light and dark pair for a name, picks one by
 * appearance, and multiplies the name's own opacity by the caller's; palette fills each colour
 * role of three colour groups through it. Font sizes are logical pixels, turned into points
 * against the primary screen's logical resolution. font applies the scale and fixedFont does not.
 * pixelSize turns the points back into pixels, so lineHeight and baselineFor can measure in
 * pixels.
 */
#include "core/Kiv.h"

#include "core/L.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {
// Starts at 1, so sizes are used as given until setScale is called; nothing here checks the range.
double g_scale = 1.0;
// Light until setAppearance copies in the desktop's choice.
Kiv::Appearance g_appearance = Kiv::Appearance::light;

// One colour per appearance as 0xRRGGBB with no alpha; colour() adds the alpha.
struct Pair
{
    QRgb light;
    QRgb dark;
};

// The base colours; a derived ink names its base and its opacity.
Pair base(Kiv::Colour name)
{
    // Derived names share their base's pair, and only ownOpacity tells them apart.
    switch (name) {
    case Kiv::Colour::paper:
        return {0xF3EFE7, 0x16181B};
    case Kiv::Colour::paperRaised:
        return {0xFAF7F1, 0x1F2226};
    case Kiv::Colour::ink:
    case Kiv::Colour::inkSoft:
    case Kiv::Colour::inkFaint:
    case Kiv::Colour::inkGhost:
        return {0x231F1B, 0xEAE6DE};
    case Kiv::Colour::hairline:
        return {0xC7C0B2, 0x3A3F45};
    case Kiv::Colour::indigo:
    case Kiv::Colour::planned:
        return {0x3D566B, 0x94ADC1};
    case Kiv::Colour::moss:
    case Kiv::Colour::actual:
        return {0x596B4E, 0xA3B795};
    case Kiv::Colour::vermilion:
        return {0xB03A2B, 0xE07A63};
    }
    // Reached only for a value outside the enum's named cases.
    return {0x000000, 0xFFFFFF};
}

// The opacity a name carries by itself, which colour() multiplies by the caller's: inkSoft asked
// at 0.5 gives 0.78 × 0.5 = 0.39.
double ownOpacity(Kiv::Colour name)
{
    switch (name) {
    case Kiv::Colour::inkSoft:
        return 0.78;
    case Kiv::Colour::inkFaint:
        return 0.66;
    case Kiv::Colour::inkGhost:
        return 0.34;
    default:
        return 1.0;
    }
}

// Logical pixels to points on the screens the program draws on (the
// toolkit sizes fonts in points against the logical resolution).
double pointsFor(double pixels)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, 96 dpi is assumed; the check on the next line also keeps a zero
    // resolution from dividing.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // 13 px at 96 dpi gives 13 × 72 / 96 = 9.75 pt; at 144 dpi it gives 6.5 pt.
    return pixels * 72.0 / (dpi > 0 ? dpi : 96.0);
}
} // namespace

namespace Kiv {
double scale()
{
    return g_scale;
}

void setScale(double scale)
{
    g_scale = scale;
}

Appearance appearance()
{
    return g_appearance;
}

void setAppearance(Appearance appearance)
{
    g_appearance = appearance;
}

QColor colour(Colour name, Appearance appearance, double opacity)
{
    const Pair pair = base(name);
    QColor c = QColor::fromRgb(appearance == Appearance::dark ? pair.dark : pair.light);
    // The clamp keeps the product within 0..1 when a caller passes more than 1: inkGhost at 2.0
    // gives 0.68, but ink at 2.0 gives 1.0.
    c.setAlphaF(float(std::clamp(ownOpacity(name) * opacity, 0.0, 1.0)));
    return c;
}

QColor colour(Colour name, double opacity)
{
    return colour(name, g_appearance, opacity);
}

QPalette palette(Appearance a)
{
    // The lambda binds the appearance it is given, so the palette does not depend on the
    // appearance in effect.
    auto c = [a](Colour name, double opacity = 1.0) { return colour(name, a, opacity); };
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The Disabled group differs only in its three text roles, which turn to inkGhost.
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, c(Colour::paper));
        p.setColor(group, QPalette::WindowText, off ? c(Colour::inkGhost) : c(Colour::ink));
        p.setColor(group, QPalette::Base, c(Colour::paperRaised));
        p.setColor(group, QPalette::AlternateBase, c(Colour::paper));
        p.setColor(group, QPalette::Text, off ? c(Colour::inkGhost) : c(Colour::ink));
        p.setColor(group, QPalette::PlaceholderText, c(Colour::inkFaint));
        p.setColor(group, QPalette::Button, c(Colour::paperRaised));
        p.setColor(group, QPalette::ButtonText, off ? c(Colour::inkGhost) : c(Colour::ink));
        p.setColor(group, QPalette::BrightText, c(Colour::vermilion));
        p.setColor(group, QPalette::Highlight, c(Colour::indigo));
        p.setColor(group, QPalette::HighlightedText, c(Colour::paper));
        p.setColor(group, QPalette::Link, c(Colour::indigo));
        p.setColor(group, QPalette::LinkVisited, c(Colour::indigo));
        p.setColor(group, QPalette::ToolTipBase, c(Colour::paperRaised));
        p.setColor(group, QPalette::ToolTipText, c(Colour::ink));
        p.setColor(group, QPalette::Light, c(Colour::paperRaised));
        p.setColor(group, QPalette::Midlight, c(Colour::paper));
        p.setColor(group, QPalette::Mid, c(Colour::hairline));
        p.setColor(group, QPalette::Dark, c(Colour::hairline));
        p.setColor(group, QPalette::Shadow, c(Colour::ink, 0.3));
    }
    return p;
}

QString family(Design design)
{
    return design == Design::serif ? QStringLiteral("Noto Serif CJK JP") : QStringLiteral("Noto Sans CJK JP");
}

QFont fixedFont(double size, Design design, QFont::Weight weight)
{
    QFont f;
    f.setFamilies({family(design)});
    f.setStyleHint(design == Design::serif ? QFont::Serif : QFont::SansSerif);
    // Sizes below 0.5 px, zero and negative ones included, are raised to 0.5 px so the point size
    // stays positive.
    f.setPointSizeF(pointsFor(std::max(size, 0.5)));
    f.setWeight(weight);
    return f;
}

QFont font(double size, Design design, QFont::Weight weight)
{
    // The scale is applied in pixels before the conversion: 13 px at scale 1.5 becomes 19.5 px.
    return fixedFont(size * g_scale, design, weight);
}

QFont tracked(QFont font, double japanese, double english)
{
    // The language is read when the font is made, so a font kept across a language change keeps
    // its old spacing.
    font.setLetterSpacing(QFont::AbsoluteSpacing, Lang::isJapanese() ? japanese : english);
    return font;
}

double pixelSize(const QFont &font)
{
    // A font given a pixel size reports it as it stands. Factory fonts carry points, so those are
    // divided by the points in one pixel: 9.75 pt at 96 dpi / 0.75 = 13 px, provided the screen's
    // resolution is unchanged.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() / pointsFor(1.0);
}

double lineHeight(const QFont &font)
{
    // A 13 px font counts as a 15.6 px line.
    return 1.2 * pixelSize(font);
}

// With a 20 px font centred on y = 100, the baseline is 100 + 0.38 × 20 = 107.6.
double baselineFor(const QFont &font, double centreY)
{
    // The ideographic em box runs from 0.88 above the baseline to 0.12
    // below it: its middle is 0.38 above the baseline.
    return centreY + 0.38 * pixelSize(font);
}
} // namespace Kiv
