#include "platform/calendar/module/IcalKeeping.h"

#include <QList>
#include <QSet>
#include <cctype>
#include <libical/ical.h>

namespace {

// libical turns properties and parameters it does not know (and that lack
// the X- prefix) into parse errors and drops them. They are renamed to this
// prefix before parsing and back after writing, so they survive an edit.
const QByteArray kMark = QByteArrayLiteral("X-QUILLMERE-");
const QByteArray kUnknownPrefix = QByteArrayLiteral("X-QUILLMERE-IANA-");
// libical drops components it does not know (an X- component, or one of a
// later standard, such as VLOCATION) and properties without a value. Such a
// part is carried through as this property, its lines in base64.
const QByteArray kKeptName = QByteArrayLiteral("X-QUILLMERE-KEPT");
// In the values of X- properties and of lists of texts libical drops the
// backslash of an escaped comma or semicolon, which changes the value. They
// stand in for them meanwhile (characters of the private use area, written
// by no calendar program).
const QByteArray kComma = QByteArrayLiteral("\xEE\x80\x80");     // U+E000
const QByteArray kSemicolon = QByteArrayLiteral("\xEE\x80\x81"); // U+E001
// The longest line written, in octets, without its line break.
constexpr qsizetype kFoldAt = 75;

// A content line split at its separators: the name, the parameters (each
// with its leading ";") and the value (after the ":"), quotes respected.
struct Line
{
    QByteArray name;
    QList<QByteArray> params;
    QByteArray value;
    bool hasValue = false;
};

Line split(const QByteArray &line)
{
    Line out;
    qsizetype i = 0;
    while (i < line.size() && line.at(i) != ';' && line.at(i) != ':')
        ++i;
    out.name = line.left(i);
    while (i < line.size() && line.at(i) == ';') {
        const qsizetype start = i++;
        bool quoted = false;
        while (i < line.size() && (quoted || (line.at(i) != ';' && line.at(i) != ':'))) {
            if (line.at(i) == '"')
                quoted = !quoted;
            ++i;
        }
        out.params.append(line.mid(start, i - start));
    }
    if (i < line.size()) {
        out.hasValue = true;
        out.value = line.mid(i + 1);
    }
    return out;
}

QByteArray joined(const Line &line)
{
    QByteArray out = line.name;
    for (const QByteArray &p : line.params)
        out += p;
    if (line.hasValue)
        out += ':' + line.value;
    return out;
}

bool isExtension(const QByteArray &upperName)
{
    return upperName.startsWith("X-");
}

// Whether libical keeps the escapes of the property's value as written.
bool keepsEscapes(const QByteArray &upperName)
{
    return !isExtension(upperName) && upperName != "CATEGORIES" && upperName != "RESOURCES";
}

QByteArray guardEscapes(const QByteArray &value)
{
    if (!value.contains('\\'))
        return value;
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value.at(++i);
            if (next == ',')
                out += kComma;
            else if (next == ';')
                out += kSemicolon;
            else
                out.append(c).append(next);
            continue;
        }
        out.append(c);
    }
    return out;
}

// Whether libical knows a property of this name. Asked for nearly every
// line read: libical itself compares the name with each of its names in turn.
bool knownProperty(const QByteArray &upperName)
{
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> out;
        for (int kind = ICAL_ANY_PROPERTY + 1; kind < ICAL_NO_PROPERTY; ++kind)
            if (const char *name = icalproperty_kind_to_string(icalproperty_kind(kind)); name && *name)
                out.insert(QByteArray(name));
        return out;
    }();
    return names.contains(upperName);
}

bool knownComponent(const QByteArray &upperName)
{
    const icalcomponent_kind kind = icalcomponent_string_to_kind(upperName.constData());
    return kind != ICAL_NO_COMPONENT && kind != ICAL_X_COMPONENT;
}

// A logical line of a file (its folded lines joined again), with the
// stretch of the file it was written in.
struct Logical
{
    QByteArrayView text;
    QByteArray unfolded; // holds the text of a folded line
    qsizetype from = 0;
    qsizetype to = 0; // the end of its last physical line, before the line break
};

// The physical line at `at`: its end before the line break, and where the
// next one begins.
std::pair<qsizetype, qsizetype> physicalLine(const QByteArray &in, qsizetype at)
{
    qsizetype end = in.indexOf('\n', at);
    if (end < 0)
        end = in.size();
    const qsizetype next = end + 1;
    if (end > at && in.at(end - 1) == '\r')
        --end;
    return {end, next};
}

