/*
 * Compares a day's calendar events with the program's own session records and plans, and builds
 * the rows and free-time openings of a day's timeline. withoutOwn drops events that are already
 * shown through a record or plan, matched by stored event ID, by a timed plan, or by a written
 * record at the same wall-clock minute. recordCopies turns the program's own record copies that
 * have no matching record into DayDeed rows, and DayDeed::deeds does the same for focus sessions.
 * The DayLine functions treat a slot as an hour index and all times as minutes after local
 * midnight.
 */
#include "stores/DayEvent.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Takes the whole first grapheme cluster, so a glyph followed by a combining mark or variation
// selector comes back as one unit; if the finder finds no boundary past zero, one code unit is
// used.
QString firstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

// Minutes after midnight of the instant on the local clock.
int clockMinute(const QDateTime &date)
{
    // Converting to local time first gives the minute the local clock shows, e.g. 14:05 gives 845.
    const QTime t = date.toLocalTime().time();
    return t.hour() * 60 + t.minute();
}

// A wall-clock minute counted across days: the day's number times 1440 plus
// the minute of the day. Two such values differ by the minutes the clock
// face shows between them, so a minute before midnight sits next to the
// first minute of the next day, and a daylight-saving change moves nothing.
qint64 wallMinute(const QDate &day, qint64 minuteOfDay)
{
    // Example: 23:59 on Julian day J gives J*1440+1439, and 00:00 on J+1 gives J*1440+1440, one
    // minute apart.
    return day.toJulianDay() * 1440 + minuteOfDay;
}

// A calendar copy of a round is recognised only by a record that starts
// within a minute of it on the same day: a record of another day at the same
// clock time is another round.
bool writtenRecordMatches(const DayEvent &event, const QDate &day, const QList<const SessionRecord *> &written)
{
    // The event's startMinutes is already a local minute of the day, so it is paired with the
    // given day; the record's day and minute both come from its local start, and a difference of
    // up to one minute either way counts as a match.
    const qint64 at = wallMinute(day, event.startMinutes);
    return std::any_of(written.begin(), written.end(), [&](const SessionRecord *r) {
        const qint64 recordAt = wallMinute(r->start.toLocalTime().date(), clockMinute(r->start));
        return std::abs(at - recordAt) <= 1;
    });
}

// The pointers point into records, so the list must not change while they are in use; both callers
// use them within the same call.
QList<const SessionRecord *> writtenRecords(const QList<SessionRecord> &records)
{
    QList<const SessionRecord *> out;
    for (const SessionRecord &r : records)
        if (r.calendarEventID)
            out << &r;
    return out;
}

// Only spaces and tabs are removed, unlike QString::trimmed, so line breaks and other whitespace
// at the ends stay.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype from = 0, to = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// Rounds a non-negative value up to a multiple of step, e.g. roundUp(47, 30) is 60 and roundUp(60,
// 30) stays 60.
int roundUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

} // namespace

// An event whose notes contain this mark counts as written by the program, both in withoutOwn and
// in recordCopies.
const QString &DayEvent::ownMark()
{
    static const QString mark = QStringLiteral("Ondrevel");
    return mark;
}

// Together with ownMark, this note marks an event as a copy of a plan rather than of a session
// record.
const QString &DayEvent::planNote()
{
    static const QString note = QStringLiteral("作務の予定");
    return note;
}

// A record copy whose notes contain this mark becomes a deed passed false where DayDeed::deeds
// passes the record's completed flag.
const QString &DayEvent::unfinishedMark()
{
    static const QString mark = QStringLiteral("（途中で終了）");
    return mark;
}

bool DayEvent::startsWithOwnGlyph(const QString &title)
{
    static const QSet<QString> glyphs{QStringLiteral("◯"), QStringLiteral("·"), QStringLiteral("‥"),
                                      QStringLiteral("◉"), QStringLiteral("○"), QStringLiteral("◎")};
    // The whole first grapheme is compared, so a set glyph followed by a combining mark does not
    // match.
    return !title.isEmpty() && glyphs.contains(firstGrapheme(title));
}

