/*
 * Answers the offset queries of the read-only text interface: no selection, ranges clamped to the
 * whole text, and the whole text as a single run without attributes.
 */
#include "views/ink/ReadOnlyText.h"

#include <algorithm>

void ReadOnlyText::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString ReadOnlyText::text(int startOffset, int endOffset) const
{
    const QString all = wholeText();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    // A negative end means the text's end; any other end is held between the start and the length,
    // so with "abcde", text(2, -1) gives "cde" and text(3, 1) gives an empty string.
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

QString ReadOnlyText::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
