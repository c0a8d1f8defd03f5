#include "platform/calendar/module/IcalFile.h"

#include "platform/calendar/module/IcalKeeping.h"
#include "platform/calendar/module/IcalSource.h"
#include "platform/calendar/module/IcalValues.h"
#include "platform/calendar/module/RecurrenceRule.h"
#include "platform/calendar/module/TodoSeries.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <limits>
#include <libical/ical.h>

using namespace IcalValues;

namespace {

// ---- event shapes -----------------------------------------------------------

// How long each occurrence lasts: whole days for all-day items, seconds otherwise.
struct Length
{
    qint64 days = 0;
    qint64 seconds = 0;
};

Length lengthOf(icalcomponent *cal, icalcomponent *comp, const Stamp &start)
{
    Length length;
    const Stamp end = stampOf(cal, comp, ICAL_DTEND_PROPERTY);
    icalproperty *duration = first(comp, ICAL_DURATION_PROPERTY);
    if (start.isDate) {
        if (end.valid)
            length.days = start.local.date().daysTo(end.local.date());
        else if (duration)
            length.days = icaldurationtype_as_int(icalproperty_get_duration(duration)) / 86400;
        length.days = std::max<qint64>(length.days, 1);
    } else {
        if (end.valid)
            length.seconds = start.local.secsTo(end.local);
        else if (duration)
            length.seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        length.seconds = std::max<qint64>(length.seconds, 0);
    }
    return length;
}

QDateTime endOf(const QDateTime &start, bool isDate, const Length &length)
{
    if (isDate)
        return QDateTime(start.date().addDays(length.days), QTime(0, 0));
    return start.addSecs(length.seconds);
}

CalendarEvent eventFrom(icalcomponent *comp, const QDateTime &start, const QDateTime &end, bool allDay)
{
    CalendarEvent e;
    e.id = text(icalcomponent_get_uid(comp));
    e.title = textOf(comp, ICAL_SUMMARY_PROPERTY);
    e.notes = textOf(comp, ICAL_DESCRIPTION_PROPERTY);
    e.start = start;
    e.end = end;
    e.allDay = allDay;
    icalproperty *transp = first(comp, ICAL_TRANSP_PROPERTY);
    const bool free = transp
                      && (icalproperty_get_transp(transp) == ICAL_TRANSP_TRANSPARENT
                          || icalproperty_get_transp(transp) == ICAL_TRANSP_TRANSPARENTNOCONFLICT);
    e.availability = free ? EventAvailability::Free : EventAvailability::Busy;
    return e;
}

icalcomponent_kind componentKind(IcalDocument::Kind kind)
{
    return kind == IcalDocument::Kind::Todo ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT;
}

// ---- series -------------------------------------------------------------------

// An occurrence given by a component of its own (a single event, an
// override), with its instants in ms since the epoch.
struct OwnEvent
{
    CalendarEvent event;
    qint64 startKey = 0;
    qint64 endKey = 0;

    bool overlaps(qint64 from, qint64 to) const
    {
        // An instant counts when it lies inside the range.
        return startKey < to && (startKey == endKey ? startKey >= from : endKey > from);
    }
};

// An event item read once, ready to give its occurrences in any range.
struct Series
{
    bool readable = false; // it has a start and is not cancelled
    bool repeats = false;  // it has RRULE or RDATE lines
    Stamp start;
    Length length;
    CalendarEvent base; // the item's texts and availability
    QList<RecurrenceRule> rules;
    QList<QDateTime> extraStarts;  // the RDATEs, ascending
    QSet<qint64> excludedInstants; // EXDATEs, in ms since the epoch
    QSet<qint64> excludedDays;     // EXDATE dates (Julian days) that exclude a whole day

    QSet<qint64> movedInstants; // the occurrences the overrides replace
    QSet<qint64> movedDays;

