/*
 * Helpers that move calendar values between libical and Qt. They list a component's children and
 * properties, work out which zone a time is in, convert times both ways, set text and time
 * properties, and add VTIMEZONE definitions when a time is set in a system zone. They also turn an
 * RRULE and its UNTIL into a RecurrenceRule, and mark to-dos completed. Reading goes stampOf,
 * timeValue, zoneOf, toLocal; writing goes setTime, fromLocal, ensureZoneDefinition, vtimezoneFor.
 * A Revision is made before a component is edited and finished after, so SEQUENCE and the stamps
 * change only when the component did.
 */
#include "platform/calendar/module/IcalValues.h"

#include "platform/calendar/module/RecurrenceRule.h"
#include "platform/calendar/module/ZoneLookup.h"

#include <QTimeZone>
#include <algorithm>

namespace IcalValues {

QString text(const char *s)
{
    // A null pointer gives a null QString, so a missing value reads as empty.
    return s ? QString::fromUtf8(s) : QString();
}

// ---- components and properties --------------------------------------------

QList<icalcomponent *> children(icalcomponent *comp, icalcomponent_kind kind)
{
    // The list is taken whole before any caller changes the component, so removeAll can take
    // properties out and free them without walking the component while it changes.
    QList<icalcomponent *> out;
    for (icalcomponent *c = icalcomponent_get_first_component(comp, kind); c;
         c = icalcomponent_get_next_component(comp, kind))
        out.append(c);
    return out;
}

QList<icalproperty *> properties(icalcomponent *comp, icalproperty_kind kind)
{
    QList<icalproperty *> out;
    for (icalproperty *p = icalcomponent_get_first_property(comp, kind); p;
         p = icalcomponent_get_next_property(comp, kind))
        out.append(p);
    return out;
}

icalproperty *first(icalcomponent *comp, icalproperty_kind kind)
{
    // Null when the component has no property of that kind.
    return icalcomponent_get_first_property(comp, kind);
}

void removeAll(icalcomponent *comp, icalproperty_kind kind)
{
    // Each property is detached from the component before it is freed.
    for (icalproperty *p : properties(comp, kind)) {
        icalcomponent_remove_property(comp, p);
        icalproperty_free(p);
    }
}

bool isItem(icalcomponent *comp)
{
    const icalcomponent_kind kind = icalcomponent_isa(comp);
    // Only events and to-dos count as items; journals, zones and the rest do not.
    return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT;
}

QString uidOf(icalcomponent *comp)
{
    return text(icalcomponent_get_uid(comp));
}

// ---- time zones ---------------------------------------------------------

// Whether a zone the file defines says what its offsets are: a VTIMEZONE
// with only its TZID would read every time as UTC.
static bool definesOffsets(icaltimezone *tz)
{
    icalcomponent *vtz = icaltimezone_get_component(tz);
    if (!vtz)
        return false;
    for (icalcomponent_kind kind : {ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT})
        for (icalcomponent *part : children(vtz, kind))
            if (first(part, ICAL_TZOFFSETTO_PROPERTY))
                return true;
    return false;
}

Zone zoneOf(icalcomponent *cal, icalproperty *prop, const icaltimetype &t, const Zone &unnamed)
{
    // A UTC time is UTC whatever TZID parameter the property carries.
    if (icaltime_is_utc(t))
        return {Zone::Utc, nullptr, {}, {}};
    icalparameter *param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    const char *tzid = param ? icalparameter_get_tzid(param) : nullptr;
    // Without a TZID the caller decides, for example floating.
    if (!tzid || !*tzid)
        return unnamed;
    Zone zone;
    zone.tzid = tzid;
    // The file's own definition wins only if it gives offsets; otherwise a system zone of that
    // name is used; if neither exists, the zone keeps only its tzid.
    if (icaltimezone *own = icalcomponent_get_timezone(cal, tzid); own && definesOffsets(own)) {
        zone.kind = Zone::Ical;
        zone.ical = own;
    } else if (const QTimeZone system = ZoneLookup::systemZone(zone.tzid); system.isValid()) {
        zone.kind = Zone::Qt;
        zone.qt = system;
    }
    return zone;
}

Zone localZone()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    const QTimeZone tz(id);
    // An empty, unknown or literal "UTC" system zone counts as UTC, so times are then written with
    // Z and no TZID.
    if (id.isEmpty() || !tz.isValid() || id == "UTC")
        return {Zone::Utc, nullptr, {}, {}};
    return {Zone::Qt, nullptr, tz, id};
}

