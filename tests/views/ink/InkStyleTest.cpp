/*
 * Checks the style that `InkStyle::install` sets up before each test, across scroll areas, scroll
 * bars, menus, drop-downs, spin arrows, popovers, switches, segments and choice rows. Most tests
 * render a widget into an ARGB image with `render` and read single pixels, or measure how far a
 * row or point stands from `Kiv::paper()` with `strongestMark` and `distance`. Others compare size
 * hints or `subControlRect` results taken at two text scales. `TearDown` clears any compositing
 * override a test set, so the next test sees the desktop's own answer again.
 */
#include "views/ViewTest.h"
#include "platform/desktop/Compositing.h"
#include "views/ink/InkStyle.h"
#include "views/ink/Popover.h"
#include "views/ink/PopupPanel.h"
#include "views/ink/SegmentedControl.h"
#include "views/ink/ToggleSwitch.h"
#include "views/day/MinuteField.h"
#include "views/settings/ChoiceRow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A page that paints a colour the theme never uses, so that anything a
// scroll area paints over it shows.
class Backdrop : public QWidget
{
protected:
    // This green is the exact colour the scroll-area test expects to find inside each page.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 200, 0)); }
};

// The image is filled with `background` first, so anything the widget leaves unpainted shows it.
// Only `DrawChildren` is passed, so a widget's own background is painted only if it fills it
// itself.
QImage render(QWidget *widget, QColor background = Qt::transparent)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How far the strongest mark in a band of rows stands from the paper: the
// largest channel difference.
int strongestMark(const QImage &image, int top, int bottom)
{
    // Rows run from `top` up to but not including `bottom`, clamped to the image. For example,
    // channel differences of 10, 30 and 5 from the paper give 30.
    const QColor paper = Kiv::paper();
    int strongest = 0;
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            strongest = std::max({strongest, std::abs(c.red() - paper.red()), std::abs(c.green() - paper.green()),
                                  std::abs(c.blue() - paper.blue())});
        }
    return strongest;
}

// This is the sum of the three channel differences. Black against white gives 255 * 3 = 765.
int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

struct InkStyleTest : ViewTest
{
    void SetUp() override
    {
        ViewTest::SetUp();
        InkStyle::install();
    }
    void TearDown() override
    {
        // This undoes the `setForTesting` calls made inside tests, even when an expectation in the
        // loop failed.
        Compositing::setForTesting(std::nullopt);
        ViewTest::TearDown();
    }
};

TEST_F(InkStyleTest, AScrollAreaShowsThePaperBehindItsPageWhenAndHoweverThePageIsSet)
{
    Backdrop window;
    window.resize(240, 200);
    auto *layout = new QVBoxLayout(&window);
    auto *early = new QScrollArea;
    early->setWidgetResizable(true);
    early->setWidget(new QLabel(QStringLiteral("set before")));
    auto *late = new QScrollArea;
    late->setWidgetResizable(true);
    layout->addWidget(early);
    layout->addWidget(late);
    window.show();
    QCoreApplication::processEvents();
    // A page given to an area already shown, and one polished before it
    // was given (QScrollArea::setWidget turns its filling on).
    auto *page = new QLabel(QStringLiteral("set after"));
    // Polishing the page before `setWidget` covers the case where its fill was already settled
    // when the area took it.
    page->ensurePolished();
    late->setWidget(page);
    QCoreApplication::processEvents();

    const QImage image = render(&window);
    // A point 4 px in from each page's bottom-right corner must still be the backdrop's green, so
    // neither the page nor the area painted a fill there.
    for (QScrollArea *area : {early, late}) {
        const QPoint inside =
            area->widget()->mapTo(&window, QPoint(area->widget()->width() - 4, area->widget()->height() - 4));
        EXPECT_EQ(image.pixelColor(inside), QColor(0, 200, 0)) << "no flat colour over the page's backdrop";
    }
}