    // An occurrence, and its instant in ms since the epoch.
    bool excludes(const QDateTime &occurrence, qint64 key) const
    {
        return (!excludedDays.isEmpty() && excludedDays.contains(occurrence.date().toJulianDay()))
               || (!start.isDate && excludedInstants.contains(key));
    }
    bool isMoved(const QDateTime &occurrence, qint64 key) const
    {
        return (!movedDays.isEmpty() && movedDays.contains(occurrence.date().toJulianDay()))
               || (!start.isDate && movedInstants.contains(key));
    }
};

// The occurrence a component gives by itself: a single event, or an
// override (which, without a start of its own, keeps the time it replaces
// and the length of its series).
std::optional<OwnEvent> ownEvent(icalcomponent *cal, icalcomponent *comp, const Stamp &replaced,
                                 const Length *seriesLength, bool recurring)
{
    if (isCancelledComponent(comp))
        return std::nullopt;
    Stamp start = stampOf(cal, comp, ICAL_DTSTART_PROPERTY);
    Length length;
    if (start.valid) {
        length = lengthOf(cal, comp, start);
    } else if (replaced.valid && seriesLength) {
        start = replaced;
        length = *seriesLength;
    } else {
        return std::nullopt;
    }
    const QDateTime end = endOf(start.local, start.isDate, length);
    OwnEvent own{eventFrom(comp, start.local, end, start.isDate), start.local.toMSecsSinceEpoch(),
                 end.toMSecsSinceEpoch()};
    own.event.recurring = recurring;
    own.event.occurrenceDate = recurring ? replaced.local : QDateTime();
    return own;
}

// `countSteps` is what the file's counts may still take (see
// IcalDocument::kFileCountBudget); what this series' counts take is subtracted.
Series seriesOf(icalcomponent *cal, icalcomponent *master, const QList<icalcomponent *> &overrides,
                QList<OwnEvent> &own, qint64 &countSteps)
{
    Series s;
    if (!master)
        return s;
    s.start = stampOf(cal, master, ICAL_DTSTART_PROPERTY);
    if (!s.start.valid || isCancelledComponent(master))
        return s;
    s.readable = true;
    s.length = lengthOf(cal, master, s.start);
    s.base = eventFrom(master, {}, {}, s.start.isDate);
    const QList<icalproperty *> rrules = properties(master, ICAL_RRULE_PROPERTY);
    const QList<icalproperty *> rdates = properties(master, ICAL_RDATE_PROPERTY);
    s.repeats = !rrules.isEmpty() || !rdates.isEmpty();
    if (!s.repeats) {
        // A single event is read from its own occurrence alone.
        if (std::optional<OwnEvent> single = ownEvent(cal, master, s.start, nullptr, false))
            own.append(*single);
        s.base = CalendarEvent();
        s.start.zone = Zone();
        return s;
    }

    // The dates of the series without a zone of their own live in the zone of its start.
    const Zone unnamed = s.start.isDate ? Zone() : s.start.zone;
    const qint64 startWall = wallIn(s.start.local, s.start.zone, s.start.isDate);
    QSet<QByteArray> seenRules;
    for (icalproperty *p : rrules) {
        if (s.rules.size() >= IcalDocument::kMaxRules)
            break;
        // The same rule written twice adds nothing.
        const char *raw = icalproperty_get_value_as_string(p);
        if (!raw || seenRules.contains(QByteArray(raw)))
            continue;
        seenRules.insert(QByteArray(raw));
        std::optional<RecurrenceRule> rule = ruleOf(p, s.start);
        if (!rule)
            continue;
        qint64 steps = 0;
        s.rules.append(rule->counted(startWall, s.start.isDate,
                                     std::clamp<qint64>(countSteps, 0, IcalDocument::kCountBudget), &steps));
        countSteps -= steps;
    }
    for (icalproperty *p : rdates) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        const icaltimetype t = icalperiodtype_is_null_period(value.period) ? value.time : value.period.start;
        const Stamp extra = stampFrom(cal, p, t, unnamed);
        if (extra.valid)
            s.extraStarts.append(s.start.isDate ? QDateTime(extra.local.date(), QTime(0, 0)) : extra.local);
    }
    std::sort(s.extraStarts.begin(), s.extraStarts.end());
    for (icalproperty *p : properties(master, ICAL_EXDATE_PROPERTY)) {
        const Stamp x = stampOf(cal, p, unnamed);
        if (!x.valid)
            continue;
        if (x.isDate || s.start.isDate)
            s.excludedDays.insert(x.local.date().toJulianDay());
        else
            s.excludedInstants.insert(x.local.toMSecsSinceEpoch());
    }
    for (icalcomponent *o : overrides) {
        const Stamp rid = stampOf(cal, o, ICAL_RECURRENCEID_PROPERTY, unnamed);
        if (!rid.valid)
            continue;
        if (std::optional<OwnEvent> moved = ownEvent(cal, o, rid, &s.length, true))
            own.append(*moved);
        if (rid.isDate || s.start.isDate)
            s.movedDays.insert(rid.local.date().toJulianDay());
        else
            s.movedInstants.insert(rid.local.toMSecsSinceEpoch());
    }
    return s;
}

// The reminder a to-do component tells of.
Reminder reminderOf(icalcomponent *cal, icalcomponent *m, const QString &uid)
{
    Reminder r;
    r.id = uid;
    r.title = textOf(m, ICAL_SUMMARY_PROPERTY);
    r.notes = textOf(m, ICAL_DESCRIPTION_PROPERTY);
    const Stamp due = stampOf(cal, m, ICAL_DUE_PROPERTY);
    if (due.valid) {
        r.due = due.local;
        r.dueIsDate = due.isDate;
    }
    const Stamp created = stampOf(cal, m, ICAL_CREATED_PROPERTY);
    if (created.valid)
        r.createdAt = created.local;
    const Stamp completed = stampOf(cal, m, ICAL_COMPLETED_PROPERTY);
    icalproperty *status = first(m, ICAL_STATUS_PROPERTY);
    r.completed = completed.valid || (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED);
    if (completed.valid)
        r.completedAt = completed.local;
    return r;
}

