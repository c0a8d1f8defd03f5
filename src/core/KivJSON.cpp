/*
 * Reads and checks the program's JSON and writes its dates, identifiers and documents. The
 * decoding helpers throw a DecodeError, which holds a message template key plus arguments. The
 * arguments are turned into text only when message() is called, so words and dates are shown in
 * the interface's language at that time. The byte-level scanners walk raw text without building
 * values: arrayElements and objectMembers give each element's or member's byte range, so one
 * element can be read, or kept as written, on its own, and doubledKey finds repeated keys. The
 * program's own date form is read and written by hand, and any other date form falls back to a
 * regular expression. forSlices spreads work over threads and rethrows a slice's exception after
 * every thread has joined.
 */
#include "core/KivJSON.h"

#include "core/JsonWriter.h"
#include "core/L.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <exception>
#include <thread>
#include <vector>
#include <QTimeZone>
#include <cmath>

namespace KivJSON {

namespace {
// Characters 1 and 2 prefix an argument to mark it as a text key to look up or as a date in epoch
// milliseconds; message() strips the mark before using the rest.
const QChar kWordMark(1);
const QChar kDateMark(2);
// Templates with numbered placeholders that message() fills in argument order. kIsTextNot quotes
// the found text, and kEntryIsNot names no key because the value is the entry itself.
const QString kIsNot = QStringLiteral("「{0}」が{1}で、{2}ではありません");
const QString kIsTextNot = QStringLiteral("「{0}」が「{1}」で、{2}ではありません");
const QString kEntryIsNot = QStringLiteral("中身が{0}で、{1}ではありません");

// A found text as a reason quotes it: its beginning, when long.
QString quoted(const QString &text)
{
    // A text over 40 characters is cut to its first 40 plus an ellipsis; a 100-character text
    // shows 40 of them and "…".
    constexpr qsizetype kLongest = 40;
    return text.size() <= kLongest ? text : text.left(kLongest) + QStringLiteral("…");
}
} // namespace

QString DecodeError::word(const QString &textKey)
{
    return kWordMark + textKey;
}

QString DecodeError::shownDate(const QDateTime &date)
{
    // Kept as UTC epoch milliseconds so that message() can format it in the interface's form when
    // it is shown.
    return kDateMark + QString::number(date.toMSecsSinceEpoch());
}

QString DecodeError::message() const
{
    QStringList shown;
    shown.reserve(args.size());
    // Arguments keep their order, so the i-th one fills placeholder {i}.
    for (const QString &arg : args) {
        if (arg.startsWith(kWordMark))
            shown << TextDetail::lookup(arg.mid(1), {}, false);
        else if (arg.startsWith(kDateMark))
            shown << dateTimeShown(QDateTime::fromMSecsSinceEpoch(arg.mid(1).toLongLong(), Qt::UTC));
        else
            shown << arg;
    }
    return TextDetail::lookup(key, shown, !shown.isEmpty());
}

namespace {
// What a value is, as a reason names it.
QString kindOf(const QJsonValue &found)
{
    // Booleans and null are named literally and the other kinds by looked-up words; Undefined
    // shares null's wording.
    QString what;
    switch (found.type()) {
    case QJsonValue::Bool:
        what = found.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QJsonValue::Double:
        what = DecodeError::word(Kind::number);
        break;
    case QJsonValue::String:
        what = DecodeError::word(Kind::text);
        break;
    case QJsonValue::Array:
        what = DecodeError::word(Kind::list);
        break;
    case QJsonValue::Object:
        what = DecodeError::word(Kind::object);
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        what = QStringLiteral("null");
        break;
    }
    return what;
}
} // namespace

DecodeError DecodeError::wrongKind(const QString &key, const QJsonValue &found, const QString &wanted)
{
    // An empty key means the entry itself is the wrong kind, so the template without a key name is
    // used.
    if (key.isEmpty())
        return {kEntryIsNot, {kindOf(found), word(wanted)}};
    return {kIsNot, {key, kindOf(found), word(wanted)}};
}

DecodeError DecodeError::wrongKindWithin(const QString &key, const QJsonValue &found, const QString &wanted)
{
    // For a wrong value found inside the container named by key, rather than for the key's own
    // value.
    return {QStringLiteral("「{0}」に{1}があり、{2}ではありません"), {key, kindOf(found), word(wanted)}};
}

DecodeError DecodeError::unreadableText(const QString &key, const QString &found, const QString &wanted)
{
    return {kIsTextNot, {key, quoted(found), word(wanted)}};
}

namespace {
[[noreturn]] void fail(const DecodeError &error)
{
    // Decoding reports every failure by throwing the DecodeError by value, so each require/opt
    // call either returns a checked value or leaves through the exception.
    throw error;
}

DecodeError missing(const QString &key)
{
    return {QStringLiteral("「{0}」がありません"), {key}};
}

// A value that is present and not null, or nothing.
std::optional<QJsonValue> present(const QJsonObject &o, const QString &key)
{
    auto it = o.constFind(key);
    // Absent, null and undefined all count as missing, so an explicit null and an omitted key are
    // treated alike by required and by every opt function.
    if (it == o.constEnd() || it->isNull() || it->isUndefined())
        return std::nullopt;
    return *it;
}

QJsonValue required(const QJsonObject &o, const QString &key)
{
    auto v = present(o, key);
    if (!v)
        fail(missing(key));
    return *v;
}
} // namespace

void forSlices(qsizetype count, const std::function<void(qsizetype, qsizetype)> &work, qsizetype grain)
{
    // hardware_concurrency may report 0, which is raised to 1.
    const qsizetype cores = qsizetype(std::max(1u, std::thread::hardware_concurrency()));
    // The number of slices is count / grain, clamped to 1..min(cores, 8). For example, 10 parts
    // with grain 4 on 8 cores give 2 slices; 3 parts give 0, raised to 1; and 0 parts run as
    // work(0, 0).
    const qsizetype slices =
        std::clamp<qsizetype>(count / std::max<qsizetype>(grain, 1), 1, std::min<qsizetype>(cores, 8));
    // A single slice runs inline, and an exception from it propagates directly.
    if (slices == 1) {
        work(0, count);
        return;
    }
    // Each slice has its own exception slot, so no two threads write the same element.
    std::vector<std::exception_ptr> failures(static_cast<size_t>(slices));
    auto runSlice = [&](qsizetype s) {
        try {
            // These bounds cover 0..count with no gaps or overlaps: 10 items in 3 slices give
            // [0,3), [3,6) and [6,10).
            work(count * s / slices, count * (s + 1) / slices);
        } catch (...) {
            failures[size_t(s)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (qsizetype s = 1; s < slices; ++s)
        threads.emplace_back(runSlice, s);
    // The calling thread runs slice 0 itself, so only slices − 1 threads are started.
    runSlice(0);
    // Every thread is joined before any rethrow, so none outlives the references the lambda
    // captured.
    for (std::thread &t : threads)
        t.join();
    // The exception of the lowest-numbered failing slice is rethrown, and the others are dropped.
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

namespace {
bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

qsizetype skipSpace(const char *data, qsizetype size, qsizetype i)
{
    while (i < size && isJsonSpace(data[i]))
        ++i;
    return i;
}

// From the start of a value at i, the position of the comma or closing
// bracket that ends it at depth zero, following strings and nesting only;
// -1 when the text ends first. *end gets the value's end without trailing space.
qsizetype scanValue(const char *data, qsizetype size, qsizetype i, qsizetype *end)
{
    const qsizetype from = i;
    int depth = 0;
    bool inString = false;
    for (; i < size; ++i) {
        const char c = data[i];
        if (inString) {
            // A backslash skips the next byte, so an escaped quote does not close the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closing bracket at depth zero belongs to the enclosing container, so it ends this
            // value.
            if (depth == 0)
                break;
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    // The result is -1 when the text runs out first, as in "[1, 2", or ends inside a string.
    if (i >= size || inString)
        return -1;
    qsizetype to = i;
    // Trailing space is left out of the value: in "[ 1 , 2]", scanning from offset 2 stops at the
    // comma at 4 and gives an end of 3.
    while (to > from && isJsonSpace(data[to - 1]))
        --to;
    // An empty value, as in "[1,,2]" or "[1,]", gives -1.
    if (to == from)
        return -1;
    *end = to;
    return i;
}
} // namespace

std::optional<QList<std::pair<qsizetype, qsizetype>>> arrayElements(QByteArrayView text)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    qsizetype i = skipSpace(data, size, 0);
    if (i == size || data[i] != '[')
        return std::nullopt;
    QList<std::pair<qsizetype, qsizetype>> out;
    i = skipSpace(data, size, i + 1);
    // "[]" gives an empty list rather than nullopt.
    if (i < size && data[i] == ']') {
        ++i;
    } else {
        for (;;) {
            qsizetype to = 0;
            const qsizetype from = i;
            // Only the element's extent is found here; its text is not checked as a JSON value.
            i = scanValue(data, size, i, &to);
            if (i < 0)
                return std::nullopt;
            out.append({from, to});
            if (data[i++] == ']')
                break;
            i = skipSpace(data, size, i);
        }
    }
    // Anything but whitespace after the closing bracket makes the result nullopt.
    if (skipSpace(data, size, i) != size)
        return std::nullopt;
    // Each pair is a half-open [from, to) byte range into text.
    return out;
}

namespace {
// A key as the parser would read it: its bytes, or, where it holds escapes,
// the UTF-8 of what they stand for.
QByteArray keyOf(const char *from, qsizetype length)
{
    QByteArray raw(from, length);
    // Keys without a backslash are compared as their raw bytes.
    if (!raw.contains('\\'))
        return raw;
    const QJsonDocument one = QJsonDocument::fromJson("[\"" + raw + "\"]");
    return one.array().first().toString().toUtf8();
}
} // namespace

std::optional<QString> doubledKey(QByteArrayView text)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    // The containers open at this point: for each, whether it is an object,
    // and the keys an object has met so far.
    struct Open
    {
        // wantsKey is set when an object opens and after each comma in it, and is cleared by the
        // key it then meets, so string values are never taken for keys.
        bool object = false;
        bool wantsKey = false;
        std::vector<QByteArray> keys;
        QSet<QByteArray> many;
    };
    // The stack of open containers, with the innermost one at the back.
    std::vector<Open> open;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            const qsizetype from = ++i;
            while (i < size && data[i] != '"')
                i += data[i] == '\\' ? 2 : 1;
            // Array elements, top-level strings and object values are skipped once their bytes are
            // passed.
            if (i >= size || open.empty() || !open.back().object || !open.back().wantsKey)
                continue;
            Open &object = open.back();
            object.wantsKey = false;
            QByteArray key = keyOf(data + from, i - from);
            // A few keys are looked through; many are hashed.
            constexpr size_t kFew = 32;
            // When the 32nd key arrives, the list is copied into the set once; from then on, keys
            // go into both.
            if (object.keys.size() == kFew)
                object.many = QSet<QByteArray>(object.keys.cbegin(), object.keys.cend());
            const bool met = object.keys.size() < kFew
                                 ? std::find(object.keys.cbegin(), object.keys.cend(), key) != object.keys.cend()
                                 : object.many.contains(key);
            // The first repeat in text order is returned. Each object checks only its own keys, so
            // the same key in sibling or nested objects is not a repeat.
            if (met)
                return QString::fromUtf8(key);
            if (object.keys.size() >= kFew)
                object.many.insert(key);
            object.keys.push_back(std::move(key));
        } else if (c == '{' || c == '[') {
            open.push_back({c == '{', c == '{', {}, {}});
        } else if (c == '}' || c == ']') {
            // A closer with nothing open is ignored.
            if (!open.empty())
                open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().object) {
            open.back().wantsKey = true;
        }
    }
    // nullopt when no object repeats a key, including for text that does not parse as JSON.
    return std::nullopt;
}

std::optional<QList<Member>> objectMembers(QByteArrayView text)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    qsizetype i = skipSpace(data, size, 0);
    if (i == size || data[i] != '{')
        return std::nullopt;
    QList<Member> out;
    i = skipSpace(data, size, i + 1);
    if (i < size && data[i] == '}') {
        ++i;
    } else {
        for (;;) {
            // A plain key: no escapes (the program's own keys never need them).
            if (i >= size || data[i] != '"')
                return std::nullopt;
            const qsizetype keyFrom = ++i;
            while (i < size && data[i] != '"' && data[i] != '\\')
                ++i;
            if (i >= size || data[i] != '"')
                return std::nullopt;
            // A key that is not UTF-8 is left to the full parser, which refuses it.
            const QUtf8StringView rawKey(data + keyFrom, i - keyFrom);
            if (!rawKey.isValidUtf8())
                return std::nullopt;
            const QString key = rawKey.toString();
            i = skipSpace(data, size, i + 1);
            if (i >= size || data[i] != ':')
                return std::nullopt;
            i = skipSpace(data, size, i + 1);
            qsizetype to = 0;
            const qsizetype from = i;
            i = scanValue(data, size, i, &to);
            // A ']' closing the value at depth zero is a mismatched bracket inside an object.
            if (i < 0 || data[i] == ']')
                return std::nullopt;
            // Each member holds its key and the [from, to) byte range of its value.
            out.append({key, from, to});
            if (data[i++] == '}')
                break;
            i = skipSpace(data, size, i);
        }
    }
    // As in arrayElements, only whitespace may follow the closing brace.
    if (skipSpace(data, size, i) != size)
        return std::nullopt;
    return out;
}

QByteArray textOf(const QJsonValue &value)
{
    // The value is wrapped in a one-element compact array and the brackets are cut off: 1.5
    // becomes "[1.5]" and then "1.5".
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray encode(const QJsonObject &object)
{
    QByteArray out;
    JsonWriter w(out);
    w.object(object, 0);
    // Written text ends with a newline after the closing bracket.
    out.append('\n');
    return out;
}

QByteArray encode(const QJsonArray &array)
{
    QByteArray out;
    JsonWriter w(out);
    w.array(array, 0);
    out.append('\n');
    return out;
}

namespace {
constexpr qint64 kMsecsPerDay = 86'400'000;
constexpr qint64 kJulianDayOfEpoch = 2'440'588;       // 1970-01-01
constexpr qint64 kJulianDayOfYearOne = 1'721'426;     // 0001-01-01
constexpr qint64 kJulianDayAfterYear9999 = 5'373'485; // 10000-01-01

// The instants the four-digit form can hold: 0001-01-01T00:00:00.000Z to
// 9999-12-31T23:59:59.999Z.
constexpr qint64 kFirstMsecs = (kJulianDayOfYearOne - kJulianDayOfEpoch) * kMsecsPerDay;
constexpr qint64 kLastMsecs = (kJulianDayAfterYear9999 - kJulianDayOfEpoch) * kMsecsPerDay - 1;

void putDigits(char *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}
} // namespace

QString dateString(const QDateTime &date)
{
    // Written by hand rather than through a format pattern: files and
    // bundles hold tens of thousands of dates. A date beyond the four-digit
    // years is held to the nearest one that can be written, so that every
    // written date reads back.
    const qint64 msecs = std::clamp(date.toMSecsSinceEpoch(), kFirstMsecs, kLastMsecs);
    // Integer division truncates toward zero, so a negative instant is moved back to the previous
    // day: −1 ms gives days −1 and rest 86399999, which is written as 1969-12-31T23:59:59.999Z.
    qint64 days = msecs / kMsecsPerDay;
    qint64 rest = msecs % kMsecsPerDay;
    if (rest < 0) {
        rest += kMsecsPerDay;
        --days;
    }
    const QDate day = QDate::fromJulianDay(kJulianDayOfEpoch + days);
    const int ms = int(rest);
    // Separators are fixed in place, and each zero is overwritten by putDigits below.
    char buf[24] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0, 'T', 0, 0, ':', 0, 0, ':', 0, 0, '.', 0, 0, 0, 'Z'};
    // After the clamp the year lies in 1..9999, so four digits hold it.
    putDigits(buf, day.year(), 4);
    putDigits(buf + 5, day.month(), 2);
    putDigits(buf + 8, day.day(), 2);
    putDigits(buf + 11, ms / 3'600'000, 2);
    putDigits(buf + 14, ms / 60'000 % 60, 2);
    putDigits(buf + 17, ms / 1000 % 60, 2);
    putDigits(buf + 20, ms % 1000, 3);
    return QString::fromLatin1(buf, 24);
}

QString uuidString(const QUuid &id)
{
    static const char hex[] = "0123456789ABCDEF";
    // The 16 bytes come in the order the text form shows them.
    const QByteArray bytes = id.toRfc4122();
    char buf[36];
    int at = 0;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 groups: 32 digits plus 4 hyphens
        // make 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            buf[at++] = '-';
        // Uppercase digits, high nibble first.
        buf[at++] = hex[(quint8(bytes[i]) >> 4) & 0xF];
        buf[at++] = hex[quint8(bytes[i]) & 0xF];
    }
    return QString::fromLatin1(buf, 36);
}

namespace {
// The form this program writes, "2025-03-04T05:06:07.089Z", read without a
// regular expression: files hold tens of thousands of such dates.
std::optional<QDateTime> parseWrittenForm(const QString &text)
{
    // Only the exact 24-character form is read here; anything else returns nullopt, and parseDate
    // then tries its regular expression.
    if (text.size() != 24)
        return std::nullopt;
    const QChar *c = text.constData();
    auto digits = [c](int from, int count, int &out) {
        out = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t u = c[i].unicode();
            if (u < u'0' || u > u'9')
                return false;
            out = out * 10 + (u - u'0');
        }
        return true;
    };
    if (c[4] != u'-' || c[7] != u'-' || c[10] != u'T' || c[13] != u':' || c[16] != u':' || c[19] != u'.'
        || c[23] != u'Z')
        return std::nullopt;
    int y, mo, d, h, mi, s, ms;
    if (!digits(0, 4, y) || !digits(5, 2, mo) || !digits(8, 2, d) || !digits(11, 2, h) || !digits(14, 2, mi)
        || !digits(17, 2, s) || !digits(20, 3, ms))
        return std::nullopt;
    // QDate rejects dates such as month 13 or 30 February; three millisecond digits are always
    // 0..999.
    const QDate day(y, mo, d);
    if (!day.isValid() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // The year 1..9999 keeps the result within kFirstMsecs..kLastMsecs. For example,
    // 1970-01-02T00:00:00.000Z gives 1 × 86400000 = 86400000.
    const qint64 msecs =
        (day.toJulianDay() - kJulianDayOfEpoch) * kMsecsPerDay + h * 3'600'000LL + mi * 60'000LL + s * 1000LL + ms;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}
} // namespace

std::optional<QDateTime> parseDate(const QString &text)
{
    if (auto fast = parseWrittenForm(text))
        return fast;
    // Accepts a lowercase t or z, any number of fraction digits, and a ±hh:mm offset; the seconds
    // cannot be left out.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})[Tt](\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?(?:([Zz])|([+-])(\\d{2}):(\\d{2}))$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt(), second = m.captured(6).toInt();
    if (!day.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int msec = 0;
    if (m.hasCaptured(7)) {
        // Milliseconds, rounded from however many digits were written.
        const QString digits = m.captured(7);
        // The fraction is rounded to milliseconds: ".1234" gives 123.4, rounded to 123; ".9996"
        // gives 1000, which addMSecs carries into the next second.
        const double fraction = (QStringLiteral("0.") + digits).toDouble();
        msec = int(std::lround(fraction * 1000.0));
    }
    int offsetSeconds = 0;
    if (m.hasCaptured(9)) {
        const int oh = m.captured(10).toInt(), om = m.captured(11).toInt();
        if (oh > 23 || om > 59)
            return std::nullopt;
        // The sign comes from capture 9: "-05:00" gives −18000 seconds.
        offsetSeconds = (oh * 3600 + om * 60) * (m.captured(9) == QStringLiteral("-") ? -1 : 1);
    }
    // The time is built in a fixed-offset zone and converted, so 10:00:00+02:00 becomes 08:00:00
    // UTC.
    const QDateTime local(day, QTime(hour, minute, second), QTimeZone(offsetSeconds));
    const QDateTime utc = local.addMSecs(msec).toUTC();
    // Its UTC form must stay within the four-digit years, or it could not be
    // written back ("9999-12-31T23:00:00-05:00" is in year 10000).
    const qint64 msecs = utc.toMSecsSinceEpoch();
    if (!utc.isValid() || msecs < kFirstMsecs || msecs > kLastMsecs)
        return std::nullopt;
    return utc;
}

QDateTime date(const QJsonValue &value, const QString &key)
{
    // A value that is not a string is reported as the wrong kind; a string that does not parse is
    // quoted in the reason.
    if (!value.isString())
        fail(DecodeError::wrongKind(key, value, Kind::date));
    const QString text = value.toString();
    auto parsed = parseDate(text);
    if (!parsed)
        fail(DecodeError::unreadableText(key, text, Kind::date));
    return *parsed;
}

std::optional<QUuid> parseUuid(const QString &text)
{
    // 8-4-4-4-12 hexadecimal digits joined by hyphens, checked by hand:
    // files hold tens of thousands of identifiers.
    if (text.size() != 36)
        return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        const char16_t u = text[i].unicode();
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // Either case of hex digit is accepted, though uuidString writes uppercase.
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (hyphen ? u != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QJsonDocument parse(const QByteArray &bytes)
{
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        fail({QStringLiteral("JSON として読めません（{0} バイト目）"), {QString::number(error.offset)}});
    return doc;
}

QJsonObject object(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        fail(DecodeError::wrongKind(what, value, Kind::object));
    return value.toObject();
}

QJsonArray array(const QJsonValue &value, const QString &what)
{
    if (!value.isArray())
        fail(DecodeError::wrongKind(what, value, Kind::list));
    return value.toArray();
}

QString requireString(const QJsonObject &o, const QString &key)
{
    // required throws its "missing" error first, so an absent or null key is never reported as the
    // wrong kind.
    const QJsonValue v = required(o, key);
    if (!v.isString())
        fail(DecodeError::wrongKind(key, v, Kind::text));
    return v.toString();
}

double requireNumber(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = required(o, key);
    if (!v.isDouble())
        fail(DecodeError::wrongKind(key, v, Kind::number));
    return v.toDouble();
}

namespace {
qint64 integral(const QJsonValue &v, const QString &key)
{
    if (!v.isDouble())
        fail(DecodeError::wrongKind(key, v, Kind::wholeNumber));
    const double d = v.toDouble();
    // Doubles hold every integer exactly only up to 2^53, about 9.007e15, so this limit keeps the
    // cast below exact; 2.5 or 1e16 is reported in its shortest form, such as "2.5".
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
        fail({kIsNot,
              {key, QString::fromLatin1(QByteArray::number(d, 'g', QLocale::FloatingPointShortest)),
               DecodeError::word(Kind::wholeNumber)}});
    return qint64(d);
}
} // namespace

qint64 requireInt(const QJsonObject &o, const QString &key)
{
    return integral(required(o, key), key);
}

bool requireBool(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = required(o, key);
    if (!v.isBool())
        fail(DecodeError::wrongKind(key, v, Kind::truth));
    return v.toBool();
}

QDateTime requireDate(const QJsonObject &o, const QString &key)
{
    return date(required(o, key), key);
}

QUuid requireUuid(const QJsonObject &o, const QString &key)
{
    const QString text = requireString(o, key);
    auto id = parseUuid(text);
    if (!id)
        fail(DecodeError::unreadableText(key, text, Kind::uuid));
    return *id;
}

QJsonObject requireObject(const QJsonObject &o, const QString &key)
{
    return object(required(o, key), key);
}

QJsonArray requireArray(const QJsonObject &o, const QString &key)
{
    return array(required(o, key), key);
}

std::optional<QString> optString(const QJsonObject &o, const QString &key)
{
    // Each opt function gives nullopt only when the key is absent or null; a present value of the
    // wrong kind still throws.
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    if (!v->isString())
        fail(DecodeError::wrongKind(key, *v, Kind::text));
    return v->toString();
}

std::optional<double> optNumber(const QJsonObject &o, const QString &key)
{
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    if (!v->isDouble())
        fail(DecodeError::wrongKind(key, *v, Kind::number));
    return v->toDouble();
}

std::optional<qint64> optInt(const QJsonObject &o, const QString &key)
{
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    // Uses the same whole-number checks as requireInt.
    return integral(*v, key);
}

std::optional<bool> optBool(const QJsonObject &o, const QString &key)
{
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    if (!v->isBool())
        fail(DecodeError::wrongKind(key, *v, Kind::truth));
    return v->toBool();
}

std::optional<QDateTime> optDate(const QJsonObject &o, const QString &key)
{
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    return date(*v, key);
}

std::optional<QJsonObject> optObject(const QJsonObject &o, const QString &key)
{
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    return object(*v, key);
}

std::optional<QJsonArray> optArray(const QJsonObject &o, const QString &key)
{
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    return array(*v, key);
}

} // namespace KivJSON
