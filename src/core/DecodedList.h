#pragma once

#include "core/KivJSON.h"
#include "core/UnreadRecord.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <atomic>
#include <optional>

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

// One element decoded by fromJson, or kept with its reason.
template<typename T, typename Decode>
void decodeOneInto(const QJsonValue &value, Decode &fromJson, std::optional<T> &item,
                   std::optional<UnreadRecord> &unread)
{
    try {
        item = fromJson(object(value));
    } catch (const DecodeError &error) {
        unread = UnreadRecord{value, error};
    }
}

// Decodes every element of an array with fromJson; an element that does not
// decode (not an object, a missing or mistyped field, an impossible value)
// is kept as it stood with its reason and costs nothing else. A long list is
// decoded in slices on a few threads (fromJson must be a pure function of
// its object), and the result keeps the array's order. makeDecoder gives the
// decoder of one slice, on the slice's thread: a decoder may keep what it
// has decoded so far (texts its elements share).
template<typename T, typename MakeDecoder>
DecodedList<T> decodeListKeepingWith(const QJsonArray &array, const MakeDecoder &makeDecoder)
{
    QList<std::optional<T>> items(array.size());
    QList<std::optional<UnreadRecord>> unread(array.size());
    forSlices(array.size(), [&](qsizetype begin, qsizetype end) {
        auto decode = makeDecoder();
        for (qsizetype i = begin; i < end; ++i)
            decodeOneInto<T>(array.at(i), decode, items[i], unread[i]);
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
                    decodeOneInto<T>(QJsonValue(one.object()), fromJson, items[i], unread[i]);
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
    return decodeListKeepingWith<T>(doc.array(), makeDecoder);
}

template<typename T>
DecodedList<T> decodeArrayKeeping(const QByteArray &bytes, const std::function<T(const QJsonObject &)> &fromJson,
                                  qsizetype grain = 512)
{
    return decodeArrayKeepingWith<T>(
        bytes, [&fromJson] { return fromJson; }, grain);
}

template<typename T>
DecodedList<T> decodeListKeeping(const QJsonArray &array, const std::function<T(const QJsonObject &)> &fromJson)
{
    return decodeListKeepingWith<T>(array, [&fromJson] { return fromJson; });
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

template<typename T>
QList<T> decodeList(const QJsonArray &array, const std::function<T(const QJsonObject &)> &fromJson)
{
    return decodeListWith<T>(array, [&fromJson] { return fromJson; });
}

template<typename T, typename MakeDecoder>
QList<T> decodeArrayWith(const QByteArray &bytes, const MakeDecoder &makeDecoder, qsizetype grain = 512)
{
    return allOrThrow(decodeArrayKeepingWith<T>(bytes, makeDecoder, grain));
}

template<typename T>
QList<T> decodeArray(const QByteArray &bytes, const std::function<T(const QJsonObject &)> &fromJson,
                     qsizetype grain = 512)
{
    return decodeArrayWith<T>(
        bytes, [&fromJson] { return fromJson; }, grain);
}

} // namespace KivJSON
