/*
 * Tests drive InkButton and ChipButton with synthetic Qt mouse, key, enter and leave events. They
 * then read back the clicked count through QSignalSpy, the hover level and the colours each button
 * paints at that moment. Hover changes count as immediate unless a ManualMotion exists, in which
 * case ManualMotion::lastsFor steps the fade. Some tests call Kiv::setScale or Kiv::setAppearance
 * before building or reading a button, because size hints and colours follow those settings.
 */
#include "views/ManualMotion.h"
#include "views/ViewTest.h"
#include "views/ink/ChipButton.h"
#include "views/ink/InkButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

using InkButtonTest = ViewTest;

// Sends an enter event at local point (2, 2) when in is true, and a bare Leave event otherwise.
// sendEvent delivers it synchronously, so the hover state can be checked on the next line with no
// pointer move and no turn of the event loop.
void hover(QWidget *w, bool in)
{
    if (in) {
        // The global position comes from mapToGlobal, so the local and global points name the same
        // spot.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
    }
}

// Rests with a clear fill and a stroke at 0.75 alpha, and hovers with a 0.08 fill and a full
// stroke, as the hover test below reads back.
InkLook capsuleLook()
{
    return InkLook::capsule(Kiv::font(14), {Kiv::Colour::indigo}, {Kiv::Colour::indigo}, Tone::clear(),
                            {Kiv::Colour::indigo, 0.08}, {Kiv::Colour::indigo, 0.75}, {Kiv::Colour::indigo, 1.0});
}

// Two clicks at opposite corners plus Space, Return and Enter give 2 + 3 = 5 clicks; the disabled
// presses must leave the count at 5.
TEST_F(InkButtonTest, APressAnywhereInTheFrameOrAKeyClicksOnce)
{
    InkButton button(QStringLiteral("はじめる"), capsuleLook());
    button.show();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    // The corners, not only the glyphs, are part of the button.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.width() - 2, button.height() - 2));
    EXPECT_EQ(clicked.size(), 2);

    // Gives the button focus as a Tab would, ahead of the key presses.
    button.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Enter);
    EXPECT_EQ(clicked.size(), 5);

    // A disabled button must ignore both the mouse and the keyboard.
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicked.size(), 5);
}

TEST_F(InkButtonTest, HoverMovesEveryColourToItsHoverValue)
{
    InkButton button(QStringLiteral("はじめる"), capsuleLook());
    button.show();
    // At rest the fill is fully transparent and the stroke sits at 0.75.
    EXPECT_EQ(button.fillNow().alpha(), 0);
    EXPECT_NEAR(button.strokeNow().alphaF(), 0.75, 0.01);

    hover(&button, true);
    EXPECT_TRUE(button.isHovering());
    EXPECT_EQ(button.hoverLevel(), 1);
    EXPECT_NEAR(button.fillNow().alphaF(), 0.08, 0.01);
    // Masking with 0xFFFFFF compares only the red, green and blue bytes, so the fill's hue is
    // checked apart from its 0.08 alpha.
    EXPECT_EQ(button.fillNow().rgb() & 0xFFFFFF, Kiv::indigo().rgb() & 0xFFFFFF);
    EXPECT_NEAR(button.strokeNow().alphaF(), 1.0, 0.01);

    hover(&button, false);
    EXPECT_EQ(button.hoverLevel(), 0);
    EXPECT_EQ(button.fillNow().alpha(), 0);
}

TEST_F(InkButtonTest, TheHoverFadesOverItsDurationWhenAnimated)
{
    // The ManualMotion must exist before the hover, so the fade runs under it instead of jumping
    // to its end.
    ManualMotion motion;
    InkButton button(QStringLiteral("もう一度"), capsuleLook());
    button.show();
    hover(&button, true);
    // The level is below 1 just after the enter event, and after lastsFor(150) it must have
    // reached 1; leaving fades back to 0 the same way.
    EXPECT_LT(button.hoverLevel(), 1) << "not there at once";
    EXPECT_TRUE(ManualMotion::lastsFor(150)) << "in";
    EXPECT_EQ(button.hoverLevel(), 1);
    hover(&button, false);
    EXPECT_TRUE(ManualMotion::lastsFor(150)) << "out";
    EXPECT_EQ(button.hoverLevel(), 0);
}

