#include "views/ViewTest.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using TextBlockTest = ViewTest;

const QString kSaying = QStringLiteral("今日という日は、今日きり。明日はまた明日の風が吹く。");
const QString kNote = QStringLiteral("one\n\ntwo three four five six seven eight nine ten");

QString withoutBlanks(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// A text with a line limit, set at a width: a share of its width on one
// line, plus pixels.
struct Setting
{
    const char *what;
    QString text;
    int maxLines;
    double share;
    int plus;

    int width(const QFont &font) const { return int(QFontMetricsF(font).horizontalAdvance(text) * share) + plus; }
};

std::unique_ptr<TextBlock> textBlock(const QString &text, int maxLines, const QFont &font = Kiv::font(12))
{
    auto block = std::make_unique<TextBlock>(text, font, Tone{Kiv::Colour::inkFaint});
    block->setMaxLines(maxLines);
    return block;
}

// The lines a text is set in at a width: a block keeps its own line breaks
// and is never cut; a label is one paragraph of at most its limit of lines,
// the last one cut with an ellipsis where the rest does not fit.
TEST_F(TextBlockTest, SetsItsLinesWithinItsLimit)
{
    struct Case
    {
        Setting set;
        std::optional<QStringList> lines;
        qsizetype least, most;
        bool elided;
    };
    const QString twoLines = QStringLiteral("first line\nsecond line");
    const Case cases[] = {
        {{"a block keeps its line breaks, an empty line too", kNote, 0, 0, 2000},
         QStringList{QStringLiteral("one"), QString(), QStringLiteral("two three four five six seven eight nine ten")},
         3,
         3,
         false},
        {{"a block wraps and cuts nothing", kNote, 0, 0, 80}, std::nullopt, 5, 100, false},
        {{"a label that fits is one line", kSaying, 1, 1, 1}, QStringList{kSaying}, 1, 1, false},
        {{"a label too narrow is cut", kSaying, 1, 0.5, 0}, std::nullopt, 1, 1, true},
        {{"half the text per line fits in two", kSaying, 2, 0.5, 4}, std::nullopt, 2, 2, false},
        {{"never more lines than the limit", kSaying, 2, 0.25, 0}, std::nullopt, 2, 2, true},
        {{"a label's line break counts as a blank", twoLines, 1, 1, 20},
         QStringList{QStringLiteral("first line second line")},
         1,
         1,
         false},
        {{"a label of several lines does not keep line breaks either", twoLines, 3, 1, 20},
         QStringList{QStringLiteral("first line second line")},
         1,
         1,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set.what);
        const auto block = textBlock(c.set.text, c.set.maxLines);
        const int width = c.set.width(block->font());
        const QStringList lines = block->linesAt(width);

        if (c.lines) {
            EXPECT_EQ(lines, *c.lines);
        }
        EXPECT_GE(lines.size(), c.least);
        EXPECT_LE(lines.size(), c.most);
        EXPECT_EQ(block->isElidedAt(width), c.elided);
        if (c.elided) {
            EXPECT_TRUE(lines.constLast().endsWith(QChar(0x2026)));
        } else {
            EXPECT_EQ(withoutBlanks(lines.join(QString())), withoutBlanks(c.set.text)) << "nothing is lost";
        }
        EXPECT_EQ(block->heightForWidth(width), int(std::ceil(Kiv::lineHeight(block->font()) * double(lines.size()))))
            << "as tall as its lines";
        EXPECT_EQ(block->accessibleName(), c.set.text) << "assistive technology reads the whole text";
    }
}

// A label of facts after a name that may be long loses the name's start
// where it is too narrow, and keeps the facts at its end whole.
TEST_F(TextBlockTest, ALabelThatCutsAtItsStartKeepsItsEnd)
{
    const QString facts = QStringLiteral("Household errands ・ Due Mar 6, 9:30 AM");
    const auto label = textBlock(facts, 1);
    label->setCutsAtStart(true);
    const int width = int(QFontMetricsF(label->font()).horizontalAdvance(facts) * 0.7);
    const QStringList lines = label->linesAt(width);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QChar(0x2026))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Due Mar 6, 9:30 AM"))) << lines[0].toStdString();
    EXPECT_TRUE(label->isElidedAt(width));
    EXPECT_EQ(label->linesAt(width * 2), QStringList{facts}) << "what fits is not cut";
}

