/*
 * Holds every day note in the day file, tombstones included, and sends every edit through
 * change(). change() finds or creates the day's note, applies the edit, stamps it, clears its
 * deletion, emits changed and saves. Read queries skip deleted notes. Duplicate plans are removed
 * when notes are loaded and whenever the whole list is replaced, and on load any correction is
 * saved back at once.
 */
#include "stores/DayNoteStore.h"

#include "core/DecodedList.h"
#include "core/KivJSON.h"
#include "platform/time/Clock.h"
#include "stores/DayMath.h"
#include "stores/Shikunichi.h"

#include <algorithm>

DayNoteStore::DayNoteStore(const QString &folder, QObject *parent)
    : StoreBase(folder, fileName, parent)
{
    QList<DayNote> decoded;
    // The callback keeps the decoded notes and hands the records it could not read back to
    // StoreBase. When loading fails, m_notes stays empty.
    const bool read = load([&](const QByteArray &bytes) {
        DecodedList<DayNote> list = KivJSON::decodeArrayKeeping<DayNote>(bytes, &DayNote::fromJson);
        decoded = std::move(list.items);
        return list.unread;
    });
    if (!read)
        return;
    m_notes = withoutDuplicates(decoded);
    // The one case in which loading writes: corrected notes go back at once.
    if (m_notes != decoded)
        save();
}

QList<DayNote> DayNoteStore::withoutDuplicates(const QList<DayNote> &notes)
{
    QList<DayNote> out;
    out.reserve(notes.size());
    for (const DayNote &n : notes)
        out.append(n.withoutDuplicatePlans().value_or(n));
    return out;
}

std::function<QByteArray()> DayNoteStore::encoding()
{
    return encodingOf(m_notes, m_encoded);
}

QList<DayNote> DayNoteStore::notes() const
{
    QList<DayNote> out;
    for (const DayNote &n : m_notes)
        if (!n.deletedAt)
            out.append(n);
    return out;
}

DayNote DayNoteStore::note(const QDateTime &date) const
{
    const QString key = DayNote::key(date);
    for (const DayNote &n : m_notes)
        if (!n.deletedAt && n.day == key)
            return n;
    // A deleted day reads as a new empty page stamped now, which is not stored.
    return DayNote::empty(key);
}

void DayNoteStore::change(const QDateTime &date, const std::function<void(DayNote &)> &apply)
{
    const QString key = DayNote::key(date);
    // The search includes tombstones, so a deleted day is revived rather than added a second time;
    // this keeps at most one note per key.
    auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const DayNote &n) { return n.day == key; });
    if (it == m_notes.end()) {
        DayNote fresh = DayNote::empty(key);
        // A new note keeps the time stamp that empty() gave it.
        apply(fresh);
        m_notes.append(fresh);
    } else {
        apply(*it);
        it->updatedAt = Clock::current().now();
        // Writing to a deleted day brings it back with everything it held.
        it->deletedAt.reset();
    }
    // changed is emitted before the save.
    emit changed();
    save();
}

void DayNoteStore::setIntention(const QString &text, const QDateTime &date)
{
    // The same line again writes nothing: no empty note is made for a day
    // only looked at, and no change time is stamped for sync to spread.
    if (note(date).intention == text.trimmed())
        return;
    change(date, [&](DayNote &n) { n.intention = text.trimmed(); });
}

void DayNoteStore::setReflection(const QString &text, const QDateTime &date)
{
    if (note(date).reflection == text.trimmed())
        return;
    change(date, [&](DayNote &n) { n.reflection = text.trimmed(); });
}

void DayNoteStore::setGuide(const QString &text, const QDateTime &date)
{
    // There is no equality check here, so setting the same guide again still stamps and saves.
    change(date, [&](DayNote &n) { n.guide = text.trimmed(); });
}

void DayNoteStore::addPlan(const DayPlan &plan, const QDateTime &date)
{
    change(date, [&](DayNote &n) { n.plans.append(plan); });
}

void DayNoteStore::removePlan(const QUuid &planId, const QDateTime &date)
{
    change(date, [&](DayNote &n) { n.plans.removeIf([&](const DayPlan &p) { return p.id == planId; }); });
}

void DayNoteStore::replacePlans(const QList<DayPlan> &plans, const QDateTime &date)
{
    change(date, [&](DayNote &n) { n.plans = plans; });
}

void DayNoteStore::markSwept(const QDateTime &day, const QDateTime &at)
{
    change(day, [&](DayNote &n) { n.sweptAt = at; });
}

bool DayNoteStore::isSwept(const QDateTime &date) const
{
    return note(date).sweptAt.has_value();
}

std::optional<QDateTime> DayNoteStore::lastSwept(const QDateTime &before) const
{
    const QString key = DayNote::key(before);
    std::optional<QString> latest;
    for (const DayNote &n : m_notes) {
        // Day keys are fixed-width, zero-padded "yyyy-MM-dd", so comparing them as strings orders
        // them by day; only days strictly before the given one count.
        if (n.deletedAt || !n.sweptAt || !(n.day < key))
            continue;
        if (!latest || *latest < n.day)
            latest = n.day;
    }
    if (!latest)
        return std::nullopt;
    return DayNote::dateOfKey(*latest);
}

std::optional<DayNoteStore::Guide> DayNoteStore::lastGuide(const QDateTime &on) const
{
    const QString key = DayNote::key(on);
    QList<DayNote> candidates;
    for (const DayNote &n : m_notes)
        if (!n.deletedAt && n.day <= key)
            candidates.append(n);
    // Newest day first. The sort is stable, so notes with the same day keep their stored order.
    // Empty guides are skipped, and so is a note whose key does not parse.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const DayNote &a, const DayNote &b) { return a.day > b.day; });
    for (const DayNote &n : candidates) {
        if (!n.guide || n.guide->isEmpty())
            continue;
        if (const auto day = DayNote::dateOfKey(n.day))
            return Guide{*n.guide, *day};
    }
    return std::nullopt;
}

std::optional<QString> DayNoteStore::currentGuide(const QDateTime &on, const QTimeZone &zone) const
{
    const auto guide = lastGuide(on);
    if (!guide)
        return std::nullopt;
    const auto next = Shikunichi::next(guide->day, zone);
    // The guide expires at the start of the day Shikunichi::next gives after the guide's day; when
    // there is no such day, the guide stays current.
    if (next && DayMath::startOfDay(on, zone) >= *next)
        return std::nullopt;
    return guide->text;
}

void DayNoteStore::replaceAll(const QList<DayNote> &notes)
{
    setAllNotes(notes);
    save();
}

void DayNoteStore::setAllNotes(const QList<DayNote> &notes)
{
    const QList<UnreadRecord> before = unreadWithin();
    assign(m_notes, withoutDuplicates(notes));
    // unreadChanged is emitted only when joining the new unread plans onto the old ones makes the
    // list longer.
    if (UnreadRecord::joined(before, unreadWithin()).size() > before.size())
        emit unreadChanged();
}

QList<UnreadRecord> DayNoteStore::unreadWithin() const
{
    QList<UnreadRecord> out;
    for (const DayNote &n : m_notes)
        out += n.unreadPlans;
    return out;
}
