/*
 * Builds the row's shown and spoken text from a count and the open flag.
 */
#include "views/ink/UndatedFoldRow.h"

#include "core/L.h"

UndatedFoldRow UndatedFoldRow::of(int count, bool open)
{
    UndatedFoldRow row;
    row.open = open;
    // Below 1 the row stays hidden with empty texts, yet keeps its open flag.
    if (count < 1)
        return row;
    row.visible = true;
    row.text = L(QStringLiteral("日を決めない　{0}"), count);
    row.accessibleName =
        open ? L(QStringLiteral("日を決めないものを畳む")) : L(QStringLiteral("日を決めないものを{0}件開く"), count);
    return row;
}