// In a column a block and a label of several lines get the height of the
// lines their width needs, not one line's; a block gets it also from a
// window made too short for it.
TEST_F(TextBlockTest, InAColumnItIsAsTallAsItsLines)
{
    struct Case
    {
        Setting set;      // at the column's width
        qsizetype lines;  // -1: any
        int windowHeight; // 0: what the column asks for at its width
    };
    const Case cases[] = {
        {{"a block", kNote, 0, 0, 120}, -1, 0},
        {{"a block in a window too short", kNote, 0, 0, 120}, -1, 10},
        {{"a label of up to five lines", kSaying, 5, 1.0 / 3, 10}, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set.what);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *block = new TextBlock(c.set.text, Kiv::font(12), {Kiv::Colour::ink}, &window);
        block->setMaxLines(c.set.maxLines);
        column->addWidget(block);
        column->addStretch();
        const int width = c.set.width(block->font());
        window.resize(width, c.windowHeight > 0 ? c.windowHeight : window.heightForWidth(width));
        window.show();
        QCoreApplication::processEvents();

        const qsizetype lines = block->linesAt(block->width()).size();
        if (c.lines >= 0) {
            EXPECT_EQ(lines, c.lines);
        }
        EXPECT_GT(lines, 1);
        EXPECT_FALSE(block->isElidedAt(block->width()));
        EXPECT_GE(block->height(), block->heightForWidth(block->width()));
        EXPECT_GE(block->height(), int(Kiv::lineHeight(block->font()) * double(lines)));
    }
}

// A block laid out in a column asks for the height of its lines again when
// its text or font changes, lower as well as higher, though its width
// stays: the column (a scroll area's page, a window at its least) is then
// as tall as the new lines, no taller.
TEST_F(TextBlockTest, ABlockGivenANewTextOrFontTakesTheHeightOfItsNewLines)
{
    const QString longer = kNote + QStringLiteral(" eleven twelve thirteen fourteen fifteen sixteen");
    const struct
    {
        const char *what;
        QString text;
        QFont font;
    } cases[] = {
        {"a shorter text", QStringLiteral("one"), Kiv::font(12)},
        {"a longer text", longer, Kiv::font(12)},
        {"a smaller font", kNote, Kiv::font(7)},
        {"a larger font", kNote, Kiv::font(20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *block = new TextBlock(kNote, Kiv::font(12), {Kiv::Colour::ink}, &window);
        column->addWidget(block);
        column->addStretch();
        window.resize(120, 400);
        window.show();
        QCoreApplication::processEvents();
        const int before = block->height();
        ASSERT_EQ(before, block->heightForWidth(120));

        block->setText(c.text);
        block->setFont(c.font);
        QCoreApplication::processEvents();
        EXPECT_EQ(block->width(), 120);
        EXPECT_EQ(block->height(), block->heightForWidth(120));
        EXPECT_NE(block->height(), before);
        EXPECT_EQ(column->totalMinimumSize().height(), block->heightForWidth(120));
    }
}

// A label that keeps its line breaks begins each line of its text on a line
// of its own, wraps each as it needs, and still cuts at its limit; one that
// does not reads a break as a blank.
TEST_F(TextBlockTest, ALabelThatKeepsLineBreaksBeginsEachLineAnew)
{
    const QString first = QStringLiteral("Couldn’t save sessions.json.");
    const QString second = QStringLiteral("Couldn’t take back tasks.json from the folder kept for it.");
    std::unique_ptr<TextBlock> label(
        TextBlock::label(first + QLatin1Char('\n') + second, Kiv::font(12), {Kiv::Colour::ink}));
    label->setMaxLines(6);
    const QFontMetricsF metrics(label->font());
    const double wide = metrics.horizontalAdvance(second) + 4;
    EXPECT_TRUE(label->linesAt(wide).first().startsWith(first + QLatin1Char(' '))) << "a break read as a blank";

    label->setKeepsLineBreaks(true);
    EXPECT_EQ(label->linesAt(wide), (QStringList{first, second}));
    const QStringList narrow = label->linesAt(wide / 2);
    ASSERT_GE(narrow.size(), 3);
    EXPECT_EQ(narrow.first(), first) << "the first line, short, stays whole";
    EXPECT_TRUE(second.startsWith(narrow[1])) << "the second begins a line of its own";
    EXPECT_FALSE(label->isElidedAt(wide / 2));

    label->setMaxLines(2);
    const QStringList cut = label->linesAt(wide / 2);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut.first(), first);
    EXPECT_TRUE(cut.last().endsWith(QChar(0x2026)));
}

// A label set off from what is above it by a margin asks for the margin
// too, and keeps the height given to it.
TEST_F(TextBlockTest, ALabelsMarginCountsInItsHeight)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *label = TextBlock::label(kSaying, Kiv::font(11), {Kiv::Colour::inkFaint}, &window);
    column->addWidget(label);
    column->addStretch();
    label->setContentsMargins(0, 12, 0, 0);
    label->setFixedHeight(label->sizeHint().height());
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    window.resize(400, 200);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(label->height(), int(std::ceil(Kiv::lineHeight(label->font()))) + 12);
}

