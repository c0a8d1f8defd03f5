#include "views/ViewTest.h"
#include "views/ink/ElidedLabel.h"
#include "views/ink/GrowingTextField.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/TextBlock.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using TextWidgetsTest = ViewTest;

TEST_F(TextWidgetsTest, ALabelCutsItsLastLineWithAnEllipsis)
{
    const QString text = QStringLiteral("今日という日は、今日きり。明日はまた明日の風が吹く。");
    ElidedLabel label(text, Kiv::font(12), {Kiv::Colour::inkFaint});
    const double full = label.sizeHint().width();

    EXPECT_FALSE(label.isElidedAt(full + 1));
    EXPECT_EQ(label.linesAt(full + 1), QStringList{text});
    ASSERT_TRUE(label.isElidedAt(full / 2));
    const QStringList cut = label.linesAt(full / 2);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut.constFirst().endsWith(QChar(0x2026)));
    EXPECT_EQ(label.accessibleName(), text) << "assistive technology reads the whole text";

    label.setMaxLines(2);
    const QStringList two = label.linesAt(full / 2 + 4);
    EXPECT_EQ(two.size(), 2);
    EXPECT_FALSE(label.isElidedAt(full / 2 + 4)) << "half the text per line fits in two";
    EXPECT_EQ(label.linesAt(full / 4).size(), 2) << "never more than the limit";
    EXPECT_TRUE(label.isElidedAt(full / 4));
}

// A label that keeps its line breaks begins each line of its text on a line
// of its own, wraps each as it needs, and still cuts at its limit; one that
// does not reads a break as a blank.
TEST_F(TextWidgetsTest, ALabelThatKeepsLineBreaksBeginsEachLineAnew)
{
    const QString first = QStringLiteral("Couldn’t save sessions.json.");
    const QString second = QStringLiteral("Couldn’t take back tasks.json from the folder kept for it.");
    ElidedLabel label(first + QLatin1Char('\n') + second, Kiv::font(12), {Kiv::Colour::ink});
    label.setMaxLines(6);
    const QFontMetricsF metrics(label.font());
    const double wide = metrics.horizontalAdvance(second) + 4;
    EXPECT_TRUE(label.linesAt(wide).first().startsWith(first + QLatin1Char(' '))) << "a break read as a blank";

    label.setKeepsLineBreaks(true);
    EXPECT_EQ(label.linesAt(wide), (QStringList{first, second}));
    const QStringList narrow = label.linesAt(wide / 2);
    ASSERT_GE(narrow.size(), 3);
    EXPECT_EQ(narrow.first(), first) << "the first line, short, stays whole";
    EXPECT_TRUE(second.startsWith(narrow[1])) << "the second begins a line of its own";
    EXPECT_FALSE(label.isElidedAt(wide / 2));

    label.setMaxLines(2);
    const QStringList cut = label.linesAt(wide / 2);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut.first(), first);
    EXPECT_TRUE(cut.last().endsWith(QChar(0x2026)));
}

// In a layout a label of several lines gets the height of the lines its
// width needs, not one line's.
TEST_F(TextWidgetsTest, AWrappingLabelInALayoutIsAsTallAsItsLines)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *label = new ElidedLabel(QStringLiteral("今日という日は、今日きり。明日はまた明日の風が吹く。"), Kiv::font(12),
                                  {Kiv::Colour::ink}, &window);
    label->setMaxLines(5);
    column->addWidget(label);
    column->addStretch();
    const int width = label->sizeHint().width() / 3 + 10;
    window.resize(width, window.heightForWidth(width));
    window.show();
    const qsizetype lines = label->linesAt(label->width()).size();
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(label->isElidedAt(label->width()));
    EXPECT_GE(label->height(), int(Kiv::lineHeight(label->font()) * double(lines)));
}

// A caption beside a control in a row too narrow for both gives up room
// only down to its widest word: it wraps between words, never inside one
// ("Volum" / "e").
TEST_F(TextWidgetsTest, ATextBlockSqueezedInARowKeepsItsWordsWhole)
{
    for (const QString &caption : {QStringLiteral("Volume"), QStringLiteral("Soundscape volume")}) {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new TextBlock(caption, Kiv::font(13), {Kiv::Colour::ink}, &window);
        auto *control = new QWidget(&window);
        control->setMinimumWidth(200);
        control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(label, 1);
        row->addWidget(control, 2);
        window.resize(210, 60);
        window.show();
        QCoreApplication::processEvents();

        const QStringList words = caption.split(QLatin1Char(' '));
        for (const QString &line : label->linesAt(label->contentsRect().width()))
            for (const QString &word : line.split(QLatin1Char(' ')))
                EXPECT_TRUE(words.contains(word)) << qPrintable(caption) << ": line \"" << qPrintable(line)
                                                  << "\" tears a word at width " << label->width();
    }
}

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

} // namespace
