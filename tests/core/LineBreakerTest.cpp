#include "core/Kiv.h"
#include "core/LineBreaker.h"
#include "support/ProgramTexts.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// What Japanese setting forbids, written out here on its own: closing
// punctuation, small kana, the prolonged-sound and iteration marks may not
// open a line; opening brackets may not close one.
const QString kNoLineStart = QStringLiteral("。、，．」』）〕］｝〉》】〙〗〟・ゃゅょっぁぃぅぇぉゎァィゥェォッャュョヮ"
                                            "ヵヶー々ゝゞヽヾ！？：；…‥〜”’»,.;:!?)]}");
const QString kNoLineEnd = QStringLiteral("「『（〔［｛〈《【〘〖〝“‘«([{");

int graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The characters of a line, the punctuation that closes them not counted.
int characters(const QString &line)
{
    QString words = line;
    words.removeIf([](QChar c) { return kNoLineStart.contains(c); });
    return graphemes(words);
}

// The lines Qt's own breaker gives, as the text widgets set them before.
QStringList qtLines(const QString &paragraph, const QFont &font, double width)
{
    QStringList lines;
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The first fault of Japanese setting in the lines, or nothing.
QString faultIn(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (i > 0 && !lines.at(i - 1).isEmpty() && kNoLineStart.contains(line.front()))
            return QStringLiteral("line %1 starts with %2: %3").arg(i).arg(line.front()).arg(lines.join(u'/'));
        if (i + 1 < lines.size() && !lines.at(i + 1).isEmpty() && kNoLineEnd.contains(line.back()))
            return QStringLiteral("line %1 ends with %2: %3").arg(i).arg(line.back()).arg(lines.join(u'/'));
    }
    return {};
}

} // namespace

TEST(LineBreaker, NoLineOfAnyProgramTextOpensOrClosesAgainstJapaneseSetting)
{
    // Every text in both languages, in the faces and sizes of the captions,
    // notes and reading pages, from a column of three characters to a wide
    // one: where Qt alone would break before 」 or っ, the lines keep them.
    const QList<QFont> fonts = {Kiv::font(12), Kiv::font(13, Kiv::Design::serif),
                                Kiv::tracked(Kiv::font(12, Kiv::Design::serif), 2, 0.24)};
    const QList<double> widths = {40, 64, 90, 124, 170, 230, 310};
    const QStringList texts = ProgramTexts::all();
    ASSERT_GT(texts.size(), 1000);
    QStringList faults;
    QStringList tooWide;
    // Set by phrases as well: the phrases never overrule these rules.
    for (const QString &text : texts)
        for (const QFont &font : fonts)
            for (LineBreaker::Breaks breaks : {LineBreaker::Breaks::anywhere, LineBreaker::Breaks::phrases}) {
                const QFontMetricsF metrics(font);
                for (double width : widths) {
                    const QStringList lines = LineBreaker::lines(text, font, width, breaks);
                    const QString fault = faultIn(lines);
                    if (!fault.isEmpty() && faults.size() < 20)
                        faults << QStringLiteral("%1 px: %2").arg(width).arg(fault);
                    // From a caption's width on, every line fits but a word
                    // longer than the line.
                    if (width < 120)
                        continue;
                    for (const QString &line : lines)
                        if (metrics.horizontalAdvance(line) > width + 0.5 && graphemes(line) > 1 && tooWide.size() < 20)
                            tooWide << QStringLiteral("%1 px: %2").arg(width).arg(line);
                }
            }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(tooWide.isEmpty()) << tooWide.join(u'\n').toStdString();
}

TEST(LineBreaker, PiecesTooWideForTheirLineBreakOnlyWhereJapaneseSettingAllows)
{
    const QFont font = Kiv::font(13, Kiv::Design::serif);
    const double em = QFontMetricsF(font).horizontalAdvance(QStringLiteral("あ"));
    struct Case
    {
        const char *text;
        double ems; // the width, in characters
    };
    for (const Case &c :
         {Case{"「只管打坐（しかんたざ）」という古い言葉から。", 2.2},
          Case{"きゃっきゃっと笑う「これ」。ちょっとしたことです。", 2.2},
          Case{"坐る。「了とする」か「手を離す」で次へ。", 1.6}, Case{"ファイル（client_secret_….json）です。", 4.3}}) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const double width = c.ems * em;
        ASSERT_FALSE(faultIn(qtLines(text, font, width)).isEmpty()) << "Qt alone breaks this one badly";
        const QStringList lines = LineBreaker::lines(text, font, width);
        EXPECT_EQ(faultIn(lines), QString());
        EXPECT_EQ(lines.join(QString()), QString(text).remove(u' '));
        for (const QString &line : lines)
            EXPECT_TRUE(QFontMetricsF(font).horizontalAdvance(line) <= width + 0.5 || graphemes(line) <= 3)
                << line.toStdString();
    }
}

