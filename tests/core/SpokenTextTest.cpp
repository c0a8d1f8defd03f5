#include "core/SpokenText.h"
#include "support/JapaneseText.h"
#include "support/LanguageFixtures.h"

#include <gtest/gtest.h>

// What a screen reader says for a text as shown: in English, the Japanese
// the English screens keep is said in English, once, and the marks between
// times as words; what the user wrote is said as written. In Japanese,
// everything as shown.
TEST_F(InEnglish, ATextIsSaidWithTheJapaneseItKeepsInEnglish)
{
    const struct
    {
        const char *shown, *said;
    } cases[] = {
        // A round without a task keeps its phase's name as its title.
        {"“味わう” from 11:47, 25 min", "“Savor” from 11:47, 25 min"},
        {"味わう", "Savor"},
        {"経行", "Kinhin (walking)"},
        // Times and lengths joined by Japanese marks.
        {"12:00 〜 12:30 ・ 30 min", "12:00 to 12:30, 30 min"},
        {"9:05 〜 10:00", "9:05 to 10:00"},
        // A term shown under its English name, and the preparation's step
        // under its romanized word: said once.
        {"Samu 作務 Decide what to face Gyōji 行持 Decide what to return to",
         "Samu Decide what to face Gyōji Decide what to return to"},
        {"Dorevadod\n一日\nPlace it in today", "Dorevadod\nPlace it in today"},
        {"Chōshin\n調身", "Chōshin"},
        // Alone, the step's word is said in English.
        {"調身", "Chōshin"},
        // A saying's phrase is said by its reading, which follows it.
        {"勇猛精進 yūmō shōjin Press on, straight ahead", "yūmō shōjin Press on, straight ahead"},
        {"只管打坐", "shikantaza"},
        // Texts the screens keep in Japanese: their spoken form.
        {"もう一度", "Again"},
        {"坐禅、日記、素振り…", "Seated meditation, a journal, practice swings…"},
        // Japanese quotes and stops around a kept word.
        {"「味わう」。", "“Savor”."},
        // What the user wrote, and English, as written.
        {"Write the 報告書", "Write the 報告書"},
        {"Letters", "Letters"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString shown = QString::fromUtf8(c.shown);
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(spokenForm(shown), QString::fromUtf8(c.said));
        Lang::setForTesting(true);
        EXPECT_EQ(spokenForm(shown), shown) << "Japanese says it as shown";
        Lang::setForTesting(false);
    }
}

// A word is left out only where the same words stand beside it, never
// where they merely end the same letters.
TEST_F(InEnglish, AKeptWordIsLeftOutOnlyBesideTheSameWords)
{
    EXPECT_EQ(spokenForm(QStringLiteral("Yesterday 味わう")), QStringLiteral("Yesterday Savor"));
    EXPECT_EQ(spokenForm(QStringLiteral("Unsavor 味わう")), QStringLiteral("Unsavor Savor"));
    EXPECT_EQ(spokenForm(QStringLiteral("味わう savor")), QStringLiteral("savor"));
    EXPECT_FALSE(hasJapanese(spokenForm(QStringLiteral("一日 〜 作務 ・ 行持"))));
}
