#pragma once

#include "core/JsonWriter.h"

#include <QByteArray>

// The one order in which every merge of two copies of an element (a round,
// a task, a day's note, the settings snapshot) settles which copy it keeps.
// A rule names the stamps it compares (a change time, a deletion); where the
// stamps of the two copies are equal, the copy whose canonical text (the
// whole value as the program writes it) is the greater wins. So the choice
// depends on the two values alone, never on which copy a device holds as its
// own: every device reaches the same result in either order, and a copy
// merged with itself, or with an equal one, is that copy.
namespace MergeOrder {

// The whole value as the program writes it, at the top level.
template<typename T>
QByteArray canonicalText(const T &item)
{
    QByteArray out;
    JsonWriter w(out);
    KivJSON::writeElement(w, item, 0);
    return out;
}

// Whether a prevails over b: the greater stamp (any type with <, such as a
// tuple), and of equal stamps the greater content (a, of equal ones).
// content gives what the rule takes whole from the copy that prevails, as
// text: by default the whole value. A rule that joins some fields of both
// copies (a union, the later of two) leaves those out of it, so that the
// result of a merge still prevails over each copy merged into it.
template<typename T, typename Stamp, typename Content>
bool firstPrevails(const T &a, const T &b, Stamp stamp, Content content)
{
    const auto stampA = stamp(a);
    const auto stampB = stamp(b);
    if (stampA < stampB)
        return false;
    if (stampB < stampA)
        return true;
    return a == b || content(a) >= content(b);
}

template<typename T, typename Stamp>
bool firstPrevails(const T &a, const T &b, Stamp stamp)
{
    return firstPrevails(a, b, stamp, [](const T &item) { return canonicalText(item); });
}

} // namespace MergeOrder
