/*
 * Tests the ordered choice that sits behind rounds. toggle appends a title or removes it, and the
 * places after it close up; position gives a 1-based place or nothing. summary and span turn the
 * count into a length, and confirm begins a rounds run on the model. The InEnglish fixture sets
 * English, and one test switches to Japanese partway through.
 */
#include "model/ModelRig.h"
#include "model/RunModel.h"
#include "support/LanguageFixtures.h"
#include "views/timer/RoundsChoice.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

struct RoundsChoiceTest : InEnglish
{
};

// Shows each row's place, or a middle dot if it is unchosen, joined by spaces, so one string
// compares the whole order.
QString marks(const RoundsChoice &choice, const QStringList &rows)
{
    QStringList out;
    for (const QString &row : rows)
        out << (choice.position(row) ? QString::number(*choice.position(row)) : QStringLiteral("·"));
    return out.join(QLatin1Char(' '));
}

TEST_F(RoundsChoiceTest, OrderMarksAndSummaryFollowTheClicks)
{
    const QStringList rows = {"A", "B", "C"};
    RoundsChoice choice;
    EXPECT_EQ(choice.summary(), QStringLiteral("Nothing chosen yet"));
    EXPECT_FALSE(choice.canConfirm());

    for (const QString &row : rows)
        choice.toggle(row);
    EXPECT_EQ(marks(choice, rows), QStringLiteral("1 2 3"));
    // Three rounds of 10 minutes with a 1-minute gap between each pair give 3 × 10 + 2 = 32
    // minutes.
    EXPECT_EQ(choice.summary(), QStringLiteral("3 · about 32 min"));

    choice.toggle(QStringLiteral("B"));
    EXPECT_EQ(marks(choice, rows), QStringLiteral("1 · 2"));
    EXPECT_EQ(choice.summary(), QStringLiteral("2 · about 21 min"));
    // Choosing B again appends it at the end, so B is third and C keeps second.
    choice.toggle(QStringLiteral("B"));
    EXPECT_EQ(marks(choice, rows), QStringLiteral("1 3 2"));

    Lang::setForTesting(true);
    EXPECT_EQ(choice.summary(), QStringLiteral("3つ ・ およそ 32分"));
    EXPECT_EQ(
        RoundsChoice::explanation(),
        QStringLiteral("選んだ順に、10分ずつ。あいだに 1分。\n早く済んだら「了とする」か「手を離す」で次へ回ります。"));
}

TEST_F(RoundsChoiceTest, SpanInMinutesHoursAndWholeHours)
{
    struct Case
    {
        int rounds;
        int minutes;
        const char *span;
    };
    // Minutes are rounds × 10 plus one fewer gap than rounds, with zero rounds at 0: 6 gives 60 +
    // 5 = 65 ("1 hr 5 min"), and 11 gives 110 + 10 = 120 ("2 hr").
    for (const Case &c :
         {Case{0, 0, "0 min"}, Case{1, 10, "10 min"}, Case{6, 65, "1 hr 5 min"}, Case{11, 120, "2 hr"}}) {
        RoundsChoice choice;
        for (int i = 0; i < c.rounds; ++i)
            choice.toggle(QString::number(i));
        EXPECT_EQ(RoundsChoice::minutes(c.rounds), c.minutes);
        EXPECT_EQ(choice.span(), QString::fromLatin1(c.span)) << c.rounds;
    }
}

TEST_F(RoundsChoiceTest, TitlesThatDifferOnlyByEndBlanksAreOneChoice)
{
    // Two rows of one title (a task and a practice, or a task whose source
    // wrote blanks around its title) are chosen and unchosen together.
    const QStringList rows = {"Letters", " Letters ", "Walk"};
    RoundsChoice choice;
    choice.toggle(QStringLiteral("Walk"));
    choice.toggle(QStringLiteral(" Letters "));
    // " Letters " and "Letters" share place 2 because titles are compared with their end blanks
    // trimmed.
    EXPECT_EQ(marks(choice, rows), QStringLiteral("2 2 1"));
    choice.toggle(QStringLiteral("Letters"));
    EXPECT_EQ(marks(choice, rows), QStringLiteral("· · 1"));
    EXPECT_EQ(choice.chosen(), QStringList{QStringLiteral("Walk")});
}

TEST_F(RoundsChoiceTest, ConfirmNeedsATitleThatIsNotBlankAndBeginsTheTrimmedRun)
{
    Rig rig;
    AppModel &model = rig.build();
    RoundsChoice choice;
    // A blank title counts toward the summary, but on its own it cannot be confirmed.
    choice.toggle(QStringLiteral("  "));
    EXPECT_EQ(choice.summary(), QStringLiteral("1 · about 10 min"));
    EXPECT_FALSE(choice.canConfirm());

    choice.toggle(QStringLiteral(" A "));
    EXPECT_TRUE(choice.canConfirm());
    // The blank title is dropped and " A " is trimmed, so the run holds "A" alone.
    choice.confirm(model.run());
    EXPECT_EQ(rig.engine().mode(), Mode::rounds);
    EXPECT_EQ(rig.engine().rounds(), QStringList{QStringLiteral("A")});
}

} // namespace