// Reads the logical line at `at` and moves past it; false at the end.
bool nextLine(const QByteArray &in, qsizetype &at, Logical &line)
{
    while (at < in.size()) {
        const auto [end, next] = physicalLine(in, at);
        if (end == at) {
            at = next;
            continue;
        }
        line.from = at;
        line.to = end;
        line.unfolded.clear();
        at = next;
        while (at < in.size() && (in.at(at) == ' ' || in.at(at) == '\t')) {
            const auto [moreEnd, moreNext] = physicalLine(in, at);
            if (line.unfolded.isEmpty())
                line.unfolded = in.mid(line.from, line.to - line.from);
            line.unfolded += QByteArrayView(in).sliced(at + 1, moreEnd - at - 1);
            line.to = moreEnd;
            at = moreNext;
        }
        line.text = line.unfolded.isEmpty() ? QByteArrayView(in).sliced(line.from, line.to - line.from)
                                            : QByteArrayView(line.unfolded);
        return true;
    }
    return false;
}

// Physical lines as written, from one line's start to another's end, one
// line break each.
QByteArray raw(const QByteArray &in, qsizetype from, qsizetype to)
{
    QByteArray out = in.mid(from, to - from);
    out.replace("\r\n", "\n");
    while (out.endsWith('\n'))
        out.chop(1);
    return out.replace('\n', "\r\n");
}

// A stretch of lines libical would drop, carried as one property (with the
// mark of its property, if any).
QByteArray kept(const QByteArray &raw, const QByteArray &mark)
{
    return kKeptName + mark + ':' + raw.toBase64();
}

// A line folded at kFoldAt octets, never inside a character.
QByteArray folded(const QByteArray &line)
{
    QByteArray out;
    qsizetype start = 0;
    qsizetype room = kFoldAt;
    while (line.size() - start > room) {
        qsizetype end = start + room;
        while (end > start + 1 && (uchar(line.at(end)) & 0xC0) == 0x80)
            --end;
        out += line.mid(start, end - start) + "\r\n ";
        start = end;
        room = kFoldAt - 1;
    }
    out += line.mid(start);
    return out;
}

} // namespace