// The reminder of a repeating to-do: the occurrence it stands at, as an
// override of that occurrence tells it where it has one (its title, notes
// and due), else as the series does with the due of that occurrence.
Reminder standingReminder(icalcomponent *cal, icalcomponent *todo, const QString &uid)
{
    Reminder r = reminderOf(cal, todo, uid);
    if (r.completed)
        return r;
    const TodoSeries::Standing at = TodoSeries::standing(cal, todo);
    if (!at.known)
        return r;
    if (at.done) {
        r.completed = true;
        return r;
    }
    r.due = at.due;
    r.dueIsDate = at.dueIsDate;
    if (icalcomponent *o = at.override) {
        const Reminder moved = reminderOf(cal, o, uid);
        if (first(o, ICAL_SUMMARY_PROPERTY))
            r.title = moved.title;
        if (first(o, ICAL_DESCRIPTION_PROPERTY))
            r.notes = moved.notes;
        if (moved.due.isValid()) {
            r.due = moved.due;
            r.dueIsDate = moved.dueIsDate;
        }
    }
    return r;
}

// Whether libical dropped something of the component (or of one inside it)
// as it read it: a value it could not parse. Writing it again would lose
// that. A property without a value carries nothing and does not count.
bool lostIn(icalcomponent *comp)
{
    for (icalproperty *p : properties(comp, ICAL_XLICERROR_PROPERTY)) {
        const char *what = icalproperty_get_xlicerror(p);
        if (!what || !QByteArray(what).startsWith("No value for"))
            return true;
    }
    const QList<icalcomponent *> inner = children(comp, ICAL_ANY_COMPONENT);
    return std::any_of(inner.begin(), inner.end(), lostIn);
}

// The items of a calendar that lost something in reading, by UID; true when
// the calendar itself did, or a zone definition, so that no item of it can
// be written back whole.
bool lostInReading(icalcomponent *cal, QSet<QString> &items)
{
    bool file = false;
    for (icalproperty *p : properties(cal, ICAL_XLICERROR_PROPERTY)) {
        const char *what = icalproperty_get_xlicerror(p);
        file = file || !what || !QByteArray(what).startsWith("No value for");
    }
    for (icalcomponent *c : children(cal, ICAL_ANY_COMPONENT)) {
        if (!lostIn(c))
            continue;
        if (isItem(c))
            items.insert(uidOf(c));
        else
            file = true;
    }
    return file;
}

} // namespace

// ---- document -----------------------------------------------------------------

// What an event item gives for a reading of a range.
struct EventReading
{
    Series series;
    QList<OwnEvent> own; // events standing on their own: a single event, overrides
};

struct IcalFile::Index
{
    // Held apart from the item, so that an item keeps only what it uses: a
    // document kept for the index alone holds thousands of items.
    struct Item
    {
        QString uid;
        Kind kind = Kind::Event;
        icalcomponent *master = nullptr; // the component without RECURRENCE-ID, if any
        QList<icalcomponent *> overrides;
        std::shared_ptr<EventReading> events;     // events only; null once let go (see parseForIndex)
        bool recurring = false;                   // the series has RRULE or RDATE lines
        bool cancelled = false;                   // its main component (or first override) is cancelled
        std::shared_ptr<const Reminder> reminder; // to-dos only
    };
    QList<Item> items;
    QHash<QString, qsizetype> byUid;
    QStringList unidentified;
    // Set when the events' readings were let go: their span, as eventSpan()
    // gave it before.
    bool eventsLetGo = false;
    std::optional<std::pair<qint64, qint64>> span;

    // Files of a few items (nearly all: one) keep no table of them, which
    // would take more memory than the rest of what is kept.
    static constexpr qsizetype kLookedUpInATable = 8;

    const Item *find(const QString &uid) const
    {
        if (byUid.isEmpty()) {
            for (const Item &item : items)
                if (item.uid == uid)
                    return &item;
            return nullptr;
        }
        const auto it = byUid.constFind(uid);
        return it == byUid.constEnd() ? nullptr : &items[*it];
    }
};

IcalFile::IcalFile(icalcomponent *calendar, bool joined, std::shared_ptr<const IcalSource> source)
    : m_cal(calendar)
    , m_source(std::move(source))
    , m_joined(joined)
{
    reindex();
}

IcalFile::~IcalFile()
{
    if (m_cal)
        icalcomponent_free(m_cal);
}