// The horizontal centre of the ink of a picture, weighted by coverage: a
// short symbol moves it little, a line of text much.
double inkCentre(const QImage &image)
{
    // Each pixel's alpha weights its column centre x + 0.5, so a lone opaque pixel in column 3
    // gives 3.5. An image with no ink returns -1.
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            sum += a * (x + 0.5);
            weight += a;
        }
    return weight > 0 ? sum / weight : -1;
}

TEST_F(InkButtonTest, ASymbolCanTrailItsText)
{
    InkLook look = InkLook::plain(Kiv::font(12), {Kiv::Colour::ink}, {Kiv::Colour::ink});
    look.padding = QMarginsF(18, 12, 18, 0);
    look.symbolSize = 8;
    // Renders the same label three ways (plain, symbol leading, symbol trailing) and returns its
    // size hint with its ink centre.
    const auto picture = [&](bool symbol, bool after) {
        InkLook l = look;
        if (symbol)
            l.symbol = Symbol::chevronRight;
        l.symbolAfterText = after;
        InkButton button(QStringLiteral("今日 終えたもの 3"), l);
        // Sizing to the hint makes the rendered image exactly the button's frame.
        button.resize(button.sizeHint());
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Passing only DrawChildren leaves out the window background, so only ink lands on the
        // transparent image.
        button.render(&image, {}, {}, QWidget::DrawChildren);
        return std::pair{button.sizeHint(), inkCentre(image)};
    };
    const auto [textSize, text] = picture(false, false);
    const auto [beforeSize, before] = picture(true, false);
    const auto [afterSize, after] = picture(true, true);
    EXPECT_EQ(afterSize, beforeSize) << "the same room either way";
    EXPECT_GT(afterSize.width(), textSize.width());
    // A trailing chevron moves the ink centre less than 4 px, while a leading one moves it more
    // than 8 px.
    EXPECT_LT(after - text, 4) << "the text stays where it stands alone, the chevron after it";
    EXPECT_GT(before - text, 8) << "by default the symbol leads and pushes the text on";
}

TEST_F(InkButtonTest, SizeComesFromPaddingOrAFixedFrame)
{
    Kiv::setScale(1.6);
    InkButton padded(QStringLiteral("手を離す"), capsuleLook());
    const QFontMetricsF metrics(padded.look().font);
    // At scale 1.6 the capsule is the text's advance plus 32 wide. Its height is 1.2 × 14 × 1.6 +
    // 14 = 40.88, within 1 of the hint.
    EXPECT_NEAR(padded.sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("手を離す")) + 32, 1.0);
    EXPECT_NEAR(padded.sizeHint().height(), 1.2 * 14 * 1.6 + 14, 1.0) << "a line of text, then 7 above and below";

    // A fixed frame does not grow with the text scale.
    InkLook quiet = InkLook::plain(Kiv::font(12, Kiv::Design::serif), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink});
    // The fixed 56 × 28 frame is returned unchanged even with the scale still at 1.6.
    quiet.fixedSize = QSizeF(56, 28);
    InkButton fixed(QStringLiteral("戻す"), quiet);
    EXPECT_EQ(fixed.sizeHint(), QSize(56, 28));
}

TEST_F(InkButtonTest, ASymbolButtonIsNamedAndToldByItsToolTip)
{
    InkButton button;
    // An icon look with a 24 × 24 frame and no text.
    button.setLook(InkLook::icon(Symbol::chevronLeft, 11, {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}, QSizeF(24, 24)));
    // setName must fill both the accessible name and the tool tip.
    button.setName(QStringLiteral("戻る"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("戻る"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("戻る"));
    EXPECT_EQ(button.sizeHint(), QSize(24, 24));
    // Only the TabFocus bit is tested, so any policy that includes it passes.
    EXPECT_NE(button.focusPolicy() & Qt::TabFocus, 0) << "reachable by keyboard";
}

TEST_F(InkButtonTest, ACircleHitAreaIgnoresTheCorners)
{
    InkLook pin = InkLook::icon(Symbol::pin, 11, {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}, QSizeF(26, 26));
    pin.circleHitArea = true;
    InkButton button;
    button.setLook(pin);
    // With a 26 × 26 frame the circle's centre is (13, 13) and its radius 13. The corner (1, 1)
    // lies about 17 from the centre and is missed, while (13, 1) lies 12 away and counts.
    button.resize(26, 26);
    button.show();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicked.size(), 0);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(13, 13));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(13, 1));
    EXPECT_EQ(clicked.size(), 2);
}

