/*
 * Maps each preparation step to its texts and its length. of() chooses the Japanese source strings
 * for the step, passes the word and the instruction through L, and takes the length from
 * secondsOf, so screen and model agree. spoken and titleLine build on these for screen readers and
 * the title line.
 */
#include "views/timer/PreparationText.h"

#include "core/L.h"

double PreparationText::secondsOf(Preparation step)
{
    return step == Preparation::breath ? 6 : 4;
}

PreparationText PreparationText::of(Preparation step)
{
    // A step outside the three cases leaves all three strings empty.
    QString key;
    QString kana;
    QString instruction;
    switch (step) {
    case Preparation::body:
        key = QStringLiteral("調身");
        kana = QStringLiteral("ちょうしん");
        instruction = QStringLiteral("背をのばし、肩の力を抜いて、姿勢を整えて");
        break;
    case Preparation::breath:
        key = QStringLiteral("調息");
        kana = QStringLiteral("ちょうそく");
        instruction = QStringLiteral("ひとつ、深く息を吸って、ゆっくり吐いて");
        break;
    case Preparation::mind:
        key = QStringLiteral("調心");
        kana = QStringLiteral("ちょうしん");
        instruction = QStringLiteral("心を、これから向き合うことへ");
        break;
    }
    PreparationText text;
    text.word = L(key);
    // Body and mind share the same reading string, so in Japanese only the word tells them apart.
    text.reading = Lang::isJapanese() ? kana : key;
    text.instruction = L(instruction);
    text.seconds = secondsOf(step);
    return text;
}

QString PreparationText::spoken(Preparation step, bool first)
{
    const QString instruction = of(step).instruction;
    // The first step adds, after a line break, the line saying the round begins on its own.
    return first ? instruction + QLatin1Char('\n') + L(QStringLiteral("そのままで、始まります")) : instruction;
}

std::optional<QString> PreparationText::titleLine(const QString &title)
{
    // A title of blanks alone names nothing either.
    if (title.trimmed().isEmpty())
        return std::nullopt;
    // The title is inserted untrimmed, so a title with surrounding blanks keeps them inside the
    // quotes.
    return L(QStringLiteral("「{0}」"), title);
}
