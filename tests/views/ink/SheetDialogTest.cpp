// A sheet is drawn inside the window it belongs to, over the page shaded
// behind it, and is what the window answers to while it is up.
#include "views/ViewTest.h"
#include "views/ink/FocusRing.h"
#include "views/ink/KivBackground.h"
#include "views/ink/SheetDialog.h"
#include "views/ink/SheetFit.h"
#include "views/ink/StillPicture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

namespace {

// A window with a page (a button and a field that count what they get and
// a window shortcut, Ctrl+K) and a sheet of two buttons opened from it.
struct SheetDialogTest : ViewTest
{
    std::unique_ptr<QWidget> window;
    QPushButton *behind = nullptr;
    QLineEdit *field = nullptr;
    int pressedBehind = 0;
    int windowShortcuts = 0;
    QPointer<SheetDialog> sheet;
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;

    void SetUp() override
    {
        ViewTest::SetUp();
        window = std::make_unique<QWidget>();
        auto *page = new QVBoxLayout(window.get());
        behind = new QPushButton(QStringLiteral("Behind"), window.get());
        field = new QLineEdit(window.get());
        page->addWidget(behind);
        page->addWidget(field);
        page->addStretch(1);
        QObject::connect(behind, &QPushButton::clicked, [this] { ++pressedBehind; });
        auto *shortcut = new QAction(window.get());
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        QObject::connect(shortcut, &QAction::triggered, [this] { ++windowShortcuts; });
        window->addAction(shortcut);
        window->resize(380, 600);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            QApplication::setActiveWindow(window.get());
        field->setFocus(Qt::OtherFocusReason);

        sheet = new SheetDialog(field, 400);
        sheet->setWindowTitle(QStringLiteral("Place here"));
        auto *column = new QVBoxLayout(sheet->body());
        first = new QPushButton(QStringLiteral("First"), sheet->body());
        second = new QPushButton(QStringLiteral("Second"), sheet->body());
        column->addWidget(first);
        column->addWidget(second);
        sheet->open();
        settle();
    }
    void TearDown() override
    {
        window.reset();
        ViewTest::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QRect frame() const { return QRect(sheet->mapTo(window.get(), QPoint(0, 0)), sheet->size()); }
    // A press and release where the user points, found by the window as
    // any real click is.
    void clickAt(QWidget *w)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window.get(), w->rect().center()));
        settle();
    }
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key(key), modifiers);
        settle();
    }
};

TEST_F(SheetDialogTest, ItStandsInItsWindowAndStaysWhereItIs)
{
    EXPECT_EQ(sheet->window(), window.get()) << "a widget of the window, not a window";
    EXPECT_FALSE(sheet->isWindow());
    const int width = 380 - 2 * SheetFit::kInset;
    const QRect opened = frame();
    EXPECT_EQ(opened.topLeft(), QPoint(SheetFit::kInset, 0));
    EXPECT_EQ(opened.width(), width);
    EXPECT_TRUE(window->rect().contains(opened));
    auto *shade = window->findChild<QWidget *>(QStringLiteral("sheet.shade"));
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->isVisible());
    EXPECT_EQ(shade->geometry(), window->rect());

    // Its content grows: it grows downwards, where it stood.
    auto *more = new QPushButton(QStringLiteral("More"), sheet->body());
    more->setMinimumHeight(200);
    sheet->body()->layout()->addWidget(more);
    settle();
    EXPECT_EQ(frame().topLeft(), opened.topLeft());
    EXPECT_GE(frame().height(), opened.height() + 200);

    // The window narrows and grows shorter than the content: the sheet
    // follows it, within it (its content scrolls).
    const int content = frame().height();
    window->resize(340, 200);
    settle();
    ASSERT_LT(window->height(), content);
    EXPECT_EQ(frame(), QRect(SheetFit::kInset, 0, 340 - 2 * SheetFit::kInset, window->height() - SheetFit::kInset));
    EXPECT_EQ(shade->geometry(), window->rect());

    sheet->accept();
    settle();
    EXPECT_FALSE(shade->isVisible()) << "the page is no longer shaded";
}

TEST_F(SheetDialogTest, ThePageBehindTakesNoInputWhileItIsUp)
{
    EXPECT_EQ(QApplication::focusWidget(), first) << "the keyboard goes into the sheet";
    clickAt(behind);
    EXPECT_EQ(pressedBehind, 0) << "a click on the shaded page";
    key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(windowShortcuts, 0) << "the window's shortcut rests";
    // The keyboard sent to the page by the program comes back.
    field->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
    // Tab goes round inside it.
    first->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);

    // A shortcut of the sheet's own still works.
    int own = 0;
    auto *action = new QAction(sheet);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    QObject::connect(action, &QAction::triggered, [&own] { ++own; });
    sheet->addAction(action);
    key(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(own, 1);

    sheet->reject();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field) << "the keyboard back where it was";
    clickAt(behind);
    EXPECT_EQ(pressedBehind, 1);
    key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(windowShortcuts, 1);
}

