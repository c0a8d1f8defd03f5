#include "platform/calendar/module/IcalSource.h"

#include "platform/calendar/module/IcalValues.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>

using IcalKeeping::Layout;
using namespace IcalValues;

namespace {

int number(const char *text)
{
    bool ok = false;
    const int n = text ? QByteArray(text).toInt(&ok) : -1;
    return ok ? n : -1;
}

bool isComponentMark(icalproperty *p)
{
    if (icalproperty_isa(p) != ICAL_X_PROPERTY)
        return false;
    const char *name = icalproperty_get_x_name(p);
    return name && qstrcmp(name, IcalKeeping::kComponentMark) == 0;
}

// The node a component was read as, or -1 for one made since.
int componentMark(icalcomponent *comp)
{
    for (icalproperty *p : properties(comp, ICAL_X_PROPERTY))
        if (isComponentMark(p))
            return number(icalproperty_get_x(p));
    return -1;
}

// The line a property was read from, or -1 for one made since.
int propertyMark(icalproperty *p)
{
    for (icalparameter *param = icalproperty_get_first_parameter(p, ICAL_X_PARAMETER); param;
         param = icalproperty_get_next_parameter(p, ICAL_X_PARAMETER)) {
        const char *name = icalparameter_get_xname(param);
        if (name && qstrcmp(name, IcalKeeping::kPropertyMark) == 0)
            return number(icalparameter_get_xvalue(param));
    }
    return -1;
}

// A property as libical writes it, as one line without its line break.
QByteArray lineOf(icalproperty *p)
{
    char *raw = icalproperty_as_ical_string_r(p);
    QByteArray out(raw);
    free(raw);
    out.replace("\r\n ", "").replace("\r\n\t", "");
    while (out.endsWith('\n') || out.endsWith('\r'))
        out.chop(1);
    return out;
}

void collect(icalcomponent *comp, QHash<int, QList<QByteArray>> &lines)
{
    for (icalproperty *p : properties(comp, ICAL_ANY_PROPERTY))
        if (const int mark = propertyMark(p); mark >= 0)
            lines[mark].append(lineOf(p));
    for (icalcomponent *c : children(comp, ICAL_ANY_COMPONENT))
        collect(c, lines);
}

// One change of the file: the bytes [from, to) become `text`.
struct Splice
{
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArray text;
};

// The bytes [from, to) of `bytes` with the splices made.
QByteArray spliced(const QByteArray &bytes, qsizetype from, qsizetype to, QList<Splice> splices)
{
    // What is added at a place comes before what is taken away from it.
    std::stable_sort(splices.begin(), splices.end(), [](const Splice &a, const Splice &b) {
        return a.from != b.from ? a.from < b.from : (a.from == a.to) > (b.from == b.to);
    });
    QByteArray out;
    out.reserve(to - from + 256);
    qsizetype at = from;
    for (const Splice &s : std::as_const(splices)) {
        out += QByteArrayView(bytes).sliced(at, s.from - at);
        out += s.text;
        at = s.to;
    }
    out += QByteArrayView(bytes).sliced(at, to - at);
    return out;
}

} // namespace

struct IcalSource::Writing
{
    const IcalSource &source;
    QHash<int, QList<QByteArray>> read; // what libical read of each line of the file
    QByteArray lineBreak;

    const Layout &layout() const { return source.m_layout; }

    QByteArray lines(const QList<QByteArray> &written) const
    {
        QByteArray out;
        for (const QByteArray &line : written)
            out += IcalKeeping::restoreLine(line, lineBreak) + lineBreak;
        return out;
    }

    // A component made since the file was read, as libical writes it.
    QByteArray plain(icalcomponent *comp) const
    {
        char *raw = icalcomponent_as_ical_string_r(comp);
        QByteArray out = IcalKeeping::restore(QByteArray(raw));
        free(raw);
        if (lineBreak != "\r\n")
            out.replace("\r\n", lineBreak);
        return out;
    }

    // A component copied from the one read as `node`, whole.
    QByteArray copied(int node, icalcomponent *comp) const
    {
        QList<Splice> splices;
        edits(node, comp, splices);
        const Layout::Span &span = layout().nodes[node].span;
        QByteArray out = spliced(source.m_original, span.from, span.to, splices);
        if (!out.endsWith('\n'))
            out += lineBreak;
        return out;
    }