std::unique_ptr<IcalFile> IcalFile::parse(const QByteArray &bytes, Form form)
{
    IcalKeeping::setUp();
    // A file read whole may be written again: it keeps what it was read from.
    std::shared_ptr<const IcalSource> source = form == Form::Whole ? std::make_shared<IcalSource>(bytes) : nullptr;
    const QByteArray prepared = source ? QByteArray() : IcalKeeping::protect(bytes);
    icalcomponent *root = icalparser_parse_string(source ? source->prepared().constData() : prepared.constData());
    if (!root)
        return nullptr;
    bool joined = false;
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        // Several calendars in one file: their items and zones are read as one calendar.
        icalcomponent *calendar = nullptr;
        for (icalcomponent *part : children(root, ICAL_ANY_COMPONENT)) {
            icalcomponent_remove_component(root, part);
            if (icalcomponent_isa(part) != ICAL_VCALENDAR_COMPONENT) {
                if (!calendar)
                    calendar = icalcomponent_new_vcalendar();
                icalcomponent_add_component(calendar, part);
                continue;
            }
            if (!calendar) {
                calendar = part;
                continue;
            }
            joined = true;
            for (icalcomponent *c : children(part, ICAL_ANY_COMPONENT)) {
                icalcomponent_remove_component(part, c);
                icalcomponent_add_component(calendar, c);
            }
            icalcomponent_free(part);
        }
        icalcomponent_free(root);
        if (!calendar)
            return nullptr;
        root = calendar;
    } else if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        icalcomponent *wrapper = icalcomponent_new_vcalendar();
        icalcomponent_add_component(wrapper, root);
        root = wrapper;
    }
    QSet<QString> lossy;
    const bool lossyFile = lostInReading(root, lossy);
    icalcomponent_strip_errors(root);
    if (!icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT)
        && !icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT)) {
        icalcomponent_free(root);
        return nullptr;
    }
    auto doc = std::make_unique<IcalFile>(root, joined, joined ? nullptr : std::move(source));
    doc->m_lossy = std::move(lossy);
    doc->m_lossyFile = lossyFile;
    if (form == Form::Index)
        doc->letEventsGo();
    if (form != Form::Whole)
        doc->releaseComponents();
    return doc;
}

void IcalFile::letEventsGo()
{
    // A repeating series is read for every range: it keeps its reading, as
    // a reading's parse keeps it.
    const std::optional<std::pair<qint64, qint64>> span = eventSpan();
    if (!span)
        return;
    for (Index::Item &item : m_index->items)
        item.events.reset();
    m_index->eventsLetGo = true;
    m_index->span = span;
}

void IcalFile::releaseComponents()
{
    // A repeating series whose zone the file itself defines walks that
    // zone's rules whenever it is read: such a document keeps the file's
    // zone definitions, and nothing else (every reading works from the index).
    const bool zonesWanted = std::any_of(m_index->items.begin(), m_index->items.end(), [](const Index::Item &item) {
        return item.events && item.events->series.readable && item.events->series.repeats
               && item.events->series.start.zone.kind == Zone::Ical;
    });
    for (Index::Item &item : m_index->items) {
        item.master = nullptr;
        item.overrides.clear();
    }
    if (!m_cal)
        return;
    if (!zonesWanted) {
        icalcomponent_free(m_cal);
        m_cal = nullptr;
        return;
    }
    for (icalcomponent *c : children(m_cal, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) == ICAL_VTIMEZONE_COMPONENT)
            continue;
        icalcomponent_remove_component(m_cal, c);
        icalcomponent_free(c);
    }
    m_zonesOnly = true;
}

std::unique_ptr<IcalFile> IcalFile::create(Kind kind, const QString &uid, const QDateTime &now)
{
    IcalKeeping::setUp();
    icalcomponent *cal = icalcomponent_new_vcalendar();
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid(kProductId));
    icalcomponent *item = icalcomponent_new(componentKind(kind));
    icalcomponent_add_property(item, icalproperty_new_uid(uid.toUtf8().constData()));
    setUtcStamp(item, ICAL_CREATED_PROPERTY, now);
    touch(item, now);
    icalcomponent_add_component(cal, item);
    auto doc = std::make_unique<IcalFile>(cal, false);
    doc->m_made = item;
    return doc;
}

QByteArray IcalFile::serialize() const
{
    if (!canEdit())
        return {};
    if (m_source) {
        QByteArray out = m_source->write(m_cal);
        if (!out.isEmpty())
            return out;
    }
    char *raw = icalcomponent_as_ical_string_r(m_cal);
    QByteArray out(raw);
    free(raw);
    return IcalKeeping::restore(out);
}

