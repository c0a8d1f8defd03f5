#pragma once

#include "platform/calendar/module/RecurrenceRule.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <libical/ical.h>

// The pieces calendar files are read and edited with: walking components and
// properties, and the times they hold with their zones, turned into local
// date-times and back.
namespace IcalValues {

QString text(const char *s);

// ---- components and properties --------------------------------------------

// The children of a component, collected before anything else walks them:
// libical keeps one iterator per component, and reading a property of a
// child (or of the component itself) inside a walk resets it.
QList<icalcomponent *> children(icalcomponent *comp, icalcomponent_kind kind);
// The properties of one kind, collected first for the same reason.
QList<icalproperty *> properties(icalcomponent *comp, icalproperty_kind kind);
icalproperty *first(icalcomponent *comp, icalproperty_kind kind);
void removeAll(icalcomponent *comp, icalproperty_kind kind);
// An event or a to-do.
bool isItem(icalcomponent *comp);
QString uidOf(icalcomponent *comp);
QString textOf(icalcomponent *comp, icalproperty_kind kind);
// Sets a text property where it differs; an empty text removes it.
void setText(icalcomponent *comp, icalproperty_kind kind, const QString &value);
bool isCancelledComponent(icalcomponent *comp);

// ---- time zones ---------------------------------------------------------

// Where a stored time of day lives.
struct Zone
{
    enum Kind { Floating, Utc, Ical, Qt } kind = Floating;
    icaltimezone *ical = nullptr;
    QTimeZone qt;
    QByteArray tzid;
};
// The zone of a time value. A time without TZID lives in `unnamed` (the
// local wall clock, or for the dates of a series the zone of its start); a
// named zone is the file's own definition, else the system's zone of that
// name, else (an unknown name) the local wall clock, never UTC.
Zone zoneOf(icalcomponent *cal, icalproperty *prop, const icaltimetype &t, const Zone &unnamed = {});
// The zone new times are written in: the system zone by its name, or UTC
// when the system has no named zone.
Zone localZone();

// ---- times ----------------------------------------------------------------

icaltimetype makeTime(const QDate &date, const QTime &time, bool isDate);
QDateTime toLocal(const icaltimetype &t, const Zone &zone);
icaltimetype fromLocal(const QDateTime &local, const Zone &zone, bool isDate);
// The value of a time property (DTSTART, DTEND, DUE, RECURRENCE-ID, EXDATE,
// CREATED, COMPLETED); the null time for any other.
icaltimetype timeValue(icalproperty *p);
bool usable(const icaltimetype &t);

// A stored time: its raw value, its zone and the local date-time it means.
struct Stamp
{
    bool valid = false;
    bool isDate = false;
    Zone zone;
    QDateTime local;
};
Stamp stampFrom(icalcomponent *cal, icalproperty *p, const icaltimetype &t, const Zone &unnamed);
Stamp stampOf(icalcomponent *cal, icalproperty *p, const Zone &unnamed = {});
Stamp stampOf(icalcomponent *cal, icalcomponent *comp, icalproperty_kind kind, const Zone &unnamed = {});
// Wall-clock seconds (see RecurrenceRule) of a local date-time in a zone, and back.
qint64 wallIn(const QDateTime &local, const Zone &zone, bool isDate);
QDateTime localOfWall(qint64 wall, const Zone &zone, bool isDate);
bool sameInstant(const QDateTime &a, bool aIsDate, const QDateTime &b, bool bIsDate);

// The end of a rule in the wall clock of its series: UNTIL written as a
// date ends that day; a UTC time is moved into the series' zone.
qint64 untilWall(const icaltimetype &until, const Stamp &start);
// The rule of an RRULE line for a series that starts at `start`, its end in
// the series' wall clock; nothing for a rule that cannot be expanded.
std::optional<RecurrenceRule> ruleOf(icalproperty *rrule, const Stamp &start);

// Writes a time property (DTSTART, DTEND, DUE, RECURRENCE-ID, a new EXDATE)
// in the given zone, keeping the property's other parameters; a zone the
// calendar does not define yet is defined in it.
icalproperty *setTime(icalcomponent *cal, icalcomponent *comp, icalproperty_kind kind, const QDateTime &local,
                      bool isDate, const Zone &zone, bool append = false);
void setUtcStamp(icalcomponent *comp, icalproperty_kind kind, const QDateTime &when);
// Marks a to-do done at `at`: STATUS, COMPLETED and PERCENT-COMPLETE.
void markCompleted(icalcomponent *todo, const QDateTime &at);

// The product that writes the files the program makes.
inline constexpr const char *kProductId = "-//Quillmere//Quillmere//EN";

// Stamps a component as changed now (DTSTAMP and LAST-MODIFIED).
void touch(icalcomponent *comp, const QDateTime &now);

// One change of a component, from its making to finish(): what it was
// before is kept, so that finish() stamps only a real change, and raises
// SEQUENCE where the change is one of when or whether the item happens (the
// significant changes of RFC 5546: its times, repetition and status).
class Revision
{
public:
    // A component made just now (`made`) starts at its first revision
    // (SEQUENCE 0, left unwritten): its first times raise nothing.
    explicit Revision(icalcomponent *comp, bool made = false);
    // Stamps the component (DTSTAMP, LAST-MODIFIED) where it changed, and
    // raises its SEQUENCE where a significant property did.
    void finish(const QDateTime &now);

private:
    static QByteArray significant(icalcomponent *comp);
    static QByteArray whole(icalcomponent *comp);

    icalcomponent *m_comp;
    bool m_made;
    QByteArray m_significant;
    QByteArray m_whole;
};

} // namespace IcalValues