TEST_F(InkButtonTest, ChipsAreLitOnlyByTheirOwner)
{
    ChipButton chip(QStringLiteral("今日 3/7"));
    chip.show();
    QSignalSpy clicked(&chip, &QAbstractButton::clicked);
    // Pressing emits clicked but leaves the lit state alone; only setLit changes it.
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_FALSE(chip.isLit()) << "a press alone does not light it";

    chip.setLit(true);
    // A lit chip paints paper on an indigo fill with no stroke, and reports itself as checked.
    EXPECT_TRUE(chip.isChecked()) << "read as checked";
    EXPECT_EQ(chip.foregroundNow(), Kiv::paper());
    EXPECT_EQ(chip.fillNow(), Kiv::indigo());
    EXPECT_EQ(chip.strokeNow().alpha(), 0);
    // Clicking a lit chip must not turn it off.
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_TRUE(chip.isLit());

    chip.setLit(false);
    EXPECT_EQ(chip.foregroundNow(), Kiv::ink());
    EXPECT_EQ(chip.fillNow().alpha(), 0);
    EXPECT_EQ(chip.strokeNow(), Kiv::hairline());

    // Insets stay 8 × 4 at any text scale.
    Kiv::setScale(1.6);
    ChipButton big(QStringLiteral("明日"));
    const QFontMetricsF metrics(big.look().font);
    // 17.6 is 11 × 1.6, while the width stays advance + 16 because the insets do not scale.
    EXPECT_NEAR(Kiv::pixelSize(big.look().font), 17.6, 0.01);
    EXPECT_NEAR(big.sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("明日")) + 16, 1.0);
}

TEST_F(InkButtonTest, ColoursFollowTheAppearanceWithoutRebuilding)
{
    ChipButton chip(QStringLiteral("今日"));
    chip.setLit(true);
    const QColor light = chip.fillNow();
    // The chip is not rebuilt after the switch; fillNow must already return the dark indigo.
    Kiv::setAppearance(Kiv::Appearance::dark);
    EXPECT_NE(chip.fillNow(), light);
    EXPECT_EQ(chip.fillNow(), Kiv::colour(Kiv::Colour::indigo, Kiv::Appearance::dark));
}

} // namespace

// The keyboard's focus shows on every button, on a filled one as on a bare
// one: a lit chip, the indigo capsule of a main action, a hairline chip.
TEST_F(InkButtonTest, TheFocusShowsOnFilledButtonsToo)
{
    ChipButton lit(QStringLiteral("今日 3/7"));
    lit.setLit(true);
    ChipButton bare(QStringLiteral("明日 3/8"));
    InkButton filled(QStringLiteral("これで始める"),
                     InkLook::capsule(Kiv::font(13), {Kiv::Colour::paper}, {Kiv::Colour::paper}, {Kiv::Colour::indigo},
                                      {Kiv::Colour::indigo}, Tone::clear(), Tone::clear()));
    // The ChipButton pointers are cast to InkButton * so the initializer list has one element
    // type.
    for (InkButton *button : {static_cast<InkButton *>(&lit), static_cast<InkButton *>(&bare), &filled}) {
        SCOPED_TRACE(button->text().toStdString());
        // Adds 40 px of width, so the changed pixel count below is measured on a frame wider than
        // the bare hint.
        button->resize(button->sizeHint() + QSize(40, 0));
        button->show();
        // The window must be active for setFocus to take, and hasFocus below depends on it.
        button->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(button));
        // The baseline grab is taken without focus; the second grab differs only by the focus
        // drawing.
        button->clearFocus();
        const QImage before = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage after = button->grab().toImage();
        // Pixels within the button's edge that change by a contrast the eye
        // reads (the edge itself only blurs the outline).
        int clear = 0;
        // Skips the outermost row and column on every side, where the outline's blur would count
        // as change.
        for (int y = 1; y < before.height() - 1; ++y)
            for (int x = 1; x < before.width() - 1; ++x) {
                const QColor a = before.pixelColor(x, y), b = after.pixelColor(x, y);
                // Counts a pixel when its red, green and blue differences add up to 90 or more,
                // for example 30 in each channel.
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) >= 90)
                    ++clear;
            }
        // The ring must change at least as many pixels as the button is wide.
        EXPECT_GE(clear, before.width()) << "the ring reads along the button's length";
        button->hide();
    }
}