icaltimetype makeTime(const QDate &date, const QTime &time, bool isDate)
{
    // Starting from the null time leaves unset fields at zero and the zone empty (floating).
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    if (!isDate) {
        t.hour = time.hour();
        t.minute = time.minute();
        t.second = time.second();
    }
    t.is_date = isDate ? 1 : 0;
    return t;
}

QDateTime toLocal(const icaltimetype &t, const Zone &zone)
{
    const QDate date(t.year, t.month, t.day);
    // A date value becomes local midnight, with no zone conversion.
    if (t.is_date)
        return QDateTime(date, QTime(0, 0));
    const QTime time(t.hour, t.minute, t.second);
    switch (zone.kind) {
    case Zone::Floating:
        return QDateTime(date, time);
    case Zone::Utc:
        return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    case Zone::Qt:
        return QDateTime(date, time, zone.qt).toLocalTime();
    case Zone::Ical: {
        // The zone pointer is cleared so the wall time is read only in zone.ical, which gives
        // epoch seconds that fromSecsSinceEpoch turns into local time.
        icaltimetype wall = t;
        wall.zone = nullptr;
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(wall, zone.ical)));
    }
    }
    return {};
}

icaltimetype fromLocal(const QDateTime &local, const Zone &zone, bool isDate)
{
    // A date is kept as the date the local value shows, with no conversion.
    if (isDate)
        return makeTime(local.date(), {}, true);
    switch (zone.kind) {
    case Zone::Floating: {
        const QDateTime l = local.toLocalTime();
        return makeTime(l.date(), l.time(), false);
    }
    case Zone::Utc: {
        const QDateTime u = local.toUTC();
        icaltimetype t = makeTime(u.date(), u.time(), false);
        // Attaching the UTC zone makes libical write the value with a trailing Z.
        t.zone = icaltimezone_get_utc_timezone();
        return t;
    }
    case Zone::Qt: {
        const QDateTime z = local.toTimeZone(zone.qt);
        // Wall time in the system zone, left floating; setTime adds the TZID parameter.
        return makeTime(z.date(), z.time(), false);
    }
    case Zone::Ical: {
        // Epoch seconds become wall time in the file's zone; the zone pointer is cleared so the
        // name travels only as setTime's TZID parameter.
        icaltimetype t = icaltime_from_timet_with_zone(time_t(local.toSecsSinceEpoch()), 0, zone.ical);
        t.zone = nullptr;
        t.is_date = 0;
        return t;
    }
    }
    return icaltime_null_time();
}

// A compact VTIMEZONE for a named zone, listing its real transitions from a
// year before to two years after the given time.
static icalcomponent *vtimezoneFor(const QTimeZone &tz, const QByteArray &tzid, const QDateTime &around)
{
    icalcomponent *vtz = icalcomponent_new_vtimezone();
    icalcomponent_add_property(vtz, icalproperty_new_tzid(tzid.constData()));

    // The window runs from a year before to two years after: around June 2024 covers June 2023 to
    // June 2026, plus the last change before it, which gives the offset in force at its start.
    const QDateTime from = around.addYears(-1);
    const QDateTime to = around.addYears(2);
    QTimeZone::OffsetDataList list;
    const QTimeZone::OffsetData before = tz.previousTransition(from);
    if (before.atUtc.isValid())
        list.append(before);
    list.append(tz.transitions(from, to));
    // A zone with no transitions (a fixed offset) gets one STANDARD part from 1970 with its
    // current offset.
    if (list.isEmpty()) {
        QTimeZone::OffsetData fixed;
        fixed.atUtc = QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
        fixed.offsetFromUtc = tz.offsetFromUtc(around);
        fixed.daylightTimeOffset = 0;
        fixed.abbreviation = tz.abbreviation(around);
        list.append(fixed);
    }
    for (const QTimeZone::OffsetData &change : std::as_const(list)) {
        // The offset one second before the change is the TZOFFSETFROM.
        const int offsetFrom = tz.offsetFromUtc(change.atUtc.addSecs(-1));
        const bool daylight = change.daylightTimeOffset != 0;
        icalcomponent *part = icalcomponent_new(daylight ? ICAL_XDAYLIGHT_COMPONENT : ICAL_XSTANDARD_COMPONENT);
        // DTSTART is the wall time just before the change: a change at 01:00 UTC from +3600 starts
        // at 02:00.
        const QDateTime wall = change.atUtc.toUTC().addSecs(offsetFrom);
        icalproperty *start = icalproperty_new_dtstart(makeTime(wall.date(), wall.time(), false));
        icalcomponent_add_property(part, start);
        icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(offsetFrom));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetto(change.offsetFromUtc));
        if (!change.abbreviation.isEmpty())
            icalcomponent_add_property(part, icalproperty_new_tzname(change.abbreviation.toUtf8().constData()));
        icalcomponent_add_component(vtz, part);
    }
    return vtz;
}