// "25分坐って5 / 分の経行" and "then 5 / min" part a number from its unit, and
// "from :00 and : / 30" a time from its colon; at no width does a line end
// on a digit whose unit opens the next line, or on a colon or a point
// whose number opens it.
TEST(LineBreaker, ANumberStaysWithTheUnitAfterIt)
{
    const QFont font = Kiv::font(13);
    const double em = QFontMetricsF(font).horizontalAdvance(QStringLiteral("あ"));
    for (const char *raw : {"腰を据えて、25分坐って5分の経行", "いっちゅう・線香一本ぶん。50分坐って10分歩く",
                            "ichiza · settle in: sit 25 min, then 5 min of kinhin"}) {
        const QString text = QString::fromUtf8(raw);
        for (double ems = 3; ems <= 16; ems += 0.25) {
            const QStringList lines = LineBreaker::lines(text, font, ems * em);
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                EXPECT_FALSE(lines[i].back().isDigit() && lines[i + 1].front().isLetter())
                    << raw << " at " << ems << " ems: " << lines.join(u'/').toStdString();
        }
    }
    const QString times = QStringLiteral("jōjū · follow the clock. Sit 25 min from :00 and :30; at 10:30 or 2.5 min");
    for (double ems = 3; ems <= 16; ems += 0.25) {
        const QStringList lines = LineBreaker::lines(times, font, ems * em, LineBreaker::Breaks::phrases);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_FALSE(QStringLiteral(":.,").contains(lines[i].back()) && lines[i + 1].front().isDigit())
                << ems << " ems: " << lines.join(u'/').toStdString();
    }
}

TEST(LineBreaker, ALastLineOfOneOrTwoCharactersGetsCompanyAtANarrowerMeasure)
{
    struct Case
    {
        const char *text;
        QFont font;
    };
    const QList<Case> cases = {
        {"気がそれても、気づいたところから戻ればよい。", Kiv::font(14, Kiv::Design::serif)},
        {"進み方を選んだあと、調身・調息・調心を順に踏んでから走り出します。", Kiv::font(12)},
        {"まずは只管だけでも使えます。", Kiv::font(14, Kiv::Design::serif)},
        {"Nothing here yet. Practices you return to every day,", Kiv::font(12)},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // A measure at which Qt alone leaves the last line nearly empty.
        double width = 0;
        for (double w = 400; w > 80 && width == 0; w -= 1) {
            const QStringList plain = qtLines(text, c.font, w);
            const QString last = plain.last();
            if (plain.size() >= 2 && (characters(last) <= 2 || (!last.contains(u' ') && text.contains(u' '))))
                width = w;
        }
        ASSERT_GT(width, 0) << "no measure leaves a runt";
        const QStringList plain = qtLines(text, c.font, width);
        const QStringList lines = LineBreaker::lines(text, c.font, width);
        EXPECT_EQ(lines.size(), plain.size()) << "no line is added";
        EXPECT_GE(characters(lines.last()), 3) << lines.join(u'/').toStdString();
        if (text.contains(u' ')) {
            EXPECT_TRUE(lines.last().contains(u' ')) << lines.join(u'/').toStdString();
        }
        for (const QString &line : lines)
            EXPECT_LE(QFontMetricsF(c.font).horizontalAdvance(line), width + 0.5) << "never wider than asked";
    }
}

// A word alone on the last line stays there when the only narrower measure
// that would give it company breaks the word before it.
TEST(LineBreaker, ALastLineIsNeverGivenCompanyByTearingAWord)
{
    const QFont font = Kiv::font(13);
    const QString text = QStringLiteral("Soundscape volume");
    const double word = LineBreaker::widestPiece(text, font);
    EXPECT_NEAR(word, QFontMetricsF(font).horizontalAdvance(QStringLiteral("Soundscape")), 1.0);
    EXPECT_EQ(LineBreaker::lines(text, font, std::ceil(word)), (QStringList{"Soundscape", "volume"}));
    EXPECT_LE(LineBreaker::widestPiece(QStringLiteral("音景の音量"), font),
              QFontMetricsF(font).horizontalAdvance(QStringLiteral("音景")) + 0.5)
        << "Japanese breaks between characters";
}

TEST(LineBreaker, ALineThatWouldEndJustPastACommaEndsAtIt)
{
    const QFont font = Kiv::font(12);
    const QString text = QStringLiteral("今日の三心：老心 ・ 細部にまで、わが子のように手をかける");
    const double width =
        QFontMetricsF(font).horizontalAdvance(QStringLiteral("今日の三心：老心 ・ 細部にまで、わ")) + 1;
    ASSERT_TRUE(qtLines(text, font, width).first().endsWith(u'わ')) << "Qt alone tears わが子";
    EXPECT_EQ(LineBreaker::lines(text, font, width), (QStringList{QStringLiteral("今日の三心：老心 ・ 細部にまで、"),
                                                                  QStringLiteral("わが子のように手をかける")}));
}

