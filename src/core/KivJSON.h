#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

// The one JSON convention of every file and bundle the program writes:
// pretty-printed objects with sorted keys, dates as UTC ISO 8601 texts with
// exactly three fractional digits and "Z", read back with or without the
// fraction and with any zone offset. Dates lie between 0001-01-01T00:00:00Z
// and 9999-12-31T23:59:59.999Z: a text whose instant falls outside (by its
// offset or its rounded fraction) does not read, and a date outside is
// written as the nearest end, so that every date written reads back.
// Decoding is strict about types: a value of the wrong type fails, while
// null and a missing key both read as absent.
class JsonWriter;

namespace KivJSON {

// Thrown by the readers below; whoever decodes a whole file catches it.
// The reason is kept as a text key (Japanese, as for L) with what fills its
// "{0}", "{1}", so that decoding, which may run on a worker, never looks a
// text up; message() gives it in the interface language.
//
// A reason says what was found and what was wanted. An argument made by
// word() is itself a text of the interface (a kind of value: "text", "a
// number"), and one made by shownDate() a moment, which message() writes
// as the interface writes dates.
struct DecodeError
{
    QString key;
    QStringList args = {};
    QString message() const;
    bool operator==(const DecodeError &) const = default;

    static QString word(const QString &textKey);
    static QString shownDate(const QDateTime &date);

    // The reason for a value of the wrong kind at key (empty: the element
    // itself): what it is and what was wanted (a word key).
    static DecodeError wrongKind(const QString &key, const QJsonValue &found, const QString &wanted);
    // The reason for an element of the list at key of the wrong kind.
    static DecodeError wrongKindWithin(const QString &key, const QJsonValue &found, const QString &wanted);
    // The reason for a text at key that does not read as what was wanted.
    static DecodeError unreadableText(const QString &key, const QString &found, const QString &wanted);
};

// The kinds of value a reason names (keys of the texts).
namespace Kind {
inline const QString text = QStringLiteral("文字列|値の種類");
inline const QString number = QStringLiteral("数|値の種類");
inline const QString wholeNumber = QStringLiteral("整数|値の種類");
inline const QString truth = QStringLiteral("真偽値|値の種類");
inline const QString list = QStringLiteral("リスト|値の種類");
inline const QString object = QStringLiteral("オブジェクト|値の種類");
inline const QString date = QStringLiteral("日付|値の種類");
inline const QString uuid = QStringLiteral("UUID|値の種類");
inline const QString phase = QStringLiteral("focus、shortBreak、longBreak のどれか|値の種類");
inline const QString minutes = QStringLiteral("±2147483647 までの整数|値の種類");
} // namespace Kind

// The first key written twice in one object anywhere within the JSON text of
// one value (nested objects included), or nothing. A value whose keys
// repeat cannot be read without dropping one of them.
std::optional<QString> doubledKey(QByteArrayView text);

// Encoding ------------------------------------------------------------------
QByteArray encode(const QJsonObject &object);
QByteArray encode(const QJsonArray &array);
QString dateString(const QDateTime &date);
// A UUID as 36 upper-case hexadecimal digits with hyphens.
QString uuidString(const QUuid &id);

// Decoding ------------------------------------------------------------------
// A date text in the internet date-time form (zone required), else nothing.
std::optional<QDateTime> parseDate(const QString &text);
// The date of the value at key; fails for a string no form reads, and for
// a value that is no string.
QDateTime date(const QJsonValue &value, const QString &key);
std::optional<QUuid> parseUuid(const QString &text);

// Parses a whole document; throws DecodeError when it is not JSON.
QJsonDocument parse(const QByteArray &bytes);
QJsonObject object(const QJsonValue &value, const QString &what = QString());
QJsonArray array(const QJsonValue &value, const QString &what = QString());

// Required keys: missing, null or wrong type throw.
QString requireString(const QJsonObject &o, const QString &key);
double requireNumber(const QJsonObject &o, const QString &key);
qint64 requireInt(const QJsonObject &o, const QString &key);
bool requireBool(const QJsonObject &o, const QString &key);
QDateTime requireDate(const QJsonObject &o, const QString &key);
QUuid requireUuid(const QJsonObject &o, const QString &key);
QJsonObject requireObject(const QJsonObject &o, const QString &key);
QJsonArray requireArray(const QJsonObject &o, const QString &key);

// Optional keys: missing or null give nothing; a wrong type throws.
std::optional<QString> optString(const QJsonObject &o, const QString &key);
std::optional<double> optNumber(const QJsonObject &o, const QString &key);
std::optional<qint64> optInt(const QJsonObject &o, const QString &key);
std::optional<bool> optBool(const QJsonObject &o, const QString &key);
std::optional<QDateTime> optDate(const QJsonObject &o, const QString &key);
std::optional<QJsonObject> optObject(const QJsonObject &o, const QString &key);
std::optional<QJsonArray> optArray(const QJsonObject &o, const QString &key);

// Writes an optional value only when present (never as null).
template<typename T, typename F>
void putOptional(QJsonObject &o, const QString &key, const std::optional<T> &value, F &&toJson)
{
    if (value)
        o.insert(key, toJson(*value));
}
inline void putOptional(QJsonObject &o, const QString &key, const std::optional<QString> &value)
{
    if (value)
        o.insert(key, *value);
}
inline void putOptional(QJsonObject &o, const QString &key, const std::optional<bool> &value)
{
    if (value)
        o.insert(key, *value);
}
inline void putOptional(QJsonObject &o, const QString &key, const std::optional<QDateTime> &value)
{
    if (value)
        o.insert(key, dateString(*value));
}

// Runs work(begin, end) over [0, count) in a few slices at once and waits
// for all of them; the first failure by position is rethrown. Small counts
// run on the calling thread alone.
// grain is the least count worth a thread of its own.
void forSlices(qsizetype count, const std::function<void(qsizetype, qsizetype)> &work, qsizetype grain = 512);

// The byte ranges [first, second) of the elements of the JSON array that text
// holds, found by a quick scan that follows strings and nesting but checks
// nothing else; nothing when the text is not laid out as one array.
std::optional<QList<std::pair<qsizetype, qsizetype>>> arrayElements(QByteArrayView text);

// The members of the JSON object that text holds, each as its key and the
// byte range [from, to) of its value, by the same quick scan; nothing when
// the text is not laid out as one object with plain keys (no escapes, valid
// UTF-8).
struct Member
{
    QString key;
    qsizetype from = 0;
    qsizetype to = 0;
};
std::optional<QList<Member>> objectMembers(QByteArrayView text);

// Writes one element at the given nesting level: straight from its fields
// when the type can, else through its JSON object.
template<typename T>
void writeElement(::JsonWriter &writer, const T &item, int level);

template<typename T>
QJsonArray encodeList(const QList<T> &items)
{
    QJsonArray out;
    for (const T &item : items)
        out.append(item.toJson());
    return out;
}

} // namespace KivJSON