TEST_F(SheetDialogTest, EscapeAndCtrlWCloseItAsARejection)
{
    for (const auto &[what, keys] : {std::pair{"Escape", QKeyCombination(Qt::Key_Escape)},
                                     std::pair{"Ctrl+W", QKeyCombination(Qt::ControlModifier, Qt::Key_W)}}) {
        SCOPED_TRACE(what);
        QSignalSpy finished(sheet.data(), &QDialog::finished);
        key(keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(sheet->isVisible());
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().first().toInt(), int(QDialog::Rejected));
        EXPECT_EQ(pressedBehind + windowShortcuts, 0) << "nothing reached the page";
        sheet->open();
        settle();
    }
}

// Closed from the keyboard, the sheet hands the keyboard back to what opened
// it as a move of the program's, so its focus ring shows again for a
// keyboard user though it went when the sheet took the keyboard.
TEST_F(SheetDialogTest, TheOpenerGetsTheKeyboardBackWithItsRing)
{
    struct FocusReasons : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::FocusIn)
                reasons << static_cast<QFocusEvent *>(event)->reason();
            return false;
        }
        QList<Qt::FocusReason> reasons;
    } watch;
    field->installEventFilter(&watch);
    FocusRing::watch();
    key(Qt::Key_Escape);
    EXPECT_TRUE(field->hasFocus());
    ASSERT_EQ(watch.reasons.size(), 1);
    const QFocusEvent back(QEvent::FocusIn, watch.reasons.constFirst());
    EXPECT_TRUE(FocusRing::shows(&back, false));
}

TEST_F(SheetDialogTest, AReaderFindsADialogNamedByItsTitle)
{
    QAccessibleInterface *ax = QAccessible::queryAccessibleInterface(sheet.data());
    ASSERT_NE(ax, nullptr);
    EXPECT_EQ(ax->role(), QAccessible::Dialog);
    EXPECT_EQ(ax->text(QAccessible::Name), QStringLiteral("Place here"));
    sheet->setWindowTitle(QStringLiteral("Change the time"));
    EXPECT_EQ(ax->text(QAccessible::Name), QStringLiteral("Change the time"));
}

TEST_F(SheetDialogTest, ItGoesWithTheWidgetThatOpenedIt)
{
    delete field;
    settle();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("sheet.shade")), nullptr);
    clickAt(behind);
    EXPECT_EQ(pressedBehind, 1) << "nothing shades the page";
}

// Open over a page of paper, a sheet reads as lifted above it in either
// appearance: the page recedes under a light veil (it stays legible, not
// greyed by a quarter of black), the sheet's paper is lighter than the page
// around it, and its edge casts a soft shadow on the page below it.
TEST(SheetOverAPage, ReadsAsLiftedInLightAndDark)
{
    for (const Kiv::Appearance appearance : {Kiv::Appearance::light, Kiv::Appearance::dark}) {
        SCOPED_TRACE(appearance == Kiv::Appearance::light ? "light" : "dark");
        StillPicture::Applied applied({appearance, 1.0, false, 1.0});
        QWidget window;
        window.resize(380, 600);
        auto *paper = new KivBackground(&window);
        paper->setGeometry(window.rect());
        auto *opener = new QPushButton(QStringLiteral("Open"), &window);
        window.show();
        QCoreApplication::processEvents();
        const QImage before = window.grab().toImage();
        auto *sheet = new SheetDialog(opener, 300);
        auto *column = new QVBoxLayout(sheet->body());
        auto *content = new QWidget(sheet->body());
        content->setFixedHeight(200);
        column->addWidget(content);
        sheet->open();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QImage after = window.grab().toImage();
        const QRect frame(sheet->mapTo(&window, QPoint(0, 0)), sheet->size());
        auto level = [](const QImage &image, QPoint at) { return qGray(image.pixel(at)); };
        // Far from the sheet: the page, veiled.
        const QPoint page(10, 560);
        const int open = level(after, page);
        const int bare = level(before, page);
        EXPECT_LT(open, bare) << "the page recedes";
        if (appearance == Kiv::Appearance::light) {
            EXPECT_GE(open, bare * 88 / 100) << "a light veil, not a quarter of black";
        } else {
            EXPECT_LE(bare - open, 8) << "a light veil";
        }
        // The sheet's paper against the page around it.
        const int onSheet = level(after, frame.center());
        EXPECT_GE(onSheet - open, appearance == Kiv::Appearance::light ? 20 : 8) << "the sheet stands out";
        // Just under its edge, the page lies in its shadow.
        const int under = level(after, QPoint(frame.center().x(), frame.bottom() + 4));
        const int away = level(after, QPoint(frame.center().x(), std::min(595, frame.bottom() + 80)));
        EXPECT_LT(under, away) << "a soft edge";
        sheet->reject();
        delete sheet;
    }
}

} // namespace
