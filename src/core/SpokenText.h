#pragma once

#include "core/L.h"

// What a screen reader says for a text the screen keeps in Japanese in both
// languages ("もう一度", "日々"): in English its meaning, written in the
// table under the key's "|読み上げ" word ("Again"); in Japanese the text
// itself. A key with no spoken form is said as shown.
template<typename... Args>
QString spokenText(const QString &key, const Args &...args)
{
    const QString said = key + QStringLiteral("|読み上げ");
    return English::text(said) ? L(said, args...) : L(key, args...);
}

// What a screen reader says for a text as a screen shows it, in the
// interface's language; every accessible name and description the program
// gives goes through it. In Japanese the text itself. In English the
// Japanese that the English screens keep is said in English:
// - each run of Japanese script the table knows is said as its spoken
//   form ("|読み上げ") or its English: a record's title 味わう is "Savor",
//   a saying's 勇猛精進 its reading;
// - where that only repeats the words beside it (the term 作務 shown under
//   "Samu", the step 調身 under "Chōshin"), it is left out;
// - the marks between times and lengths are said as words: "12:00 〜 12:30
//   ・ 30 min" is "12:00 to 12:30, 30 min"; Japanese quotes, commas and
//   stops as English ones.
// Japanese the table does not know (a title the user wrote) is said as
// written.
QString spokenForm(const QString &shown);

// A kept record's title as a reader says it: a round without a task keeps
// its phase's Japanese name as its title (味わう), shown as kept and said
// in the interface's language ("Savor"); any other title as it is.
QString recordTitleSaid(const QString &title);
