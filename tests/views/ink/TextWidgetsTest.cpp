#include "views/ViewTest.h"
#include "views/ink/GrowingTextField.h"
#include "views/ink/PlainLineEdit.h"
#include "support/DrawnText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using TextWidgetsTest = ViewTest;

TEST_F(TextWidgetsTest, AGrowingFieldGrowsToItsLimitAndReturnSubmits)
{
    QWidget window;
    GrowingTextField field(1, 4, &window);
    field.setFont(Kiv::font(15, Kiv::Design::serif));
    field.resize(160, field.height());
    window.resize(200, 300);
    window.show();
    QSignalSpy submitted(&field, &GrowingTextField::submitted);
    QSignalSpy edited(&field, &GrowingTextField::textEdited);

    const int oneLine = field.height();
    EXPECT_EQ(field.shownLines(), 1);
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("Write the morning line and make it a little longer"));
    EXPECT_GT(field.shownLines(), 1);
    EXPECT_GT(field.height(), oneLine);
    EXPECT_FALSE(edited.isEmpty());

    QTest::keyClicks(&field, QStringLiteral(" and longer still").repeated(12));
    EXPECT_EQ(field.shownLines(), 4) << "stops growing at its limit";

    const QString before = field.text();
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(submitted.size(), 1);
    EXPECT_EQ(field.text(), before) << "Return ends the entry instead of breaking the line";
}

TEST_F(TextWidgetsTest, PastedLineBreaksBecomeBlanksAndSetTextIsQuiet)
{
    GrowingTextField field(1, 3);
    field.show();
    QSignalSpy edited(&field, &GrowingTextField::textEdited);
    field.setText(QStringLiteral("既に"));
    EXPECT_TRUE(edited.isEmpty()) << "only the user's edits are reported";

    QApplication::clipboard()->setText(QStringLiteral("一行目\n二行目\r\n三行目"));
    field.setFocus();
    field.moveCursor(QTextCursor::End);
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("既に一行目 二行目 三行目"));
    EXPECT_FALSE(edited.isEmpty());
}

TEST_F(TextWidgetsTest, PlainFieldsHaveNoBackgroundAndFollowTheAppearance)
{
    QWidget window;
    auto &edit = *new PlainLineEdit(&window);
    auto &field = *new GrowingTextField(1, 2, &window);
    EXPECT_FALSE(edit.hasFrame());
    EXPECT_EQ(edit.palette().color(QPalette::Base).alpha(), 0);
    EXPECT_EQ(field.palette().color(QPalette::Base).alpha(), 0);
    EXPECT_EQ(edit.palette().color(QPalette::Text), Kiv::ink());

    Kiv::setAppearance(Kiv::Appearance::dark);
    window.setPalette(Kiv::palette(Kiv::Appearance::dark));
    EXPECT_EQ(edit.palette().color(QPalette::Text), Kiv::ink());
    EXPECT_EQ(field.palette().color(QPalette::Text), Kiv::ink());
    EXPECT_EQ(edit.palette().color(QPalette::Base).alpha(), 0);
    EXPECT_EQ(edit.palette().color(QPalette::PlaceholderText), Kiv::inkFaint()) << "from the window";
}

// A centred field shows its placeholder while empty, with the focus too,
// where it stands without the focus; typing replaces it.
// A window of its own holding one centred field in the serif, on light paper.
struct CentredField
{
    QWidget window;
    PlainLineEdit *field = new PlainLineEdit(&window);

    explicit CentredField(const QString &placeholder = QString())
    {
        window.setPalette(Kiv::palette(Kiv::Appearance::light));
        auto *layout = new QVBoxLayout(&window);
        field->setAlignment(Qt::AlignCenter);
        field->setFont(Kiv::font(14, Kiv::Design::serif));
        field->setPlaceholderText(placeholder);
        layout->addWidget(field);
    }
    // Shown at `width` and active.
    bool show(int width)
    {
        window.resize(width, 60);
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

TEST_F(TextWidgetsTest, ACentredFieldShowsItsPlaceholderWithTheFocus)
{
    CentredField shown;
    PlainLineEdit *field = shown.field;
    ASSERT_TRUE(shown.show(300));
    // The field's picture right of its middle (the caret stands at the
    // placeholder's start, in the left half).
    auto picture = [field] {
        const QImage full = field->grab().toImage();
        return full.copy(full.width() / 2 + 4, 0, full.width() - full.width() / 2 - 4, full.height());
    };

    field->setPlaceholderText(QStringLiteral("たとえば、原稿を書く"));
    const QImage unfocused = picture();
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    const QImage focused = picture();
    field->setPlaceholderText(QString());
    const QImage bare = picture();

    EXPECT_GT(worstDifference(focused, bare), 60) << "the placeholder is drawn";
    EXPECT_LT(worstDifference(focused, unfocused), 8) << "where it stands without the focus";
    QTest::keyClicks(field, QStringLiteral("x"));
    const QImage typedBare = picture();
    field->setPlaceholderText(QStringLiteral("たとえば、原稿を書く"));
    EXPECT_EQ(worstDifference(picture(), typedBare), 0) << "a text replaces it";
}

// In a centred empty field with the focus the caret stands where the
// placeholder begins, not in the middle of its words; once something is
// typed the text is centred as before, and the field's size is its own.
TEST_F(TextWidgetsTest, TheCaretOfACentredEmptyFieldStandsAtThePlaceholdersStart)
{
    const QString placeholder = QStringLiteral("いま、何に向かうか");
    CentredField shown(placeholder);
    PlainLineEdit *field = shown.field;
    const QSize hint = field->sizeHint();
    ASSERT_TRUE(shown.show(320));
    // Qt places the line as it paints it.
    auto caretX = [field] {
        field->repaint();
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = (field->width() - field->fontMetrics().horizontalAdvance(placeholder)) / 2;

    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_NEAR(caretX(), start, 4) << "the placeholder starts at " << start << " in " << field->width();
    EXPECT_EQ(field->sizeHint(), hint) << "the room kept for the caret is no part of the field's size";

    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(field->caretRoom(), 0);
    EXPECT_NEAR(caretX(), field->width() / 2, field->fontMetrics().horizontalAdvance(QLatin1Char('x')) + 2);
    field->clear();
    EXPECT_NEAR(caretX(), start, 4) << "emptied again";
    field->clearFocus();
    EXPECT_EQ(field->caretRoom(), 0) << "without the focus nothing is kept";
}

// While an input method composes a word in a centred empty field with the
// focus, the word shows whole inside the field, with no placeholder drawn
// under it; the placeholder comes back if the word is taken back.
TEST_F(TextWidgetsTest, AWordBeingComposedShowsWholeWithoutThePlaceholderUnderIt)
{
    CentredField shown(QStringLiteral("いま、何に向かうか"));
    PlainLineEdit *field = shown.field;
    ASSERT_TRUE(shown.show(320));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    auto inInk = [field] {
        QStringList texts;
        for (const DrawnText::Run &run : DrawnText::of(field))
            if (run.colour.alpha() > 0) {
                texts << run.text;
                EXPECT_TRUE(QRectF(field->rect()).contains(run.box)) << run.text.toStdString();
            }
        return texts.join(QString());
    };

    QInputMethodEvent composing(QStringLiteral("かき"), {});
    QCoreApplication::sendEvent(field, &composing);
    EXPECT_EQ(inInk(), QStringLiteral("かき"));
    QInputMethodEvent takenBack(QString(), {});
    QCoreApplication::sendEvent(field, &takenBack);
    EXPECT_EQ(inInk(), QStringLiteral("いま、何に向かうか"));
}

} // namespace
