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

// A kept record's title as a reader says it: a round without a task keeps
// its phase's Japanese name as its title (味わう), shown as kept and said
// in the interface's language ("Savor"); any other title as it is.
QString recordTitleSaid(const QString &title);