// ---- times ----------------------------------------------------------------

icaltimetype timeValue(icalproperty *p)
{
    // Other kinds give the null time, which usable() rejects.
    switch (icalproperty_isa(p)) {
    case ICAL_DTSTART_PROPERTY:
        return icalproperty_get_dtstart(p);
    case ICAL_DTEND_PROPERTY:
        return icalproperty_get_dtend(p);
    case ICAL_DUE_PROPERTY:
        return icalproperty_get_due(p);
    case ICAL_RECURRENCEID_PROPERTY:
        return icalproperty_get_recurrenceid(p);
    case ICAL_EXDATE_PROPERTY:
        return icalproperty_get_exdate(p);
    case ICAL_CREATED_PROPERTY:
        return icalproperty_get_created(p);
    case ICAL_COMPLETED_PROPERTY:
        return icalproperty_get_completed(p);
    default:
        return icaltime_null_time();
    }
}

bool usable(const icaltimetype &t)
{
    // A null time or an impossible date (month 0, say) is not usable.
    return !icaltime_is_null_time(t) && QDate(t.year, t.month, t.day).isValid();
}

Stamp stampFrom(icalcomponent *cal, icalproperty *p, const icaltimetype &t, const Zone &unnamed)
{
    // An unusable time gives an empty Stamp.
    if (!usable(t))
        return {};
    Stamp s;
    s.zone = zoneOf(cal, p, t, unnamed);
    s.isDate = t.is_date;
    s.local = toLocal(t, s.zone);
    // Valid only if the conversion to local time produced a valid QDateTime.
    s.valid = s.local.isValid();
    return s;
}

Stamp stampOf(icalcomponent *cal, icalproperty *p, const Zone &unnamed)
{
    return p ? stampFrom(cal, p, timeValue(p), unnamed) : Stamp();
}

Stamp stampOf(icalcomponent *cal, icalcomponent *comp, icalproperty_kind kind, const Zone &unnamed)
{
    return stampOf(cal, first(comp, kind), unnamed);
}

