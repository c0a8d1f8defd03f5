#pragma once

#include "core/KivJSON.h"
#include "core/UnreadRecord.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <atomic>
#include <optional>
#include <type_traits>

// A list read element by element: every element that read, in the list's
// order, and every one that did not, kept as it stood with its reason.
template<typename T>
struct DecodedList
{
    QList<T> items;
    QList<UnreadRecord> unread;

    bool operator==(const DecodedList &) const = default;
};

namespace KivJSON {

// The text of a value for an unread element read from a JSON value alone,
// where its own bytes are not at hand.
QByteArray textOf(const QJsonValue &value);

// One element decoded by fromJson, or kept with its reason and its own bytes
// (text). An element whose keys repeat anywhere is kept too: reading it
// would drop one of the values.
template<typename T, typename Decode>
void decodeOneInto(const QJsonValue &value, QByteArrayView text, Decode &fromJson, std::optional<T> &item,
                   std::optional<UnreadRecord> &unread)
{
    const auto keep = [&](const DecodeError &error) {
        unread = UnreadRecord{text.isNull() ? textOf(value) : text.toByteArray(), error};
    };
    if (!text.isNull()) {
        if (const std::optional<QString> doubled = doubledKey(text)) {
            keep({QStringLiteral("「{0}」が二度書かれていて、値は一つではありません"), {*doubled}});
            return;
        }
    }
    try {
        if constexpr (std::is_invocable_v<Decode &, const QJsonObject &, QByteArrayView>)
            item = fromJson(object(value), text);
        else
            item = fromJson(object(value));
    } catch (const DecodeError &error) {
        keep(error);
    }
}

// Decodes every element of an array with fromJson; an element that does not
// decode (not an object, a missing or mistyped field, an impossible value)
// is kept as it stood with its reason and costs nothing else. A long list is
// decoded in slices on a few threads (fromJson must be a pure function of
// its object), and the result keeps the array's order. makeDecoder gives the
// decoder of one slice, on the slice's thread: a decoder may keep what it
// has decoded so far (texts its elements share).
//
// text, when given, is the array's own text: an element kept is kept with
// its own bytes from it.
template<typename T, typename MakeDecoder>
DecodedList<T> decodeListKeepingWith(const QJsonArray &array, const MakeDecoder &makeDecoder, QByteArrayView text = {})
{
    QList<std::optional<T>> items(array.size());
    QList<std::optional<UnreadRecord>> unread(array.size());
    std::optional<QList<std::pair<qsizetype, qsizetype>>> ranges;
    if (!text.isNull())
        ranges = arrayElements(text);
    if (ranges && ranges->size() != array.size())
        ranges.reset();
    forSlices(array.size(), [&](qsizetype begin, qsizetype end) {
        auto decode = makeDecoder();
        for (qsizetype i = begin; i < end; ++i) {
            const QByteArrayView own =
                ranges ? text.sliced((*ranges)[i].first, (*ranges)[i].second - (*ranges)[i].first) : QByteArrayView();
            decodeOneInto<T>(array.at(i), own, decode, items[i], unread[i]);
        }
    });
    DecodedList<T> out;
    out.items.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (items[i])
            out.items.append(std::move(*items[i]));
        else
            out.unread.append(std::move(*unread[i]));
    }
    return out;
}

// Decodes a whole document that must be an array, as
// decodeListKeepingWith(array(parse(bytes))) does, with the same results:
// only a document that is not JSON or not an array throws DecodeError; an
// element that does not decode is kept aside in the result with its reason,
// and every other element is read. A long array is parsed element by
// element on a few threads; whenever that quick path meets anything it
// cannot parse, the whole document is parsed the plain way, so failures
// read exactly as they would. grain is as for forSlices: a reader that must
// leave the other cores to other work gives one at least as large as the
// array, and the elements are then read on its thread alone.
template<typename T, typename MakeDecoder>
DecodedList<T> decodeArrayKeepingWith(const QByteArray &bytes, const MakeDecoder &makeDecoder, qsizetype grain = 512)
{
    constexpr qsizetype kQuickFloor = 1024;
    if (const auto ranges = arrayElements(bytes); ranges && ranges->size() >= kQuickFloor) {
        QList<std::optional<T>> items(ranges->size());
        QList<std::optional<UnreadRecord>> unread(ranges->size());
        std::atomic<bool> readable = true;
        forSlices(
            ranges->size(),
            [&](qsizetype begin, qsizetype end) {
                auto fromJson = makeDecoder();
                for (qsizetype i = begin; i < end && readable; ++i) {
                    const auto [from, to] = (*ranges)[i];
                    QJsonParseError error{};
                    const QJsonDocument one =
                        QJsonDocument::fromJson(QByteArray::fromRawData(bytes.constData() + from, to - from), &error);
                    if (error.error != QJsonParseError::NoError || !one.isObject()) {
                        readable = false;
                        break;
                    }
                    decodeOneInto<T>(QJsonValue(one.object()), QByteArrayView(bytes).sliced(from, to - from), fromJson,
                                     items[i], unread[i]);
                }
            },
            grain);
        if (readable) {
            DecodedList<T> out;
            out.items.reserve(ranges->size());
            for (qsizetype i = 0; i < ranges->size(); ++i) {
                if (items[i])
                    out.items.append(std::move(*items[i]));
                else
                    out.unread.append(std::move(*unread[i]));
            }
            return out;
        }
    }
    const QJsonDocument doc = parse(bytes);
    if (!doc.isArray())
        throw DecodeError{QStringLiteral("配列ではありません")};
    return decodeListKeepingWith<T>(doc.array(), makeDecoder, QByteArrayView(bytes));
}

template<typename T, typename FromJson>
DecodedList<T> decodeArrayKeeping(const QByteArray &bytes, const FromJson &fromJson, qsizetype grain = 512)
{
    return decodeArrayKeepingWith<T>(
        bytes, [&fromJson] { return fromJson; }, grain);
}

template<typename T, typename FromJson>
DecodedList<T> decodeListKeeping(const QJsonArray &array, const FromJson &fromJson, QByteArrayView text = {})
{
    return decodeListKeepingWith<T>(
        array, [&fromJson] { return fromJson; }, text);
}

// The strict readings, in which one element that does not decode fails the
// whole list: the elements as the keeping readings give them, or the
// DecodeError of the earliest element that did not decode.
template<typename T>
QList<T> allOrThrow(DecodedList<T> decoded)
{
    if (!decoded.unread.isEmpty())
        throw decoded.unread.first().why;
    return std::move(decoded.items);
}

template<typename T, typename MakeDecoder>
QList<T> decodeListWith(const QJsonArray &array, const MakeDecoder &makeDecoder)
{
    return allOrThrow(decodeListKeepingWith<T>(array, makeDecoder));
}

template<typename T, typename FromJson>
QList<T> decodeList(const QJsonArray &array, const FromJson &fromJson)
{
    return decodeListWith<T>(array, [&fromJson] { return fromJson; });
}

template<typename T, typename MakeDecoder>
QList<T> decodeArrayWith(const QByteArray &bytes, const MakeDecoder &makeDecoder, qsizetype grain = 512)
{
    return allOrThrow(decodeArrayKeepingWith<T>(bytes, makeDecoder, grain));
}

template<typename T, typename FromJson>
QList<T> decodeArray(const QByteArray &bytes, const FromJson &fromJson, qsizetype grain = 512)
{
    return decodeArrayWith<T>(
        bytes, [&fromJson] { return fromJson; }, grain);
}

} // namespace KivJSON