TEST(LineBreaker, KeepsLineFeedsAndEmptyLinesAndDropsTheBlanksAtABreak)
{
    const QFont font = Kiv::font(12);
    EXPECT_EQ(LineBreaker::lines(QString(), font, 100), QStringList());
    EXPECT_EQ(LineBreaker::lines(QStringLiteral("一行目\n\n三行目"), font, 300),
              (QStringList{QStringLiteral("一行目"), QString(), QStringLiteral("三行目")}));
    EXPECT_EQ(LineBreaker::lines(QStringLiteral("a\n   \nb"), font, 300),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // A lone last word that no narrower measure can keep company stays.
    const double words = QFontMetricsF(font).horizontalAdvance(QStringLiteral("one two"));
    EXPECT_EQ(LineBreaker::lines(QStringLiteral("one two  three"), font, words + 2),
              (QStringList{QStringLiteral("one two"), QStringLiteral("three")}));
    // Line positions leave the blanks out; a blank paragraph has no line.
    const QList<LineBreaker::Line> set = LineBreaker::wrap(QStringLiteral("  one two"), font, 300);
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set.first().start, 2);
    EXPECT_EQ(set.first().length, 7);
    EXPECT_TRUE(LineBreaker::wrap(QStringLiteral("   "), font, 300).isEmpty());
}

// Set by phrases, a short text ends its lines between phrases where a
// phrase fits: no "許可す／る", "選／ぶ", "要らな／いもの", "戻れ／ばよい",
// "ゆっく／り飲む". Each case gives a measure at which breaking between
// characters tears the phrase, and the phrases that must stay whole.
TEST(LineBreaker, ByPhrasesLinesEndBetweenPhrases)
{
    const QFont font = Kiv::font(13);
    const QFontMetricsF metrics(font);
    const struct
    {
        const char *text;
        const char *upTo; // the measure: this much of the text, and a pixel
        QStringList whole;
    } cases[] = {
        {"カレンダーへのアクセスを許可する", "カレンダーへのアクセスを許可す", {"許可する"}},
        {"フォルダを選ぶ…", "フォルダを選", {"選ぶ…"}},
        {"スマホやパソコンの、要らないものを少し片づける", "スマホやパソコンの、要らな", {"要らないものを"}},
        {"気がそれても、気づいたところから戻ればよい。", "気がそれても、気づいたところから戻れ", {"戻ればよい。"}},
        {"好きなお茶を、ゆっくり飲む", "好きなお茶を、ゆっく", {"ゆっくり", "飲む", "お茶を、"}},
        // お after the ending of 好きな is the polite prefix of its word.
        {"今日は、好きなお茶を、ゆっくり飲む。", "今日は、好きなお", {"お茶を、"}},
        {"今日は、好きなお茶を、ゆっくり飲む。", "茶を、ゆっくり飲む。", {"お茶を、"}},
        {"進み方を選んだあと、調身・調息・調心を順に踏んでから走り出します。",
         "進み方を選んだあと、調身・調息・調心を順に踏んでから走り出し",
         {"走り出します。", "進み方を"}},
        {"ご意見・ご要望を送る…", "ご意見・ご", {"ご要望を"}},
        {"Send comments or requests…", "Send comments or req", {"requests…"}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const double width = metrics.horizontalAdvance(QString::fromUtf8(c.upTo)) + 1;
        SCOPED_TRACE(c.text);
        const QStringList lines = LineBreaker::lines(text, font, width, LineBreaker::Breaks::phrases);
        EXPECT_EQ(lines.join(QString()).remove(u' '), QString(text).remove(u' '));
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width + 0.5) << line.toStdString();
        for (const QString &phrase : c.whole)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(phrase); }))
                << phrase.toStdString() << " torn: " << lines.join(u'/').toStdString();
    }
}