qint64 wallIn(const QDateTime &local, const Zone &zone, bool isDate)
{
    // A date counts by its date alone.
    if (isDate)
        return RecurrenceRule::wall(local.toLocalTime().date());
    // A timed value is measured on the wall clock of its own zone, so recurrence steps through
    // that zone's local hours.
    const icaltimetype t = fromLocal(local, zone, false);
    return RecurrenceRule::wall(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

QDateTime localOfWall(qint64 wall, const Zone &zone, bool isDate)
{
    // The inverse of wallIn: a wall count back to local time through the zone.
    return toLocal(makeTime(RecurrenceRule::dateOf(wall), RecurrenceRule::timeOf(wall), isDate), zone);
}

QString textOf(icalcomponent *comp, icalproperty_kind kind)
{
    icalproperty *p = first(comp, kind);
    // Only the first property of the kind is read.
    return p ? text(icalvalue_get_text(icalproperty_get_value(p))) : QString();
}

void setText(icalcomponent *comp, icalproperty_kind kind, const QString &value)
{
    // An unchanged value leaves the property alone, so a Revision sees no change and the line is
    // written as it was.
    if (textOf(comp, kind) == value)
        return;
    // An empty value removes every property of the kind, not only the first.
    if (value.isEmpty()) {
        removeAll(comp, kind);
        return;
    }
    icalproperty *p = first(comp, kind);
    if (!p) {
        p = icalproperty_new(kind);
        icalcomponent_add_property(comp, p);
    }
    // Only the value is replaced; parameters of an existing property stay.
    icalproperty_set_value(p, icalvalue_new_text(value.toUtf8().constData()));
}

// Whether a component (or one inside it) names a zone.
static bool namesZone(icalcomponent *comp, const QByteArray &tzid)
{
    for (icalproperty *p : properties(comp, ICAL_ANY_PROPERTY)) {
        icalparameter *param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        const char *name = param ? icalparameter_get_tzid(param) : nullptr;
        if (name && tzid == name)
            return true;
    }
    const QList<icalcomponent *> inner = children(comp, ICAL_ANY_COMPONENT);
    // Only TZID parameters count, so a VTIMEZONE's own TZID property does not make a zone named.
    return std::any_of(inner.begin(), inner.end(), [&](icalcomponent *c) { return namesZone(c, tzid); });
}

// Makes sure the calendar carries a definition of a zone it names, unless
// it named that zone already without one (as some servers write their
// files): the name alone then means the system's zone, as it did.
static void ensureZoneDefinition(icalcomponent *cal, const Zone &zone, const QDateTime &around, bool namedBefore)
{
    // Only system zones need a definition: a file's zone has one, while UTC and floating take
    // none.
    if (zone.kind != Zone::Qt || namedBefore || icalcomponent_get_timezone(cal, zone.tzid.constData()))
        return;
    icalcomponent *vtz = vtimezoneFor(zone.qt, zone.tzid, around);
    // Zone definitions go before the items, as most writers place them.
    const QList<icalcomponent *> before = children(cal, ICAL_ANY_COMPONENT);
    icalcomponent_add_component(cal, vtz);
    // libical appends; move the items after the zone definition.
    for (icalcomponent *c : before) {
        icalcomponent_remove_component(cal, c);
        icalcomponent_add_component(cal, c);
    }
}

icalproperty *setTime(icalcomponent *cal, icalcomponent *comp, icalproperty_kind kind, const QDateTime &local,
                      bool isDate, const Zone &zone, bool append)
{
    // Checked before this property gets its TZID, else the new parameter would always count as
    // naming the zone already.
    const bool namedBefore = zone.kind == Zone::Qt && namesZone(cal, zone.tzid);
    // With append, another property of the kind is added (one more EXDATE, say) instead of the
    // first being reused.
    icalproperty *p = append ? nullptr : first(comp, kind);
    if (!p) {
        p = icalproperty_new(kind);
        icalcomponent_add_property(comp, p);
    }
    const icaltimetype t = fromLocal(local, zone, isDate);
    icalproperty_set_value(p, icalvalue_new_datetimedate(t));
    // Old TZID and VALUE parameters go first, so a switch between date, floating and zoned leaves
    // none stale.
    icalproperty_remove_parameter_by_kind(p, ICAL_TZID_PARAMETER);
    icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
    if (isDate) {
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    } else if (zone.kind == Zone::Qt || zone.kind == Zone::Ical) {
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.tzid.constData()));
        ensureZoneDefinition(cal, zone, local, namedBefore);
    }
    return p;
}

void setUtcStamp(icalcomponent *comp, icalproperty_kind kind, const QDateTime &when)
{
    // Always written in UTC with Z, whatever zone `when` is in.
    const QDateTime u = when.toUTC();
    icaltimetype t = makeTime(u.date(), u.time(), false);
    t.zone = icaltimezone_get_utc_timezone();
    icalproperty *p = first(comp, kind);
    if (!p) {
        p = icalproperty_new(kind);
        icalcomponent_add_property(comp, p);
    }
    icalproperty_set_value(p, icalvalue_new_datetime(t));
}

void touch(icalcomponent *comp, const QDateTime &now)
{
    setUtcStamp(comp, ICAL_DTSTAMP_PROPERTY, now);
    setUtcStamp(comp, ICAL_LASTMODIFIED_PROPERTY, now);
}

bool isCancelledComponent(icalcomponent *comp)
{
    icalproperty *p = first(comp, ICAL_STATUS_PROPERTY);
    return p && icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
}

bool sameInstant(const QDateTime &a, bool aIsDate, const QDateTime &b, bool bIsDate)
{
    // If either side is a date, only the dates are compared.
    if (aIsDate || bIsDate)
        return a.date() == b.date();
    return a == b;
}