TEST_F(InkStyleTest, ScrollBarsAreThinWithoutArrowsAndTheirHandleStillDrags)
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 900);
    bar.setPageStep(100);
    bar.resize(bar.sizeHint().width(), 300);
    // The whole bar, arrows included, must fit in 10 px.
    EXPECT_LE(bar.sizeHint().width(), 10);
    // The option is filled by hand with the bar's range, page step and position, so
    // `subControlRect` measures the same state the bar is in.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 900;
    option.pageStep = 100;
    option.sliderPosition = 0;
    QStyle *style = bar.style();
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar).isEmpty());
    // With no arrows taking room at either end, the groove spans the whole bar.
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar), bar.rect());

    bar.show();
    // A press at the very end pages down (no arrow sits there).
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 2));
    EXPECT_EQ(bar.value(), 100);
    // The handle follows a drag: half the free track is half the range.
    bar.setValue(0);
    const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    ASSERT_GT(handle.height(), 0);
    const QPoint grip(bar.width() / 2, handle.center().y());
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
    // The drag moves half the free track, which is the bar height minus the handle height. For
    // instance, with a 300 px bar and a 30 px handle that is 135 px, which should map to half of
    // 900. The handle rect is valid here because the option's position of 0 matches `setValue(0)`.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, (bar.height() - handle.height()) / 2)),
                     bar.mapToGlobal(QPointF(grip + QPoint(0, (bar.height() - handle.height()) / 2))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, grip + QPoint(0, (bar.height() - handle.height()) / 2));
    // The tolerance of 10 absorbs pixel rounding between track positions and values.
    EXPECT_NEAR(bar.value(), 450, 10);
}

TEST_F(InkStyleTest, MenusTakeTheTextScaleEachTimeTheyOpenAndKeepTheirSectionTitles)
{
    QMenu menu;
    menu.addAction(QStringLiteral("無音"));
    menu.addSection(QStringLiteral("読み込んだ音"));
    menu.addAction(QStringLiteral("Morning creek"));
    menu.ensurePolished();
    // At scale 1 the menu text is 13 px.
    EXPECT_DOUBLE_EQ(Kiv::pixelSize(menu.font()), 13.0);
    const int plainHeight = menu.sizeHint().height();

    Kiv::setScale(1.6);
    // The menu was built and polished before the scale change, so only opening it can pick up the
    // new size: 13 * 1.6 = 20.8 px.
    menu.popup(QPoint(10, 10));
    EXPECT_NEAR(Kiv::pixelSize(menu.font()), 13.0 * 1.6, 0.01) << "a kept menu (the tray's) follows the scale";
    EXPECT_GT(menu.sizeHint().height(), plainHeight);
    menu.close();

    // The section is a row of its own with its title, not a bare line.
    QMenu lines;
    lines.addAction(QStringLiteral("無音"));
    lines.addSeparator();
    lines.addAction(QStringLiteral("Morning creek"));
    lines.ensurePolished();
    QMenu titled;
    titled.addAction(QStringLiteral("無音"));
    titled.addSection(QStringLiteral("読み込んだ音"));
    titled.addAction(QStringLiteral("Morning creek"));
    titled.ensurePolished();
    // A section must take more than 8 px beyond a plain separator, which shows its title has a row
    // of its own.
    EXPECT_GT(titled.sizeHint().height(), lines.sizeHint().height() + 8);
}

TEST_F(InkStyleTest, AMenuLabelReadsInSoftInkWhereADisabledCommandIsGhosted)
{
    for (Kiv::Appearance appearance : {Kiv::Appearance::light, Kiv::Appearance::dark}) {
        Kiv::setAppearance(appearance);
        // Compositing is forced off for every appearance, so the menu renders the same way on any
        // desktop.
        Compositing::setForTesting(false);
        QMenu menu;
        menu.setPalette(Kiv::palette(appearance));
        QAction *label = menu.addAction(QStringLiteral("一炷　味わう　50:00"));
        label->setEnabled(false);
        // Both actions are disabled, and only the property marks the first as a label. The row
        // difference therefore comes from the style alone.
        label->setProperty(InkStyle::kMenuLabel, true);
        QAction *disabled = menu.addAction(QStringLiteral("一炷　味わう　50:00"));
        disabled->setEnabled(false);
        menu.resize(menu.sizeHint());
        const QImage image = render(&menu);
        const QRect first = menu.actionGeometry(label), second = menu.actionGeometry(disabled);
        const int labelInk = strongestMark(image, first.top(), first.bottom());
        const int ghostInk = strongestMark(image, second.top(), second.bottom());
        // With integer arithmetic, a ghosted row 60 from the paper needs a label row more than 90
        // from it.
        EXPECT_GT(labelInk, ghostInk * 3 / 2) << (appearance == Kiv::Appearance::dark ? "dark" : "light");
    }
}