void IcalFile::reindex()
{
    auto index = std::make_unique<Index>();
    for (icalcomponent *c : children(m_cal, ICAL_ANY_COMPONENT)) {
        if (!isItem(c))
            continue;
        const Kind kind = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT ? Kind::Todo : Kind::Event;
        const QString uid = uidOf(c);
        const bool isOverride = first(c, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        auto found = index->byUid.constFind(uid);
        if (!uid.isEmpty() && found == index->byUid.constEnd()) {
            found = index->byUid.insert(uid, index->items.size());
            index->items.append({uid, kind, nullptr, {}, nullptr, false, false, nullptr});
        }
        Index::Item *item = uid.isEmpty() ? nullptr : &index->items[*found];
        // Without a UID, or sharing the UID of an item of the other kind or a
        // second series of the same UID, a component cannot be told apart.
        if (!item || item->kind != kind || (!isOverride && item->master)) {
            index->unidentified.append(textOf(c, ICAL_SUMMARY_PROPERTY));
            continue;
        }
        if (isOverride)
            item->overrides.append(c);
        else
            item->master = c;
    }
    // Counting out rules with a count is shared by the whole file.
    qint64 countSteps = kFileCountBudget;
    for (Index::Item &item : index->items) {
        // A series whose main item is missing is known by its first override.
        icalcomponent *main = item.master ? item.master : item.overrides.value(0);
        item.recurring =
            item.master && (first(item.master, ICAL_RRULE_PROPERTY) || first(item.master, ICAL_RDATE_PROPERTY));
        item.cancelled = main && isCancelledComponent(main);
        if (item.kind == Kind::Todo && main)
            item.reminder = std::make_shared<const Reminder>(item.recurring ? standingReminder(m_cal, main, item.uid)
                                                                            : reminderOf(m_cal, main, item.uid));
        if (item.kind != Kind::Event)
            continue;
        auto events = std::make_shared<EventReading>();
        if (item.master) {
            events->series = seriesOf(m_cal, item.master, item.overrides, events->own, countSteps);
        } else {
            // Moved occurrences whose series is missing stand on their own.
            for (icalcomponent *o : item.overrides)
                if (std::optional<OwnEvent> own =
                        ownEvent(m_cal, o, stampOf(m_cal, o, ICAL_RECURRENCEID_PROPERTY), nullptr, true))
                    events->own.append(*own);
        }
        // One copy of each identifier.
        if (events->series.base.id == item.uid)
            events->series.base.id = item.uid;
        for (OwnEvent &own : events->own)
            if (own.event.id == item.uid)
                own.event.id = item.uid;
        item.events = std::move(events);
    }
    if (index->items.size() <= Index::kLookedUpInATable)
        index->byUid = QHash<QString, qsizetype>();
    m_index = std::move(index);
}

QStringList IcalFile::uids() const
{
    QStringList out;
    for (const Index::Item &item : m_index->items)
        out.append(item.uid);
    return out;
}

std::optional<IcalDocument::Kind> IcalFile::kindOf(const QString &uid) const
{
    const Index::Item *item = m_index->find(uid);
    return item ? std::optional<Kind>(item->kind) : std::nullopt;
}

bool IcalFile::keepsEvents() const
{
    return !m_index->eventsLetGo;
}

bool IcalFile::holds(Kind kind) const
{
    return std::any_of(m_index->items.begin(), m_index->items.end(),
                       [kind](const Index::Item &item) { return item.kind == kind; });
}

QStringList IcalFile::unidentified() const
{
    return m_index->unidentified;
}

icalcomponent *IcalFile::master(const QString &uid) const
{
    const Index::Item *item = m_index->find(uid);
    if (!item)
        return nullptr;
    // A series whose main item is missing is known by its first override.
    return item->master ? item->master : item->overrides.value(0);
}

bool IcalFile::isRecurring(const QString &uid) const
{
    const Index::Item *item = m_index->find(uid);
    return item && item->recurring;
}

icalcomponent *IcalFile::overrideFor(const QString &uid, const QDateTime &occurrenceDate) const
{
    const Index::Item *item = m_index->find(uid);
    if (!item)
        return nullptr;
    const Stamp start = item->master ? stampOf(m_cal, item->master, ICAL_DTSTART_PROPERTY) : Stamp();
    const Zone unnamed = start.valid && !start.isDate ? start.zone : Zone();
    for (icalcomponent *c : item->overrides) {
        const Stamp rid = stampOf(m_cal, c, ICAL_RECURRENCEID_PROPERTY, unnamed);
        if (rid.valid && sameInstant(rid.local, rid.isDate, occurrenceDate, false))
            return c;
    }
    return nullptr;
}

std::optional<std::pair<qint64, qint64>> IcalFile::eventSpan() const
{
    if (m_index->eventsLetGo)
        return m_index->span;
    qint64 lo = std::numeric_limits<qint64>::max();
    qint64 hi = std::numeric_limits<qint64>::min();
    for (const Index::Item &item : m_index->items) {
        if (item.kind != Kind::Event || !item.events)
            continue;
        if (item.events->series.readable && item.events->series.repeats)
            return std::nullopt;
        for (const OwnEvent &own : item.events->own) {
            lo = std::min(lo, own.startKey);
            hi = std::max(hi, std::max(own.startKey, own.endKey));
        }
    }
    return std::pair{lo, hi};
}

QList<CalendarEvent> IcalFile::occurrences(const QDateTime &from, const QDateTime &to, ReadShare *share) const
{
    QList<CalendarEvent> out;
    const qint64 fromKey = from.toMSecsSinceEpoch();
    const qint64 toKey = to.toMSecsSinceEpoch();
    const qint64 days = daysOf(from, to);
    // This file's share of the reading.
    ReadShare left{qsizetype(kMostPerFilePerDay * days), kFileStepsPerDay * days};
    if (share) {
        left.occurrences = std::min(left.occurrences, share->occurrences);
        left.steps = std::min(left.steps, share->steps);
    }
    const ReadShare given = left;
    const qsizetype mostPerItem = qsizetype(kMostPerItemPerDay * days);
    for (const Index::Item &item : m_index->items) {
        if (left.occurrences <= 0)
            break;
        if (item.kind != Kind::Event || !item.events)
            continue;
        qsizetype taken = 0; // by this item
        auto full = [&] { return taken >= mostPerItem || left.occurrences <= 0; };
        auto take = [&](CalendarEvent e) {
            out.append(std::move(e));
            ++taken;
            --left.occurrences;
        };
        for (const OwnEvent &own : item.events->own)
            if (!full() && own.overlaps(fromKey, toKey))
                take(own.event);
        const Series &s = item.events->series;
        if (!s.readable || !s.repeats || full())
            continue;

        // Instants are compared as milliseconds: every comparison of two
        // local date-times asks the C library for the local offset again.
        QSet<qint64> seen;
        auto addOccurrence = [&](const QDateTime &occurrence) {
            if (!occurrence.isValid())
                return;
            const qint64 key = occurrence.toMSecsSinceEpoch();
            if (seen.contains(key))
                return;
            seen.insert(key);
            if (s.excludes(occurrence, key) || s.isMoved(occurrence, key) || key >= toKey)
                return;
            const QDateTime end = s.start.isDate ? endOf(occurrence, true, s.length) : QDateTime();
            const qint64 endKey = s.start.isDate ? end.toMSecsSinceEpoch() : key + s.length.seconds * 1000;
            // An instant counts when it lies inside the range.
            if (key == endKey ? key < fromKey : endKey <= fromKey)
                return;
            CalendarEvent e = s.base;
            e.start = occurrence;
            e.end = s.start.isDate ? end : QDateTime::fromMSecsSinceEpoch(endKey);
            e.recurring = true;
            e.occurrenceDate = occurrence;
            take(std::move(e));
        };

        addOccurrence(s.start.local);
        // The rules run on the wall clock of the series' zone. An occurrence
        // that begins before the range can still reach into it, and around a
        // change of the clocks wall time and local time part by up to a few
        // hours: the walk looks that much further either way.
        const qint64 margin = s.start.isDate ? 86400 : 3 * 3600;
        const qint64 reach = s.start.isDate ? s.length.days * 86400 : s.length.seconds;
        const qint64 wallFrom = wallIn(from, s.start.zone, s.start.isDate) - reach - margin;
        const qint64 wallTo = wallIn(to, s.start.zone, s.start.isDate) + margin;
        const qint64 startWall = wallIn(s.start.local, s.start.zone, s.start.isDate);
        if (!s.rules.isEmpty()) {
            const qint64 budget = std::min(kReadBudget, left.steps) / s.rules.size();
            for (const RecurrenceRule &rule : s.rules) {
                if (full() || budget <= 0)
                    break;
                const RecurrenceRule::Walk walk = rule.starts(startWall, s.start.isDate, wallFrom, wallTo, budget);
                left.steps -= walk.steps;
                for (qint64 wall : walk.starts) {
                    if (full())
                        break;
                    addOccurrence(localOfWall(wall, s.start.zone, s.start.isDate));
                }
            }
        }
        const QDateTime earliest = s.start.isDate ? from.addDays(-s.length.days - 1) : from.addSecs(-reach - margin);
        for (auto it = std::lower_bound(s.extraStarts.begin(), s.extraStarts.end(), earliest);
             it != s.extraStarts.end() && *it < to && !full(); ++it)
            addOccurrence(*it);
    }
    if (share) {
        share->occurrences -= given.occurrences - left.occurrences;
        share->steps -= given.steps - std::max<qint64>(left.steps, 0);
    }
    sortByStart(out);
    return out;
}

std::optional<CalendarEvent> IcalFile::firstEvent(const QString &uid) const
{
    icalcomponent *m = master(uid);
    if (kindOf(uid) != Kind::Event || !m)
        return std::nullopt;
    const Stamp start = stampOf(m_cal, m, ICAL_DTSTART_PROPERTY);
    if (!start.valid)
        return std::nullopt;
    CalendarEvent e =
        eventFrom(m, start.local, endOf(start.local, start.isDate, lengthOf(m_cal, m, start)), start.isDate);
    e.recurring = isRecurring(uid);
    if (e.recurring)
        e.occurrenceDate = start.local;
    return e;
}

void IcalFile::applyEvent(const QString &uid, const CalendarEvent &event, const QDateTime &now)
{
    icalcomponent *m = master(uid);
    if (!m)
        return;
    icalcomponent *target = m;
    const Stamp masterStart = stampOf(m_cal, m, ICAL_DTSTART_PROPERTY);
    if (isRecurring(uid) && event.occurrenceDate.isValid()) {
        target = overrideFor(uid, event.occurrenceDate);
        if (!target && sameAsSeries(m, event)) {
            // An occurrence saved as the series has it needs no override.
            return;
        }
        if (!target) {
            // A new override: the series' item without its rules, for that date.
            target = icalcomponent_new_clone(m);
            removeAll(target, ICAL_RRULE_PROPERTY);
            removeAll(target, ICAL_RDATE_PROPERTY);
            removeAll(target, ICAL_EXDATE_PROPERTY);
            removeAll(target, ICAL_EXRULE_PROPERTY);
            setTime(m_cal, target, ICAL_RECURRENCEID_PROPERTY, event.occurrenceDate, masterStart.isDate,
                    masterStart.zone);
            icalcomponent_add_component(m_cal, target);
        }
    }

    Revision revision(target, target == m_made);
    setText(target, ICAL_SUMMARY_PROPERTY, event.title);
    setText(target, ICAL_DESCRIPTION_PROPERTY, event.notes);

    const Stamp oldStart = stampOf(m_cal, target, ICAL_DTSTART_PROPERTY);
    const Stamp oldEnd = stampOf(m_cal, target, ICAL_DTEND_PROPERTY);
    QDateTime end = event.end;
    if (event.allDay) {
        QDate last = end.time() == QTime(0, 0) ? end.date() : end.date().addDays(1);
        if (last <= event.start.date())
            last = event.start.date().addDays(1);
        end = QDateTime(last, QTime(0, 0));
    }
    const bool timesSame = oldStart.valid && oldStart.isDate == event.allDay && oldStart.local == event.start
                           && endOf(oldStart.local, oldStart.isDate, lengthOf(m_cal, target, oldStart)) == end;
    if (!timesSame) {
        // Timed values stay in the zone the item already uses; a new or
        // formerly all-day item is written in the local zone.
        const Zone zone = (oldStart.valid && !oldStart.isDate) ? oldStart.zone : localZone();
        setTime(m_cal, target, ICAL_DTSTART_PROPERTY, event.start, event.allDay, zone);
        removeAll(target, ICAL_DURATION_PROPERTY);
        const Zone endZone = (oldEnd.valid && !oldEnd.isDate) ? oldEnd.zone : zone;
        setTime(m_cal, target, ICAL_DTEND_PROPERTY, end, event.allDay, endZone);
    }

    icalproperty *transp = first(target, ICAL_TRANSP_PROPERTY);
    const bool wasFree = eventFrom(target, {}, {}, false).availability == EventAvailability::Free;
    const bool free = event.availability == EventAvailability::Free;
    if (wasFree != free) {
        if (transp)
            icalproperty_set_transp(transp, free ? ICAL_TRANSP_TRANSPARENT : ICAL_TRANSP_OPAQUE);
        else
            icalcomponent_add_property(target,
                                       icalproperty_new_transp(free ? ICAL_TRANSP_TRANSPARENT : ICAL_TRANSP_OPAQUE));
    }
    revision.finish(now);
    reindex();
}

bool IcalFile::sameAsSeries(icalcomponent *master, const CalendarEvent &event) const
{
    const Stamp start = stampOf(m_cal, master, ICAL_DTSTART_PROPERTY);
    if (!start.valid || start.isDate != event.allDay)
        return false;
    const CalendarEvent series = eventFrom(master, {}, {}, start.isDate);
    const QDateTime end = endOf(event.occurrenceDate, start.isDate, lengthOf(m_cal, master, start));
    return series.title == event.title && series.notes == event.notes && series.availability == event.availability
           && event.start == event.occurrenceDate && event.end == end;
}

bool IcalFile::removeOccurrence(const QString &uid, const QDateTime &occurrenceDate, const QDateTime &now)
{
    if (!canEdit() || !isRecurring(uid))
        return false;
    icalcomponent *m = master(uid);
    if (icalcomponent *o = overrideFor(uid, occurrenceDate)) {
        icalcomponent_remove_component(m_cal, o);
        icalcomponent_free(o);
    }
    Revision revision(m);
    const Stamp start = stampOf(m_cal, m, ICAL_DTSTART_PROPERTY);
    setTime(m_cal, m, ICAL_EXDATE_PROPERTY, occurrenceDate, start.isDate, start.zone, true);
    revision.finish(now);
    reindex();
    return true;
}

bool IcalFile::canWriteBack(const QString &uid) const
{
    return !m_lossyFile && !m_lossy.contains(uid);
}

void IcalFile::removeItem(const QString &uid)
{
    if (!canEdit())
        return;
    for (icalcomponent *c : children(m_cal, ICAL_ANY_COMPONENT)) {
        if (isItem(c) && uidOf(c) == uid) {
            icalcomponent_remove_component(m_cal, c);
            icalcomponent_free(c);
        }
    }
    reindex();
}

QList<Reminder> IcalFile::reminders() const
{
    QList<Reminder> out;
    for (const Index::Item &item : m_index->items)
        if (item.kind == Kind::Todo)
            if (std::optional<Reminder> r = reminder(item.uid))
                out.append(*r);
    return out;
}

std::optional<Reminder> IcalFile::reminder(const QString &uid) const
{
    const Index::Item *item = m_index->find(uid);
    if (!item || item->kind != Kind::Todo || !item->reminder)
        return std::nullopt;
    return *item->reminder;
}

bool IcalFile::isCancelled(const QString &uid) const
{
    const Index::Item *item = m_index->find(uid);
    return item && item->cancelled;
}

void IcalFile::applyReminder(const QString &uid, const Reminder &reminder, const QDateTime &now)
{
    icalcomponent *m = master(uid);
    if (!m || kindOf(uid) != Kind::Todo)
        return;
    const std::optional<Reminder> old = this->reminder(uid);
    const bool dueSame =
        old && old->due.isValid() == reminder.due.isValid()
        && (!reminder.due.isValid()
            || (old->dueIsDate == reminder.dueIsDate
                && (reminder.dueIsDate ? old->due.date() == reminder.due.date() : old->due == reminder.due)));
    // Of a repeating to-do, what the user sees is the occurrence it stands
    // at: an override of it takes the change, and a new due for an
    // occurrence after the series' start is that occurrence's alone.
    icalcomponent *target = m;
    bool made = m == m_made;
    if (isRecurring(uid)) {
        const TodoSeries::Standing at = TodoSeries::standing(m_cal, m);
        if (at.known && !at.done && at.override) {
            target = at.override;
        } else if (at.known && !at.done && !at.atStart && !dueSame) {
            target = TodoSeries::makeOverride(m_cal, m, at);
            made = true;
            if (!target)
                return;
        }
    }
    Revision revision(target, made);
    setText(target, ICAL_SUMMARY_PROPERTY, reminder.title);
    setText(target, ICAL_DESCRIPTION_PROPERTY, reminder.notes);

    if (!dueSame) {
        if (!reminder.due.isValid()) {
            removeAll(target, ICAL_DUE_PROPERTY);
        } else {
            const Stamp oldDue = stampOf(m_cal, target, ICAL_DUE_PROPERTY);
            const Zone zone = (oldDue.valid && !oldDue.isDate) ? oldDue.zone : localZone();
            setTime(m_cal, target, ICAL_DUE_PROPERTY, reminder.due, reminder.dueIsDate, zone);
        }
    }

    const bool wasCompleted = old && old->completed;
    if (reminder.completed && !wasCompleted) {
        markCompleted(target, reminder.completedAt.isValid() ? reminder.completedAt : now);
    } else if (!reminder.completed && wasCompleted) {
        removeAll(target, ICAL_STATUS_PROPERTY);
        icalcomponent_add_property(target, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        removeAll(target, ICAL_COMPLETED_PROPERTY);
        removeAll(target, ICAL_PERCENTCOMPLETE_PROPERTY);
    }
    revision.finish(now);
    reindex();
}

std::unique_ptr<IcalDocument> IcalFile::completeOccurrence(const QString &uid, const QString &nextUid,
                                                           const QDateTime &completedAt, const QDateTime &now)
{
    icalcomponent *m = master(uid);
    if (!canEdit() || !m || kindOf(uid) != Kind::Todo || icalcomponent_isa(m) != ICAL_VTODO_COMPONENT)
        return nullptr;
    std::optional<Reminder> old = reminder(uid);
    if (old && old->completed)
        return nullptr;
    // A series that keeps its occurrences in overrides (as Thunderbird
    // does), or that stands past its start, has the occurrence completed
    // there: in its override, or in a new one.
    const TodoSeries::Standing at = TodoSeries::standing(m_cal, m);
    const Index::Item *item = m_index->find(uid);
    if (at.known && !at.done && (at.override || !at.atStart || (item && !item->overrides.isEmpty()))) {
        icalcomponent *o = at.override ? at.override : TodoSeries::makeOverride(m_cal, m, at);
        if (!o)
            return nullptr;
        Revision revision(o, !at.override);
        markCompleted(o, completedAt);
        revision.finish(now);
        reindex();
        return nullptr;
    }
    icalcomponent *rest = TodoSeries::complete(m_cal, m, nextUid, completedAt, now);
    reindex();
    // The rest of the series is written from the same file: all it keeps of
    // it stays as written.
    return rest ? std::make_unique<IcalFile>(rest, false, m_source) : nullptr;
}
