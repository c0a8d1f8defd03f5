#include "platform/calendar/module/TodoSeries.h"

#include "platform/calendar/IcalDocument.h"
#include "platform/calendar/module/IcalValues.h"
#include "platform/calendar/module/RecurrenceRule.h"

#include <QList>
#include <optional>

using namespace IcalValues;

namespace {

constexpr qint64 kDaySeconds = 86400;
// The next occurrence is looked for in stretches of these many days after
// the current one: a rule that gives none within the last (more than a
// century) is taken to have ended.
constexpr qint64 kLookAheadDays[] = {35, 400, 4000, 40000};
// At most this many occurrences in a row are passed over (excluded, or
// already done or cancelled by an override) before the series is taken to
// have ended.
constexpr int kMostPassedOver = 1000;

// A repeating to-do as the program reads its occurrences: on the wall clock
// of its anchor (its DTSTART, else its DUE).
struct Series
{
    icalcomponent *cal = nullptr;
    icalcomponent *todo = nullptr;
    Stamp anchor;
    qint64 anchorWall = 0;
    QList<std::pair<icalproperty *, RecurrenceRule>> rules;
    QList<qint64> extra; // RDATEs, wall clock
    QList<Stamp> excluded;
    QList<icalcomponent *> overrides;

    Zone unnamed() const { return anchor.isDate ? Zone() : anchor.zone; }

    // Whether a stored date names the occurrence at `wall`.
    bool names(const Stamp &stamp, qint64 wall) const
    {
        if (!stamp.valid)
            return false;
        const QDateTime occurrence = localOfWall(wall, anchor.zone, anchor.isDate);
        return sameInstant(stamp.local, stamp.isDate, occurrence, anchor.isDate);
    }

    // The override of the occurrence at `wall`, if it has one.
    icalcomponent *overrideAt(qint64 wall) const
    {
        for (icalcomponent *o : overrides)
            if (names(stampOf(cal, o, ICAL_RECURRENCEID_PROPERTY, unnamed()), wall))
                return o;
        return nullptr;
    }

    // Whether the occurrence at `wall` is not there to be done: excluded,
    // or done or cancelled already in an override of its own.
    bool passedOver(qint64 wall) const
    {
        for (const Stamp &x : excluded)
            if (names(x, wall))
                return true;
        icalcomponent *o = overrideAt(wall);
        if (!o)
            return false;
        icalproperty *status = first(o, ICAL_STATUS_PROPERTY);
        const icalproperty_status s = status ? icalproperty_get_status(status) : ICAL_STATUS_NONE;
        return s == ICAL_STATUS_COMPLETED || s == ICAL_STATUS_CANCELLED || first(o, ICAL_COMPLETED_PROPERTY);
    }

    // The first start a rule gives after `after`.
    std::optional<qint64> firstOf(const RecurrenceRule &rule, qint64 after) const
    {
        qint64 from = after + 1;
        for (qint64 days : kLookAheadDays) {
            const qint64 to = from + days * kDaySeconds - 1;
            const RecurrenceRule::Walk walk =
                rule.starts(anchorWall, anchor.isDate, from, to, IcalDocument::kReadBudget);
            if (!walk.starts.isEmpty())
                return walk.starts.first();
            if (walk.cut)
                return std::nullopt;
            from = to + 1;
        }
        return std::nullopt;
    }

    std::optional<qint64> startAfter(qint64 after) const
    {
        std::optional<qint64> best;
        const auto take = [&](qint64 wall) {
            if (!best || wall < *best)
                best = wall;
        };
        for (const auto &rule : rules)
            if (const std::optional<qint64> start = firstOf(rule.second, after))
                take(*start);
        for (qint64 wall : extra)
            if (wall > after)
                take(wall);
        return best;
    }

