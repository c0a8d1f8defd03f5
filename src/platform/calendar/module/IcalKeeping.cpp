#include "platform/calendar/module/IcalKeeping.h"

#include <QList>
#include <libical/ical.h>

namespace {

// libical turns properties it does not know (and that lack the X- prefix) into
// parse errors and drops them. They are renamed to this prefix before parsing
// and back after writing, so they survive an edit.
const QByteArray kUnknownPrefix = QByteArrayLiteral("X-QUILLMERE-IANA-");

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

QByteArray protect(const QByteArray &in)
{
    QList<QByteArray> lines = in.split('\n');
    for (QByteArray &line : lines) {
        if (line.isEmpty() || line.at(0) == ' ' || line.at(0) == '\t')
            continue;
        qsizetype end = 0;
        while (end < line.size() && line.at(end) != ';' && line.at(end) != ':')
            ++end;
        const QByteArray name = line.left(end).trimmed().toUpper();
        if (name.isEmpty() || name == "BEGIN" || name == "END" || name.startsWith("X-"))
            continue;
        if (icalproperty_string_to_kind(name.constData()) != ICAL_NO_PROPERTY)
            continue;
        line.prepend(kUnknownPrefix);
    }
    return lines.join('\n');
}

QByteArray restore(QByteArray out)
{
    out.replace("\n" + kUnknownPrefix, "\n");
    return out;
}

} // namespace IcalKeeping