TEST_F(InkStyleTest, ADropDownsListLiesOnThePopupPaperWhateverTheApplicationsPalette)
{
    // The toolkit fills each row with the menus' palette: a stock grey.
    const QPalette kept = QApplication::palette();
    // A plain grey palette stands in for the toolkit's own, and the kept palette is restored at
    // the end.
    QApplication::setPalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
    QWidget window;
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("無音"), QStringLiteral("鈴の間"), QStringLiteral("雨")});
    combo->resize(200, combo->sizeHint().height());
    window.resize(240, 100);
    window.show();
    combo->showPopup();
    // The popup container is the view's top-level window, not the view itself.
    QWidget *list = combo->view()->window();
    ASSERT_TRUE(list->isVisible());
    // The list's sheet, inside the room kept for its shadow, stands as wide
    // as the drop-down and in line with it.
    const int room = PopupPanel::room(list);
    // The list keeps `room` on every side. For example, a 200 px combo with 10 px of room gives a
    // 220 px list, offset left by 10.
    EXPECT_EQ(list->width() - 2 * room, combo->width());
    EXPECT_EQ(list->x() + room, combo->mapToGlobal(QPoint(0, 0)).x());
    const QImage image = render(list);
    const QRect row = combo->view()->visualRect(combo->model()->index(2, 0));
    // This point lies 6 px inside the right edge of the third row, mapped into the list's
    // coordinates so it can be read from the rendered image.
    const QPoint inRow = combo->view()->viewport()->mapTo(list, QPoint(row.right() - 6, row.center().y()));
    EXPECT_LE(combo->view()->viewport()->mapTo(list, row.topRight()).x(), list->width()) << "rows fit in the list";
    EXPECT_EQ(image.pixelColor(inRow), Kiv::paper());
    combo->hidePopup();
    QApplication::setPalette(kept);
}

TEST_F(InkStyleTest, DropDownAndTimeFieldArrowsGrowWithTheirText)
{
    struct Sizes
    {
        int comboHeight, comboArrow, fieldHeight, fieldArrow;
    };
    // The widgets are never shown, so each option's rect is set by hand from the size hint before
    // arrow rects are asked for.
    auto measure = [](double scale) {
        Kiv::setScale(scale);
        QComboBox combo;
        combo.setFont(Kiv::font(12.5));
        combo.addItem(QStringLiteral("鈴の間"));
        MinuteField field;
        QStyleOptionComboBox comboOption;
        comboOption.initFrom(&combo);
        QStyleOptionSpinBox fieldOption;
        fieldOption.initFrom(&field);
        fieldOption.rect = QRect(QPoint(), field.sizeHint());
        fieldOption.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        comboOption.rect = QRect(QPoint(), combo.sizeHint());
        const QRect arrow =
            combo.style()->subControlRect(QStyle::CC_ComboBox, &comboOption, QStyle::SC_ComboBoxArrow, &combo);
        const QRect up = field.style()->subControlRect(QStyle::CC_SpinBox, &fieldOption, QStyle::SC_SpinBoxUp, &field);
        return Sizes{combo.sizeHint().height(), arrow.width(), field.sizeHint().height(), up.width()};
    };
    const Sizes small = measure(1.0), large = measure(1.6);
    // At 1.6 times the scale, heights must grow by more than 1.3 times, and arrows must get
    // strictly wider.
    EXPECT_GT(large.comboHeight, small.comboHeight * 1.3);
    EXPECT_GT(large.comboArrow, small.comboArrow);
    EXPECT_GT(large.fieldHeight, small.fieldHeight * 1.3);
    EXPECT_GT(large.fieldArrow, small.fieldArrow);
}