// The same event ID always gives the same UUID, so a copy's deed keeps its identity each time the
// calendar is read. Each UTF-8 byte is XORed into h and h is multiplied by the constant, and bits
// 24 to 31 of the result are XORed into byte i mod 16; longer IDs wrap around and fold into the
// same 16 bytes.
QUuid DayEvent::stableID(const QString &eventID)
{
    std::array<quint8, 16> bytes{};
    quint64 h = 0xcbf29ce484222325ULL;
    const QByteArray utf8 = eventID.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        h = (h ^ quint8(utf8[i])) * 0x100000001b3ULL;
        bytes[size_t(i % 16)] ^= quint8((h >> 24) & 0xFF);
    }
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes.data()), 16));
}

QString DayEvent::plainTitle(const QString &title)
{
    if (!startsWithOwnGlyph(title))
        return title;
    // The remainder after the glyph is trimmed at both ends, e.g. "◉  Reading\t" gives "Reading".
    return trimSpacesAndTabs(title.mid(firstGrapheme(title).size()));
}

QList<DayEvent> DayEvent::withoutOwn(const QList<DayEvent> &events, const QList<SessionRecord> &records,
                                     const QList<DayPlan> &plans, const QDate &day)
{
    // Events whose IDs a record or plan already holds are shown through that record or plan, so
    // they are dropped first.
    QSet<QString> known;
    for (const SessionRecord &r : records)
        if (r.calendarEventID)
            known.insert(*r.calendarEventID);
    for (const DayPlan &p : plans)
        if (p.eventID)
            known.insert(*p.eventID);
    const QList<const SessionRecord *> written = writtenRecords(records);

    QList<DayEvent> kept;
    for (const DayEvent &e : events) {
        if (known.contains(e.id))
            continue;
        const bool own = e.notes.contains(ownMark());
        const bool plan = e.notes.contains(planNote());
        // A record copy is always dropped here; recordCopies reports those copies that have no
        // matching record.
        if (own && !plan)
            continue;
        if (own && plan) {
            // The plan's title is matched as a suffix because the event title may carry a leading
            // glyph. A plan copy that matches no timed plan and no record stays visible.
            const bool placed = std::any_of(plans.begin(), plans.end(), [&](const DayPlan &p) {
                return p.timed && std::abs(e.startMinutes - p.startMinutes) <= 1 && e.title.endsWith(p.title);
            });
            if (placed || writtenRecordMatches(e, day, written))
                continue;
            kept << e;
            continue;
        }
        // An event with the glyph but without the mark is dropped only when a written record
        // starts at its time.
        if (startsWithOwnGlyph(e.title) && writtenRecordMatches(e, day, written))
            continue;
        kept << e;
    }
    return kept;
}

QList<DayDeed> DayEvent::recordCopies(const QList<DayEvent> &events, const QList<SessionRecord> &records,
                                      const QDate &day)
{
    const QList<const SessionRecord *> written = writtenRecords(records);
    QList<DayDeed> deeds;
    for (const DayEvent &e : events) {
        // All-day events, events that are not the program's own, and plan copies never become
        // deeds.
        if (e.isAllDay || !e.notes.contains(ownMark()) || e.notes.contains(planNote()))
            continue;
        if (writtenRecordMatches(e, day, written))
            continue;
        // At least one minute is kept, so a zero-length copy still shows. The last two flags are
        // true and false, where DayDeed::deeds passes false and the record's hand-written state.
        deeds << DayDeed{stableID(e.id),
                         plainTitle(e.title),
                         e.startMinutes,
                         std::max(e.minutes, 1),
                         !e.notes.contains(unfinishedMark()),
                         true,
                         false};
    }
    // The sort is stable, so copies that start at the same minute keep their calendar order.
    std::stable_sort(deeds.begin(), deeds.end(),
                     [](const DayDeed &a, const DayDeed &b) { return a.startMinutes < b.startMinutes; });
    return deeds;
}