namespace IcalKeeping {

void setUp()
{
    static const bool done = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(done);
}

QByteArray protect(const QByteArray &in, Layout *layout)
{
    // A file that holds the stand-ins itself (or any character they share
    // their first octet with) is read with its escapes as libical reads them.
    const bool guard = !in.contains(kComma.at(0));
    QByteArray out;
    out.reserve(in.size() + in.size() / (layout ? 3 : 8));
    qsizetype blockFrom = 0; // where a component libical would drop begins
    int depth = 0;
    QList<int> open; // the nodes of the components around the line, innermost last
    if (layout) {
        *layout = Layout();
        layout->crlf = in.contains("\r\n") || !in.contains('\n');
    }
    // A property of the component around it, marked: the parameter goes in
    // right after the name.
    const auto property = [&](qsizetype from, qsizetype to, const QByteArray &name) -> QByteArray {
        if (!layout || open.isEmpty())
            return {};
        const int mark = int(layout->propertyNode.size());
        layout->propertyNode.append(open.last());
        layout->propertyName.append(name);
        layout->nodes[open.last()].parts.append({{from, to}, -1, mark});
        return ';' + QByteArray(kPropertyMark) + '=' + QByteArray::number(mark);
    };
    Logical logical;
    for (qsizetype at = 0; nextLine(in, at, logical);) {
        const QByteArrayView text = logical.text;
        qsizetype end = 0;
        while (end < text.size() && text.at(end) != ';' && text.at(end) != ':')
            ++end;
        const QByteArray name = text.first(end).trimmed().toByteArray().toUpper();
        const bool begins = name == "BEGIN";
        if (depth > 0) {
            if (begins)
                ++depth;
            else if (name == "END" && --depth == 0)
                out += kept(raw(in, blockFrom, logical.to), property(blockFrom, at, "BEGIN")) + '\n';
            continue;
        }
        if (begins && end < text.size() && !knownComponent(text.sliced(end + 1).trimmed().toByteArray().toUpper())) {
            depth = 1;
            blockFrom = logical.from;
            continue;
        }
        if (layout && begins) {
            const int node = int(layout->nodes.size());
            Layout::Node n;
            n.span.from = logical.from;
            n.body = at;
            layout->nodes.append(n);
            if (!open.isEmpty())
                layout->nodes[open.last()].parts.append({{logical.from, at}, node, -1});
            open.append(node);
            out += text;
            out += '\n' + QByteArray(kComponentMark) + ':' + QByteArray::number(node) + '\n';
            continue;
        }
        if (layout && name == "END") {
            if (!open.isEmpty()) {
                Layout::Node &n = layout->nodes[open.takeLast()];
                n.end = logical.from;
                n.span.to = at;
            }
            out += text;
            out += '\n';
            continue;
        }
        const bool extension = isExtension(name);
        const bool known = extension || begins || name == "END" || name.isEmpty() || knownProperty(name);
        const bool escapes = !guard || (known && keepsEscapes(name)) || !text.sliced(end).contains('\\');
        const QByteArray mark =
            begins || name == "END" || name.isEmpty() ? QByteArray() : property(logical.from, at, name);
        if (known && escapes && end < text.size() && text.at(end) == ':' && !(extension && end + 1 == text.size())) {
            // Nearly every line: libical keeps it as it is.
            if (mark.isEmpty()) {
                out += text;
            } else {
                out += text.first(end);
                out += mark;
                out += text.sliced(end);
            }
            out += '\n';
            continue;
        }
        Line line = split(text.toByteArray());
        if (extension && line.value.isEmpty()) {
            out += kept(raw(in, logical.from, logical.to), mark) + '\n';
            continue;
        }
        if (!known)
            line.name.prepend(kUnknownPrefix);
        for (QByteArray &param : line.params) {
            const qsizetype eq = param.indexOf('=');
            const QByteArray paramName = param.mid(1, eq < 0 ? -1 : eq - 1).trimmed().toUpper();
            if (!isExtension(paramName) && icalparameter_string_to_kind(paramName.constData()) == ICAL_NO_PARAMETER)
                param.insert(1, kUnknownPrefix);
        }
        if (!mark.isEmpty())
            line.params.prepend(mark);
        if (!escapes)
            line.value = guardEscapes(line.value);
        out += joined(line) + '\n';
    }
    // An unfinished component is kept as far as it goes.
    if (depth > 0)
        out += kept(raw(in, blockFrom, in.size()), property(blockFrom, in.size(), "BEGIN")) + '\n';
    // Components left open end with the file.
    if (layout) {
        for (const int node : std::as_const(open)) {
            layout->nodes[node].end = in.size();
            layout->nodes[node].span.to = in.size();
        }
    }
    return out;
}

QByteArray restoreLine(QByteArray text, const QByteArray &lineBreak)
{
    if (text.contains(kMark)) {
        // The mark of a property libical was handed: ";X-QUILLMERE-P=<n>".
        const QByteArray mark = ';' + QByteArray(kPropertyMark) + '=';
        for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at)) {
            qsizetype end = at + mark.size();
            while (end < text.size() && std::isdigit(uchar(text.at(end))))
                ++end;
            text.remove(at, end - at);
        }
        if (text.startsWith(kKeptName + ':')) {
            QByteArray whole = QByteArray::fromBase64(text.mid(kKeptName.size() + 1));
            if (lineBreak != "\r\n")
                whole.replace("\r\n", lineBreak);
            return whole;
        }
        if (text.startsWith(kUnknownPrefix))
            text.remove(0, kUnknownPrefix.size());
        text.replace(';' + kUnknownPrefix, ";");
    }
    text.replace(kComma, "\\,");
    text.replace(kSemicolon, "\\;");
    QByteArray out = folded(text);
    if (lineBreak != "\r\n")
        out.replace("\r\n", lineBreak);
    return out;
}

QByteArray nameOf(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ';' && line.at(end) != ':')
        ++end;
    QByteArray name = line.first(end).trimmed().toUpper();
    if (name.startsWith(kUnknownPrefix))
        name.remove(0, kUnknownPrefix.size());
    return name;
}

QByteArray restore(QByteArray out)
{
    // Every mark begins so, or with the first octet of the stand-ins.
    if (!out.contains(kMark) && !out.contains(kComma.at(0)))
        return out;
    QByteArray restored;
    restored.reserve(out.size());
    const QByteArray componentMark = QByteArray(kComponentMark) + ':';
    Logical logical;
    for (qsizetype at = 0; nextLine(out, at, logical);) {
        QByteArray text = logical.text.toByteArray();
        if (!text.contains(kMark) && !text.contains(kComma) && !text.contains(kSemicolon)) {
            restored += raw(out, logical.from, logical.to) + "\r\n";
            continue;
        }
        if (text.startsWith(componentMark))
            continue;
        restored += restoreLine(std::move(text), "\r\n") + "\r\n";
    }
    return restored;
}

} // namespace IcalKeeping