TEST_F(InkStyleTest, APopoverKeepsRoomForItsShadowOnlyWhereTheDesktopComposes)
{
    QWidget window;
    window.resize(300, 200);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(100, 40, 60, 20);
    window.show();
    for (bool composes : {true, false}) {
        Compositing::setForTesting(composes);
        auto *popover = new Popover(anchor);
        auto *content = new QWidget;
        content->setFixedSize(120, 80);
        popover->setContent(content);
        popover->open(Qt::BottomEdge);
        // Room is kept only when the desktop composes. Without compositing, the sheet fills the
        // whole window.
        const int room = composes ? PopupPanel::kShadowRoom : 0;
        EXPECT_EQ(popover->testAttribute(Qt::WA_TranslucentBackground), composes);
        // The content is 120 x 80 and the sheet adds 1 px on each side, giving 122 x 82. With room
        // r, the window is (122 + 2r) x (82 + 2r).
        EXPECT_EQ(popover->size(), QSize(122 + 2 * room, 82 + 2 * room));
        // The sheet, not the window around it, stands under the anchor.
        const QRect area = anchor->screen()->availableGeometry();
        // Placement is worked out for the sheet's size alone, so the window's position plus the
        // room must land on it.
        const QPoint expected = Popover::placement(QRect(anchor->mapToGlobal(QPoint()), anchor->size()), QSize(122, 82),
                                                   area, Qt::BottomEdge);
        EXPECT_EQ(popover->pos() + QPoint(room, room), expected);
        EXPECT_EQ(popover->mask().isEmpty(), composes) << "cut to its rounded outline where nothing composes";
        popover->close();
        // Each popover is deleted before the next pass, so the two compositing cases never share
        // one.
        delete popover;
    }
}

TEST_F(InkStyleTest, TheSwitchKnobAndTheChosenSegmentStandOutInBothAppearances)
{
    for (Kiv::Appearance appearance : {Kiv::Appearance::light, Kiv::Appearance::dark}) {
        Kiv::setAppearance(appearance);
        const char *name = appearance == Kiv::Appearance::dark ? "dark" : "light";
        // The knob against the track, off and on.
        for (double knob : {0.0, 1.0}) {
            // The switch is drawn straight into a 36 x 22 image over paper, without a widget.
            QImage image(QSize(36, 22), QImage::Format_ARGB32_Premultiplied);
            image.fill(Kiv::paper());
            QPainter painter(&image);
            ToggleSwitch::draw(painter, QSizeF(36, 22), knob, true, false);
            painter.end();
            // Row 11 is the vertical middle. The knob sits near x = 10 when off (0.0) and near x =
            // 26 when on (1.0), and the track is sampled on the opposite side.
            const QColor knobAt = image.pixelColor(knob > 0 ? 26 : 10, 11);
            const QColor trackAt = image.pixelColor(knob > 0 ? 9 : 27, 11);
            EXPECT_GT(distance(knobAt, trackAt), 120) << name << " knob " << knob;
        }
        // The chosen segment lies further from the paper than the other.
        SegmentedControl control({QStringLiteral("予定"), QStringLiteral("したこと")});
        control.setPalette(Kiv::palette(appearance));
        control.setCurrentIndex(1);
        control.resize(control.sizeHint());
        control.show();
        const QImage image = render(&control, Kiv::paper());
        auto fillOf = [&](int index) {
            const QRect r = control.segment(index)->geometry();
            // Sampling 3 px in from the segment's top-left reads its fill, away from the text.
            return image.pixelColor(r.left() + 3, r.top() + 3);
        };
        // The chosen segment, index 1, must stand more than 150 further from the paper than the
        // other.
        EXPECT_GT(distance(fillOf(1), Kiv::paper()), distance(fillOf(0), Kiv::paper()) + 150) << name;
    }
}

TEST_F(InkStyleTest, ARadioMarkKeepsItsSizeWithItsTextUntilItsRowIsBuiltAgain)
{
    ChoiceRow row(QStringLiteral("そのまま"), Kiv::font(12.5), Tone{Kiv::Colour::indigo}, 12);
    const QSize built = row.sizeHint();
    Kiv::setScale(1.6);
    // The row keeps the size it was built with after the scale changes, because its text and mark
    // were laid out at scale 1.
    EXPECT_EQ(row.sizeHint(), built) << "the text was set at scale 1; the mark stays beside it";
    ChoiceRow rebuilt(QStringLiteral("そのまま"), Kiv::font(12.5), Tone{Kiv::Colour::indigo}, 12);
    // A row built at scale 1.6 must be more than 1.4 times as tall as the one built at 1.
    EXPECT_GT(rebuilt.sizeHint().height(), built.height() * 1.4);
}

} // namespace