QList<DayDeed> DayDeed::deeds(const QList<SessionRecord> &records, const QDate &day)
{
    QList<DayDeed> out;
    for (const SessionRecord &r : records) {
        // Only live focus records count, and a record is placed on the local day it starts, even
        // when it runs past midnight.
        if (r.deletedAt || r.phase != Phase::focus || r.start.toLocalTime().date() != day)
            continue;
        const int minutes = roundedMinutes(r.start.msecsTo(r.end));
        out << DayDeed{r.id,        r.title, clockMinute(r.start), std::max(minutes, 1),
                       r.completed, false,   r.isHandWritten()};
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DayDeed &a, const DayDeed &b) { return a.startMinutes < b.startMinutes; });
    return out;
}

namespace DayLine {

bool isBusy(int slot, const QList<DayEvent> &events, const QList<DayPlan> &plans)
{
    // Intervals are half-open: in slot 9 (540 to 600) an event from 480 to 540 does not make the
    // slot busy, one from 590 to 620 does, and a zero-minute event never does.
    const int s = slot * 60, e = s + 60;
    return std::any_of(events.begin(), events.end(),
                       [&](const DayEvent &ev) { return ev.startMinutes < e && s < ev.startMinutes + ev.minutes; })
           || std::any_of(plans.begin(), plans.end(),
                          [&](const DayPlan &p) { return p.startMinutes < e && s < p.startMinutes + p.minutes; });
}

std::optional<Opening> opening(int slot, const QList<DayEvent> &events, const QList<DayPlan> &plans, int from,
                               int least)
{
    const int s = slot * 60, e = s + 60;
    // The search starts at from rounded down to a half hour, but not before the slot: slot 9 with
    // from 555 starts at 540.
    int c = std::max(from / 30 * 30, s);
    if (c >= e)
        return std::nullopt;
    struct Interval
    {
        int start, end;
    };
    QList<Interval> busy;
    for (const DayEvent &ev : events)
        busy << Interval{ev.startMinutes, ev.startMinutes + ev.minutes};
    for (const DayPlan &p : plans)
        busy << Interval{p.startMinutes, p.startMinutes + p.minutes};

    // c only grows, because each jump lands at or after the end of the interval that holds it, so
    // the loop ends. Example in slot 9: busy from 540 to 572 rounds up to 600, which is not inside
    // the slot, so c becomes roundUp(572, 5) = 575.
    for (;;) {
        auto hit =
            std::find_if(busy.begin(), busy.end(), [&](const Interval &iv) { return iv.start <= c && c < iv.end; });
        if (hit == busy.end())
            break;
        const int u30 = roundUp(hit->end, 30);
        c = u30 < e ? u30 : roundUp(hit->end, 5);
        if (c >= e)
            return std::nullopt;
    }
    // The opening runs up to the next busy start or the end of the day, so it may reach past the
    // slot's hour.
    int gapEnd = 1440;
    for (const Interval &iv : busy)
        if (iv.start > c && iv.start < gapEnd)
            gapEnd = iv.start;
    if (gapEnd - c < least)
        return std::nullopt;
    return Opening{c, gapEnd - c};
}

// Spans are fractions from 0 to 1. The chosen half (0 to 0.5 when upper, 0.5 to 1 otherwise) is
// clipped and stretched back to 0 to 1: in the lower half, 0.25 to 0.75 becomes 0 to 0.5. Spans
// that only touch the half are dropped.
QList<Span> inHalf(const QList<Span> &spans, bool upper)
{
    const double b = upper ? 0.0 : 0.5;
    QList<Span> out;
    for (const Span &sp : spans) {
        const double lo = std::max(sp.from, b), hi = std::min(sp.to, b + 0.5);
        if (lo < hi)
            out << Span{(lo - b) * 2, (hi - b) * 2};
    }
    return out;
}

} // namespace DayLine