// Beside a control in a row too narrow for both, a block gives up room only
// down to its widest word: it wraps between words, never inside one
// ("Volum" / "e"). A label gives up all of it and is cut.
TEST_F(TextBlockTest, SqueezedInARowABlockKeepsItsWordsWholeAndALabelIsCut)
{
    struct Case
    {
        QString caption;
        int maxLines;
    };
    const Case cases[] = {
        {QStringLiteral("Volume"), 0},
        {QStringLiteral("Soundscape volume"), 0},
        {QStringLiteral("Soundscape volume"), 1},
        {QStringLiteral("Soundscape volume"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + ", limit " + std::to_string(c.maxLines));
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = new TextBlock(c.caption, Kiv::font(13), {Kiv::Colour::ink}, &window);
        label->setMaxLines(c.maxLines);
        auto *control = new QWidget(&window);
        control->setMinimumWidth(200);
        control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(label, 1);
        row->addWidget(control, 2);
        window.resize(210, 60);
        window.show();
        QCoreApplication::processEvents();

        const double widestWord = QFontMetricsF(label->font()).horizontalAdvance(QStringLiteral("Soundscape"));
        if (c.maxLines > 0) {
            EXPECT_LT(label->width(), widestWord);
            EXPECT_TRUE(label->isElidedAt(label->contentsRect().width()));
            continue;
        }
        const QStringList words = c.caption.split(QLatin1Char(' '));
        for (const QString &line : label->linesAt(label->contentsRect().width()))
            for (const QString &word : line.split(QLatin1Char(' ')))
                EXPECT_TRUE(words.contains(word))
                    << "line \"" << qPrintable(line) << "\" tears a word at width " << label->width();
    }
}

// The top left corner of the ink of a text drawn 300 × 80.
QPoint inkCorner(TextBlock &text)
{
    text.resize(300, 80);
    const QImage picture = text.grab().toImage();
    const QRgb paper = picture.pixel(0, 0);
    QPoint corner(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != paper)
                corner = QPoint(std::min(corner.x(), x), std::min(corner.y(), y));
    return corner;
}

// In a widget taller and wider than its lines, they stand where its
// alignment says, against the same text drawn from the top left.
TEST_F(TextBlockTest, ItsLinesStandWhereItsAlignmentSays)
{
    const QString text = QStringLiteral("Soundscape");
    const QFont font = Kiv::font(13);
    const int lineHeight = int(std::lround(Kiv::lineHeight(font)));
    const int textWidth = int(std::lround(QFontMetricsF(font).horizontalAdvance(text)));
    const auto topLeft = textBlock(text, 0, font);
    const QPoint origin = inkCorner(*topLeft);
    ASSERT_LT(origin.y(), 80) << "something is drawn";

    struct Case
    {
        const char *what;
        int maxLines;
        std::optional<Qt::Alignment> alignment; // none: as made by label()
        QPoint shift;
    };
    const Case cases[] = {
        {"a label stands in the middle of its height", 1, std::nullopt, {0, (80 - lineHeight) / 2}},
        {"at its top", 1, Qt::AlignLeft | Qt::AlignTop, {0, 0}},
        {"at its bottom", 1, Qt::AlignLeft | Qt::AlignBottom, {0, 80 - lineHeight}},
        {"at its right", 1, Qt::AlignRight | Qt::AlignTop, {300 - textWidth, 0}},
        {"in its middle", 2, Qt::AlignCenter, {(300 - textWidth) / 2, (80 - lineHeight) / 2}},
        {"a block stands at its top", 0, Qt::AlignHCenter, {(300 - textWidth) / 2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TextBlock> block(TextBlock::label(text, font, {Kiv::Colour::inkFaint}));
        block->setMaxLines(c.maxLines);
        if (c.alignment)
            block->setAlignment(*c.alignment);
        const QPoint shift = inkCorner(*block) - origin;
        EXPECT_NEAR(shift.x(), c.shift.x(), 1);
        EXPECT_NEAR(shift.y(), c.shift.y(), 1);
    }
}

} // namespace