    // The occurrence after the anchor that is still to be done.
    std::optional<qint64> next() const
    {
        qint64 after = anchorWall;
        for (int i = 0; i < kMostPassedOver; ++i) {
            const std::optional<qint64> start = startAfter(after);
            if (!start || !passedOver(*start))
                return start;
            after = *start;
        }
        return std::nullopt;
    }
};

Series seriesOf(icalcomponent *cal, icalcomponent *todo)
{
    Series s;
    s.cal = cal;
    s.todo = todo;
    s.anchor = stampOf(cal, todo, ICAL_DTSTART_PROPERTY);
    if (!s.anchor.valid)
        s.anchor = stampOf(cal, todo, ICAL_DUE_PROPERTY);
    if (!s.anchor.valid)
        return s;
    s.anchorWall = wallIn(s.anchor.local, s.anchor.zone, s.anchor.isDate);
    for (icalproperty *p : properties(todo, ICAL_RRULE_PROPERTY)) {
        if (s.rules.size() >= IcalDocument::kMaxRules)
            break;
        if (std::optional<RecurrenceRule> rule = ruleOf(p, s.anchor))
            s.rules.append({p, *rule});
    }
    for (icalproperty *p : properties(todo, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        const icaltimetype t = icalperiodtype_is_null_period(value.period) ? value.time : value.period.start;
        const Stamp extra = stampFrom(cal, p, t, s.unnamed());
        if (extra.valid)
            s.extra.append(wallIn(extra.local, s.anchor.zone, s.anchor.isDate));
    }
    for (icalproperty *p : properties(todo, ICAL_EXDATE_PROPERTY))
        s.excluded.append(stampOf(cal, p, s.unnamed()));
    const QString uid = uidOf(todo);
    for (icalcomponent *c : children(cal, ICAL_VTODO_COMPONENT))
        if (c != todo && first(c, ICAL_RECURRENCEID_PROPERTY) && uidOf(c) == uid)
            s.overrides.append(c);
    return s;
}

// Moves a time property of the series by what its anchor moved, on the wall
// clock of its own zone, so that a due time an hour after the start stays
// an hour after it across a change of the clocks.
QDateTime shifted(const Series &s, const Stamp &old, qint64 nextWall)
{
    const qint64 offset = wallIn(old.local, old.zone, old.isDate) - wallIn(s.anchor.local, old.zone, old.isDate);
    const QDateTime nextLocal = localOfWall(nextWall, s.anchor.zone, s.anchor.isDate);
    const qint64 moved = wallIn(nextLocal, old.zone, old.isDate) + offset;
    return localOfWall(moved, old.zone, old.isDate);
}

void shift(icalcomponent *rest, const Series &s, icalproperty_kind kind, qint64 nextWall, icalcomponent *restCal)
{
    const Stamp old = stampOf(s.cal, s.todo, kind);
    if (old.valid)
        setTime(restCal, rest, kind, shifted(s, old, nextWall), old.isDate, old.zone);
}

// The rules of the rest of the series: counts reduced by the occurrences
// before `nextWall` (a rule whose count is spent goes), RDATEs before it gone.
void carryRules(icalcomponent *rest, const Series &s, qint64 nextWall)
{
    removeAll(rest, ICAL_RRULE_PROPERTY);
    for (icalproperty *p : properties(s.todo, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype recur = icalproperty_get_rrule(p);
        const auto known = std::find_if(s.rules.begin(), s.rules.end(), [&](const auto &r) { return r.first == p; });
        if (recur.count > 0 && known != s.rules.end()) {
            const RecurrenceRule::Walk done = known->second.starts(s.anchorWall, s.anchor.isDate, s.anchorWall,
                                                                   nextWall - 1, IcalDocument::kReadBudget);
            const qsizetype spent = done.cut ? 1 : std::max<qsizetype>(1, done.starts.size());
            if (recur.count - spent <= 0)
                continue;
            recur.count = int(recur.count - spent);
        }
        icalcomponent_add_property(rest, icalproperty_new_rrule(recur));
    }
    for (icalproperty *p : properties(rest, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        const icaltimetype t = icalperiodtype_is_null_period(value.period) ? value.time : value.period.start;
        const Stamp extra = stampFrom(s.cal, p, t, s.unnamed());
        if (extra.valid && wallIn(extra.local, s.anchor.zone, s.anchor.isDate) < nextWall) {
            icalcomponent_remove_property(rest, p);
            icalproperty_free(p);
        }
    }
}

// Alarms at a fixed time move with the occurrence; those relative to it
// move by themselves.
void shiftAlarms(icalcomponent *rest, qint64 seconds)
{
    for (icalcomponent *alarm : children(rest, ICAL_VALARM_COMPONENT)) {
        for (icalproperty *p : properties(alarm, ICAL_TRIGGER_PROPERTY)) {
            icaltriggertype trigger = icalproperty_get_trigger(p);
            if (icaltime_is_null_time(trigger.time))
                continue;
            trigger.time = icaltime_add(trigger.time, icaldurationtype_from_int(int(seconds)));
            icalproperty_set_trigger(p, trigger);
        }
    }
}

// Whether a property ties the item to its copy on a server: the resource
// and version that Evolution and Thunderbird keep in the item itself.
bool isServerLink(icalproperty *p)
{
    const char *name = icalproperty_get_x_name(p);
    if (!name)
        return false;
    const QByteArray upper = QByteArray(name).toUpper();
    return upper.startsWith("X-EVOLUTION-CALDAV-") || upper.startsWith("X-EVOLUTION-WEBDAV-")
           || upper == "X-MOZ-GENERATION";
}

// The to-do that stands for the rest of the series.
icalcomponent *restOf(const Series &s, qint64 nextWall, const QString &nextUid, icalcomponent *restCal,
                      const QDateTime &now)
{
    icalcomponent *rest = icalcomponent_new_clone(s.todo);
    icalcomponent_set_uid(rest, nextUid.toUtf8().constData());
    icalcomponent_add_component(restCal, rest);
    shift(rest, s, ICAL_DTSTART_PROPERTY, nextWall, restCal);
    shift(rest, s, ICAL_DUE_PROPERTY, nextWall, restCal);
    carryRules(rest, s, nextWall);
    if (icalproperty *status = first(rest, ICAL_STATUS_PROPERTY))
        icalproperty_set_status(status, ICAL_STATUS_NEEDSACTION);
    if (icalproperty *percent = first(rest, ICAL_PERCENTCOMPLETE_PROPERTY))
        icalproperty_set_percentcomplete(percent, 0);
    removeAll(rest, ICAL_COMPLETED_PROPERTY);
    // A new item: its own first revision, and not yet on any server (the
    // link a sync tool or client keeps in the item names the old one).
    removeAll(rest, ICAL_SEQUENCE_PROPERTY);
    for (icalproperty *p : properties(rest, ICAL_X_PROPERTY)) {
        if (isServerLink(p)) {
            icalcomponent_remove_property(rest, p);
            icalproperty_free(p);
        }
    }
    setUtcStamp(rest, ICAL_CREATED_PROPERTY, now);
    touch(rest, now);
    const QDateTime nextLocal = localOfWall(nextWall, s.anchor.zone, s.anchor.isDate);
    shiftAlarms(rest, s.anchor.local.secsTo(nextLocal));
    return rest;
}

// A calendar for the rest of the series: the calendar's own properties and
// zone definitions, written by this program.
icalcomponent *calendarLike(icalcomponent *cal)
{
    icalcomponent *out = icalcomponent_new_vcalendar();
    for (icalproperty *p : properties(cal, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        if (kind == ICAL_PRODID_PROPERTY)
            icalcomponent_add_property(out, icalproperty_new_prodid(kProductId));
        else if (kind != ICAL_METHOD_PROPERTY)
            icalcomponent_add_property(out, icalproperty_new_clone(p));
    }
    if (!first(out, ICAL_PRODID_PROPERTY))
        icalcomponent_add_property(out, icalproperty_new_prodid(kProductId));
    for (icalcomponent *zone : children(cal, ICAL_VTIMEZONE_COMPONENT))
        icalcomponent_add_component(out, icalcomponent_new_clone(zone));
    return out;
}

} // namespace

namespace TodoSeries {

Standing standing(icalcomponent *cal, icalcomponent *todo)
{
    Standing at;
    const Series s = seriesOf(cal, todo);
    if (!s.anchor.valid || (s.rules.isEmpty() && s.extra.isEmpty()))
        return at;
    at.known = true;
    const std::optional<qint64> wall = s.passedOver(s.anchorWall) ? s.next() : std::optional(s.anchorWall);
    if (!wall) {
        at.done = true;
        return at;
    }
    at.wall = *wall;
    at.atStart = *wall == s.anchorWall;
    at.override = s.overrideAt(*wall);
    if (const Stamp due = stampOf(cal, todo, ICAL_DUE_PROPERTY); due.valid) {
        at.due = at.atStart ? due.local : shifted(s, due, *wall);
        at.dueIsDate = due.isDate;
    }
    return at;
}

icalcomponent *makeOverride(icalcomponent *cal, icalcomponent *todo, const Standing &at)
{
    const Series s = seriesOf(cal, todo);
    if (!at.known || at.done || !s.anchor.valid)
        return nullptr;
    icalcomponent *o = icalcomponent_new_clone(todo);
    for (icalproperty_kind kind :
         {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY})
        removeAll(o, kind);
    // Named as the series names the occurrence: by its start in the zone of
    // the series' start.
    setTime(cal, o, ICAL_RECURRENCEID_PROPERTY, localOfWall(at.wall, s.anchor.zone, s.anchor.isDate), s.anchor.isDate,
            s.anchor.zone);
    shift(o, s, ICAL_DTSTART_PROPERTY, at.wall, cal);
    shift(o, s, ICAL_DUE_PROPERTY, at.wall, cal);
    shiftAlarms(o, s.anchor.local.secsTo(localOfWall(at.wall, s.anchor.zone, s.anchor.isDate)));
    icalcomponent_add_component(cal, o);
    return o;
}

icalcomponent *complete(icalcomponent *cal, icalcomponent *todo, const QString &nextUid, const QDateTime &completedAt,
                        const QDateTime &now)
{
    const Series s = seriesOf(cal, todo);
    const std::optional<qint64> next = s.anchor.valid ? s.next() : std::nullopt;
    icalcomponent *restCal = nullptr;
    Revision revision(todo);
    if (next) {
        const qint64 nextWall = *next;
        restCal = calendarLike(cal);
        restOf(s, nextWall, nextUid, restCal, now);
        // The overrides of later occurrences belong to the rest.
        for (icalcomponent *o : s.overrides) {
            const Stamp rid = stampOf(cal, o, ICAL_RECURRENCEID_PROPERTY, s.unnamed());
            if (!rid.valid || wallIn(rid.local, s.anchor.zone, s.anchor.isDate) < nextWall)
                continue;
            icalcomponent_remove_component(cal, o);
            icalcomponent_set_uid(o, nextUid.toUtf8().constData());
            icalcomponent_add_component(restCal, o);
        }
        // What stays is the one occurrence done.
        for (icalproperty_kind kind :
             {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY})
            removeAll(todo, kind);
    }
    markCompleted(todo, completedAt);
    revision.finish(now);
    return restCal;
}

} // namespace TodoSeries
