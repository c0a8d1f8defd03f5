/*
 * Holds the list of session records, filled from the store file by the constructor, and changes,
 * reads and sums it. deleteRecord only sets deletedAt, and records(), liveRecord and focusSummary
 * skip records that have one. append, update and deleteRecord each emit recordChanged with the
 * index, then changed, then save. setAllRecords emits recordsReplaced only when assign reports a
 * change. While the file is read, each decoder keeps one copy of each repeated title and reference
 * text.
 */
#include "stores/SessionStore.h"

#include "core/DecodedList.h"
#include "core/KivJSON.h"
#include "stores/DayMath.h"

#include <QSet>

namespace {

// The rounds of one task repeat its title and reference tens of thousands of
// times over a history: the records read by one decoder share one copy of
// each text, and the copies read twice are let go at once.
SessionRecord decodeSharingTexts(const QJsonObject &json, QSet<QString> &known)
{
    SessionRecord r = SessionRecord::fromJson(json);
    // The first time a text is seen it goes into the set. A later equal text is replaced by the
    // copy in the set, so the equal QStrings share one buffer, and the duplicate's own buffer is
    // released once nothing else holds it.
    const auto share = [&known](QString &text) {
        const auto found = known.constFind(text);
        if (found == known.cend())
            known.insert(text);
        else
            text = *found;
    };
    share(r.title);
    if (r.taskRef) {
        share(r.taskRef->source);
        share(r.taskRef->id);
    }
    return r;
}

} // namespace

SessionStore::SessionStore(const QString &folder, QObject *parent)
    : StoreBase(folder, fileName, parent)
{
    load([this](const QByteArray &bytes) {
        DecodedList<SessionRecord> decoded = KivJSON::decodeArrayKeepingWith<SessionRecord>(bytes, [] {
            // Each call of the factory makes a decoder with its own empty set, so texts are shared
            // only among the records one decoder reads. The lambda is mutable because the set
            // grows as records are read.
            return
                [known = QSet<QString>()](const QJsonObject &json) mutable { return decodeSharingTexts(json, known); };
        });
        m_records = std::move(decoded.items);
        return decoded.unread;
    });
}

void SessionStore::setAllRecords(const QList<SessionRecord> &records)
{
    if (assign(m_records, records))
        emit recordsReplaced();
}

QList<SessionRecord> SessionStore::records() const
{
    QList<SessionRecord> out;
    out.reserve(m_records.size());
    for (const SessionRecord &r : m_records)
        if (!r.deletedAt)
            out.append(r);
    return out;
}

std::optional<SessionRecord> SessionStore::liveRecord(const QUuid &id) const
{
    const qsizetype i = indexOf(id);
    // A record with a deletion time gives nothing; the search stops at the first record with the
    // id.
    if (i < 0 || m_records[i].deletedAt)
        return std::nullopt;
    return m_records[i];
}

qsizetype SessionStore::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_records.size(); ++i)
        if (m_records[i].id == id)
            return i;
    return -1;
}

void SessionStore::append(const SessionRecord &record)
{
    m_records.append(record);
    // The new record's index is the last one.
    emit recordChanged(m_records.size() - 1);
    emit changed();
    save();
}

void SessionStore::update(const SessionRecord &record)
{
    const qsizetype i = indexOf(record.id);
    // An unknown id neither signals nor saves. Otherwise the whole stored record is replaced,
    // deletedAt included.
    if (i < 0)
        return;
    m_records[i] = record;
    emit recordChanged(i);
    emit changed();
    save();
}

void SessionStore::deleteRecord(const SessionRecord &record, const QDateTime &at)
{
    const qsizetype i = indexOf(record.id);
    if (i < 0)
        return;
    // Only the id of the argument is used; its other fields are ignored and the stored record
    // keeps its own.
    m_records[i].deletedAt = at;
    emit recordChanged(i);
    emit changed();
    save();
}

SessionStore::FocusSummary SessionStore::focusSummary(const TaskRef &task, const QDateTime &day,
                                                      const QTimeZone &zone) const
{
    const QDate date = DayMath::dateIn(day, zone);
    FocusSummary out;
    qint64 msecs = 0;
    for (const SessionRecord &r : m_records) {
        // A record with no taskRef compares unequal to task and is skipped.
        if (r.deletedAt || r.phase != Phase::focus || r.taskRef != task)
            continue;
        // A session is counted on the day it starts in the zone, even when it runs past midnight.
        if (DayMath::dateIn(r.start, zone) != date)
            continue;
        ++out.sessions;
        msecs = addMsecs(msecs, r.start.msecsTo(r.end));
    }
    // The milliseconds are summed first and rounded once, not per session.
    out.minutes = roundedMinutes(msecs);
    return out;
}

std::function<QByteArray()> SessionStore::encoding()
{
    return encodingOf(m_records, m_encoded);
}