qint64 untilWall(const icaltimetype &until, const Stamp &start)
{
    // A null or impossible UNTIL means no end.
    if (icaltime_is_null_time(until) || !QDate(until.year, until.month, until.day).isValid())
        return RecurrenceRule::kNoEnd;
    const QDate date(until.year, until.month, until.day);
    // A date UNTIL with a timed start covers that whole day: UNTIL=20240310 gives 2024-03-10
    // 23:59:59.
    if (until.is_date)
        return RecurrenceRule::wall(date, start.isDate ? QTime(0, 0) : QTime(23, 59, 59));
    // A UTC UNTIL is moved onto the wall clock of the start's zone.
    if (icaltime_is_utc(until))
        return wallIn(QDateTime(date, QTime(until.hour, until.minute, until.second), QTimeZone::utc()), start.zone,
                      start.isDate);
    // A floating UNTIL is taken as wall time; for an all-day start its time is dropped.
    return RecurrenceRule::wall(date, start.isDate ? QTime(0, 0) : QTime(until.hour, until.minute, until.second));
}

std::optional<RecurrenceRule> ruleOf(icalproperty *rrule, const Stamp &start)
{
    const icalrecurrencetype parsed = icalproperty_get_rrule(rrule);
    std::optional<RecurrenceRule> rule = RecurrenceRule::fromIcal(parsed);
    if (!rule)
        return std::nullopt;
    // UNTIL is replaced by the worked-out wall time before the rule is checked.
    rule->until = untilWall(parsed.until, start);
    if (!rule->isUsable(start.isDate))
        return std::nullopt;
    return rule;
}

void markCompleted(icalcomponent *todo, const QDateTime &at)
{
    // An existing STATUS is changed in place rather than replaced, so it stays where it was.
    if (icalproperty *status = first(todo, ICAL_STATUS_PROPERTY))
        icalproperty_set_status(status, ICAL_STATUS_COMPLETED);
    else
        icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    setUtcStamp(todo, ICAL_COMPLETED_PROPERTY, at);
    if (icalproperty *percent = first(todo, ICAL_PERCENTCOMPLETE_PROPERTY))
        icalproperty_set_percentcomplete(percent, 100);
    else
        icalcomponent_add_property(todo, icalproperty_new_percentcomplete(100));
}

// Both snapshots are taken now, before the caller edits the component.
Revision::Revision(icalcomponent *comp, bool made)
    : m_comp(comp)
    , m_made(made)
    , m_significant(significant(comp))
    , m_whole(whole(comp))
{
}

QByteArray Revision::significant(icalcomponent *comp)
{
    // Only timing, recurrence and status changes raise SEQUENCE.
    static const icalproperty_kind kinds[] = {
        ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY,  ICAL_DURATION_PROPERTY, ICAL_DUE_PROPERTY,    ICAL_RRULE_PROPERTY,
        ICAL_RDATE_PROPERTY,   ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY,   ICAL_STATUS_PROPERTY,
    };
    QByteArray out;
    for (icalproperty_kind kind : kinds)
        for (icalproperty *p : properties(comp, kind)) {
            char *raw = icalproperty_as_ical_string_r(p);
            out += raw;
            free(raw);
        }
    return out;
}

QByteArray Revision::whole(icalcomponent *comp)
{
    char *raw = icalcomponent_as_ical_string_r(comp);
    QByteArray out(raw);
    free(raw);
    return out;
}

void Revision::finish(const QDateTime &now)
{
    // Comparing the whole text catches any change; with none, no stamp or SEQUENCE is touched.
    if (whole(m_comp) == m_whole)
        return;
    // Components made in this edit are not raised; an edited one goes from SEQUENCE:2 to 3, or
    // gets 1 if it had none.
    if (!m_made && significant(m_comp) != m_significant) {
        icalproperty *sequence = first(m_comp, ICAL_SEQUENCE_PROPERTY);
        const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
        if (sequence)
            icalproperty_set_sequence(sequence, next);
        else
            icalcomponent_add_property(m_comp, icalproperty_new_sequence(next));
    }
    // Any change at all refreshes DTSTAMP and LAST-MODIFIED.
    touch(m_comp, now);
}

} // namespace IcalValues