    // What turns the component read as `node` into `comp`.
    void edits(int node, icalcomponent *comp, QList<Splice> &out) const
    {
        const Layout::Node &n = layout().nodes[node];

        // Its properties now: those read from its lines, by line, and the rest.
        QHash<int, QList<QByteArray>> now;
        QList<QByteArray> added;
        for (icalproperty *p : properties(comp, ICAL_ANY_PROPERTY)) {
            if (isComponentMark(p))
                continue;
            const int mark = propertyMark(p);
            if (mark >= 0 && mark < layout().propertyNode.size() && layout().propertyNode[mark] == node)
                now[mark].append(lineOf(p));
            else
                added.append(lineOf(p));
        }
        // Each line stays as written while libical holds what it read of it.
        QHash<QByteArray, qsizetype> freed; // where the first line of a name went
        qsizetype propertiesEnd = n.body;
        bool pastProperties = false;
        for (const Layout::Part &part : n.parts) {
            if (part.node >= 0) {
                pastProperties = true;
                continue;
            }
            // A component libical does not know is kept as a property.
            if (layout().propertyName.value(part.property) == "BEGIN")
                pastProperties = true;
            if (!pastProperties)
                propertiesEnd = part.span.to;
            const QList<QByteArray> lines = now.take(part.property);
            if (lines == read.value(part.property))
                continue;
            if (lines.isEmpty())
                if (const QByteArray name = layout().propertyName.value(part.property); !freed.contains(name))
                    freed.insert(name, part.span.from);
            out.append({part.span.from, part.span.to, this->lines(lines)});
        }
        // A new property takes the place of one of its name that went, else
        // it follows the component's properties.
        for (const QByteArray &line : std::as_const(added)) {
            const qsizetype at = freed.value(IcalKeeping::nameOf(line), propertiesEnd);
            out.append({at, at, lines({line})});
        }

        // Its components: each read one pairs with the first that carries
        // its mark; one that none carries went.
        const QList<icalcomponent *> inner = children(comp, ICAL_ANY_COMPONENT);
        QHash<int, qsizetype> firstWith;
        QList<int> marks;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            marks.append(componentMark(inner[i]));
            if (marks.last() >= 0 && !firstWith.contains(marks.last()))
                firstWith.insert(marks.last(), i);
        }
        QList<int> paired(inner.size(), -1);
        for (const Layout::Part &part : n.parts) {
            if (part.node < 0)
                continue;
            const auto found = firstWith.constFind(part.node);
            if (found == firstWith.constEnd()) {
                out.append({part.span.from, part.span.to, {}});
                continue;
            }
            paired[*found] = part.node;
            edits(part.node, inner[*found], out);
        }
        // The others are new: each goes before the next that was read, else
        // at the end.
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (paired[i] >= 0)
                continue;
            qsizetype at = n.end;
            for (qsizetype j = i + 1; j < inner.size(); ++j) {
                if (paired[j] >= 0) {
                    at = layout().nodes[paired[j]].span.from;
                    break;
                }
            }
            const bool isCopy = marks[i] >= 0 && marks[i] < layout().nodes.size();
            out.append({at, at, isCopy ? copied(marks[i], inner[i]) : plain(inner[i])});
        }
    }
};

IcalSource::IcalSource(const QByteArray &bytes)
    : m_original(bytes)
    , m_prepared(IcalKeeping::protect(bytes, &m_layout))
{
}

QByteArray IcalSource::write(icalcomponent *cal) const
{
    const int root = cal ? componentMark(cal) : -1;
    if (root < 0 || root >= m_layout.nodes.size())
        return {};
    Writing writing{*this, {}, m_layout.crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n")};
    // What libical read of each line, read again: the calendar itself has
    // been edited since.
    if (icalcomponent *read = icalparser_parse_string(m_prepared.constData())) {
        collect(read, writing.read);
        icalcomponent_free(read);
    }
    QList<Splice> splices;
    writing.edits(root, cal, splices);
    return spliced(m_original, 0, m_original.size(), splices);
}