// The short texts of the footer, the introduction's headings, the notices
// and the captions of popovers, set by phrases at the measures where they
// used to break inside a word or leave a particle or an ending alone on a
// line ("老／心", "ひとつのこと／に、", "受け取れませんでし／た。", "外しま／す。"):
// a phrase too wide for its line parts after a particle inside it, else
// keeps three characters on the next line; a spaced separator ends its
// line in English too.
TEST(LineBreaker, ShortTextsPartBetweenPhrasesAndLeaveNoParticleAlone)
{
    const QFont font = Kiv::font(12);
    const QFontMetricsF metrics(font);
    const struct
    {
        const char *text;
        const char *upTo; // the measure: this much of the text, and a pixel
        QStringList lines;
    } cases[] = {
        {"今日の三心：老心 ・ 細部にまで、わが子のように手をかける",
         "今日の三心：老",
         {"今日の三心：", "老心 ・", "細部にまで、", "わが子のように", "手をかける"}},
        {"今日の三心：老心 ・ 細部にまで、わが子のように手をかける",
         "今日の三心：老心 ・ 細部にまで、わが子の",
         {"今日の三心：老心 ・ 細部にまで、", "わが子のように手をかける"}},
        {"ひとつのことに、", "ひとつのこと", {"ひとつの", "ことに、"}},
        {"一日一日を、", "一日一日", {"一日", "一日を、"}},
        {"四つの頁で、", "四つの頁", {"四つの", "頁で、"}},
        {"十二分に味わいきる", "十二分に味わいき", {"十二分に", "味わいきる"}},
        {"合鍵を受け取れませんでした。", "合鍵を受け取れませんでし", {"合鍵を", "受け取れませんでした。"}},
        {"受け取れませんでした。", "受け取れませんでし", {"受け取れません", "でした。"}},
        {"30分、向き合いました。", "30分、向き合いまし", {"30分、", "向き合いました。"}},
        {"押すと置き、もう一度押すと外します。",
         "押すと置き、もう一度押すと外しま",
         {"押すと置き、もう一度押すと", "外します。"}},
        {"Today’s mind: Rōshin · care for it as a parent cares",
         "Today’s mind: Rōshin",
         {"Today’s mind:", "Rōshin · care for it as", "a parent cares"}},
        {"Kishin — glad for the chance to do this one thing",
         "Kishin — glad for the chance to do",
         {"Kishin — glad for the chance to", "do this one thing"}},
        // Where only the word fits, the separator goes on rather than tear it.
        {"Kishin — a", "Kishin", {"Kishin", "— a"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const double width = metrics.horizontalAdvance(QString::fromUtf8(c.upTo)) + 1;
        const QStringList lines =
            LineBreaker::lines(QString::fromUtf8(c.text), font, width, LineBreaker::Breaks::phrases);
        EXPECT_EQ(lines.join(QStringLiteral(" / ")).toStdString(), c.lines.join(QStringLiteral(" / ")).toStdString());
    }
}

// No line of any English text of the program begins with the separator
// of a spaced text (" · ", " — ") at the measures of captions and lines,
// unless the word before it fills its line alone.
TEST(LineBreaker, NoEnglishLineBeginsWithASeparator)
{
    const QList<QFont> fonts = {Kiv::font(12), Kiv::font(13, Kiv::Design::serif), Kiv::font(18)};
    QStringList faults;
    for (const QString &text : ProgramTexts::english())
        for (const QFont &font : fonts) {
            const QFontMetricsF metrics(font);
            for (double width : {120.0, 150.0, 180.0, 230.0, 310.0})
                for (LineBreaker::Breaks breaks : {LineBreaker::Breaks::anywhere, LineBreaker::Breaks::phrases}) {
                    const QStringList lines = LineBreaker::lines(text, font, width, breaks);
                    for (qsizetype i = 1; i < lines.size(); ++i) {
                        const QString &line = lines[i];
                        const QString &before = lines[i - 1];
                        if (line.isEmpty() || before.isEmpty() || !QStringLiteral("·—•").contains(line.front()))
                            continue;
                        if (metrics.horizontalAdvance(before + u' ' + line.front()) <= width && faults.size() < 20)
                            faults << QStringLiteral("%1 px: %2").arg(width).arg(lines.join(u'/'));
                    }
                }
        }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A phrase wider than its line breaks between characters all the same, by
// the rules of Japanese setting; a button is never narrower than its widest
// phrase.
TEST(LineBreaker, APhraseWiderThanItsLineStillBreaks)
{
    const QFont font = Kiv::font(13);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("カレンダーへのアクセスを許可する");
    const double narrow = metrics.horizontalAdvance(QStringLiteral("カレンダー"));
    const QStringList lines = LineBreaker::lines(text, font, narrow, LineBreaker::Breaks::phrases);
    EXPECT_EQ(lines.join(QString()), text);
    for (const QString &line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), narrow + 0.5);
        EXPECT_FALSE(kNoLineStart.contains(line.front())) << line.toStdString();
    }
    EXPECT_NEAR(LineBreaker::widestPhrase(text, font), metrics.horizontalAdvance(QStringLiteral("カレンダーへの")), 1);
    EXPECT_NEAR(LineBreaker::widestPhrase(QStringLiteral("Send comments"), font),
                metrics.horizontalAdvance(QStringLiteral("comments")), 1);
}
