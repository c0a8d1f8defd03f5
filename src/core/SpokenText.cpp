#include "core/SpokenText.h"

QString recordTitleSaid(const QString &title)
{
    for (const QString &word : {QStringLiteral("味わう"), QStringLiteral("経行"), QStringLiteral("茶礼")})
        if (title == word)
            return L(word);
    return title;
}
