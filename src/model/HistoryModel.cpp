/*
 * Keeps a flat list of day header rows and record rows over the session store. rebuild() places
 * every stored record with placementOf(), groups the live ones into m_days (newest day first), and
 * recountRowsFrom() fills m_dayRows with each day's header row and the total row count. After
 * that, recordChanged() handles one record at a time. It compares the record's stored Placement
 * with its new one, then either refreshes the row in place or removes it and inserts it again,
 * wrapping each step in the view's insert and remove calls. Reads map a row to a day and an entry
 * through locate(), and build the row's texts from the stored record each time.
 */
#include "model/HistoryModel.h"

#include "core/L.h"
#include "core/SpokenText.h"
#include "platform/calendar/CalendarStore.h"
#include "stores/SessionStore.h"

#include <algorithm>
#include <cmath>

namespace {

// The order of a day's records: newest first, then the store's order.
bool before(qint64 startA, qsizetype indexA, qint64 startB, qsizetype indexB)
{
    // Example: a record that starts at 10:00 comes before one at 9:00; two records that start at
    // the same moment keep index 3 before index 7.
    return startA != startB ? startA > startB : indexA < indexB;
}

// Adds a record's focus length to its day's totals (sign 1) or takes it
// away (sign -1); breaks (length -1) count in neither.
template<typename Day>
void count(Day &day, qint64 focusMs, int sign)
{
    // Breaks carry -1, so inserting or removing one leaves the totals unchanged; a focus record
    // with no valid end carries 0 and still counts once.
    if (focusMs < 0)
        return;
    day.focusCount += sign;
    day.focusMs += sign * focusMs;
}

// Where a record of this start and stored index stands, or would stand,
// among a day's entries.
template<typename Entries>
auto positionIn(Entries &entries, qint64 startMs, qsizetype index)
{
    // This needs the entries sorted by before(). Indices are unique, so a record that is present
    // is found exactly on its own entry.
    return std::lower_bound(entries.begin(), entries.end(), std::pair(startMs, index),
                            [](const auto &e, const std::pair<qint64, qsizetype> &v) {
                                return before(e.startMs, e.index, v.first, v.second);
                            });
}

} // namespace

HistoryModel::HistoryModel(SessionStore &store, QObject *parent, const QTimeZone &zone)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_zone(zone)
    , m_locale(Lang::isJapanese() ? QLocale(QLocale::Japanese, QLocale::Japan)
                                  : QLocale(QLocale::English, QLocale::UnitedStates))
{
    // Single changes move one row; a wholesale replacement resets the model, since any stored
    // index may now mean another record.
    connect(&store, &SessionStore::recordChanged, this, &HistoryModel::recordChanged);
    connect(&store, &SessionStore::recordsReplaced, this, [this] {
        // rebuild() runs inside the reset, so views never read m_days or m_dayRows while they are
        // half built.
        beginResetModel();
        rebuild();
        endResetModel();
    });
    rebuild();
}

void HistoryModel::setTimeZone(const QTimeZone &zone)
{
    beginResetModel();
    m_zone = zone;
    rebuild();
    endResetModel();
}

// ---- Building and following the store ----

HistoryModel::Placement HistoryModel::placementOf(const SessionRecord &r) const
{
    Placement p;
    // An invalid day means "not shown"; every other method tests day.isValid() for this.
    if (r.deletedAt || !r.start.isValid())
        return p;
    // Only the day depends on the zone; startMs counts from the epoch, so the order within a day
    // does not.
    p.day = r.start.toTimeZone(m_zone).date();
    p.startMs = r.start.toMSecsSinceEpoch();
    if (r.phase == Phase::focus)
        p.focusMs = r.end.isValid() ? r.start.msecsTo(r.end) : 0;
    return p;
}

void HistoryModel::rebuild()
{
    const QList<SessionRecord> &records = m_store.allRecords();
    // m_placed follows allRecords() index for index, including records that are not shown.
    m_placed.assign(size_t(records.size()), Placement());
    struct Live
    {
        qint64 day; // Julian day
        Entry entry;
    };
    std::vector<Live> live;
    live.reserve(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Placement p = placementOf(records[i]);
        m_placed[size_t(i)] = p;
        if (p.day.isValid())
            live.push_back(Live{p.day.toJulianDay(), Entry{p.startMs, i}});
    }
    // Newest day first; within a day newest first, then the store's order.
    std::sort(live.begin(), live.end(), [](const Live &a, const Live &b) {
        return a.day != b.day ? a.day > b.day : before(a.entry.startMs, a.entry.index, b.entry.startMs, b.entry.index);
    });
    m_days.clear();
    // Live entries are sorted by day, so equal days are adjacent; a new Day begins whenever the
    // Julian day differs from the last one.
    for (const Live &l : live) {
        if (m_days.empty() || m_days.back().date.toJulianDay() != l.day)
            m_days.push_back(Day{QDate::fromJulianDay(l.day), {}, 0, 0});
        m_days.back().entries.push_back(l.entry);
        count(m_days.back(), m_placed[size_t(l.entry.index)].focusMs, +1);
    }
    // One slot per day, plus a last slot that holds the row count.
    m_dayRows.assign(m_days.size() + 1, 0);
    recountRowsFrom(0);
}

void HistoryModel::recountRowsFrom(size_t day)
{
    m_dayRows.resize(m_days.size() + 1);
    // Example: if day d-1 has its header at row 4 and 3 entries, day d's header is at 4+1+3 = 8.
    // Rows before d are left as they are.
    int row = day == 0 ? 0 : m_dayRows[day - 1] + 1 + int(m_days[day - 1].entries.size());
    for (size_t d = day; d < m_days.size(); ++d) {
        m_dayRows[d] = row;
        row += 1 + int(m_days[d].entries.size());
    }
    m_dayRows[m_days.size()] = row;
}

size_t HistoryModel::dayPosition(const QDate &date) const
{
    // m_days is sorted by descending date, hence the ">" comparison; the result is the day's
    // index, or where that day would keep the order.
    const auto it = std::lower_bound(m_days.begin(), m_days.end(), date,
                                     [](const Day &d, const QDate &value) { return d.date > value; });
    return size_t(it - m_days.begin());
}

void HistoryModel::recordChanged(qsizetype index)
{
    const QList<SessionRecord> &records = m_store.allRecords();
    if (index < 0 || index >= records.size())
        return;
    // Records appended since the last rebuild get default slots whose day is invalid, so their old
    // placement reads as "not shown".
    if (size_t(index) >= m_placed.size())
        m_placed.resize(size_t(records.size()));
    const Placement old = m_placed[size_t(index)];
    const Placement now = placementOf(records[index]);

    // Same day and same start means the same position, so no row moves; the day's totals lose the
    // old focus length and gain the new one.
    if (old.day.isValid() && now.day.isValid() && old.day == now.day && old.startMs == now.startMs) {
        // Same place: only the row's texts and the day's totals can change.
        const size_t d = dayPosition(now.day);
        Day &day = m_days[d];
        count(day, old.focusMs, -1);
        count(day, now.focusMs, +1);
        m_placed[size_t(index)] = now;
        const auto it = positionIn(day.entries, now.startMs, index);
        const int row = m_dayRows[d] + 1 + int(it - day.entries.begin());
        // Both the record row and its header row (the totals) are told to repaint.
        emit dataChanged(this->index(row), this->index(row));
        emit dataChanged(this->index(m_dayRows[d]), this->index(m_dayRows[d]));
        return;
    }
    // Otherwise the record is taken out at the place its old values point to, then put in at its
    // new place. A newly deleted record is only removed; a newly shown one is only inserted.
    if (old.day.isValid())
        remove(index, old);
    m_placed[size_t(index)] = now;
    if (now.day.isValid())
        insert(index, now);
}

void HistoryModel::insert(qsizetype index, const Placement &at)
{
    size_t d = dayPosition(at.day);
    // No day has this date, so a header row and one record row are inserted together where the
    // day's header will stand.
    if (d == m_days.size() || m_days[d].date != at.day) {
        // When d equals m_days.size(), the day goes after every existing day, so its rows begin at
        // the current row count.
        const int row = d < m_days.size() ? m_dayRows[d] : m_dayRows.back();
        beginInsertRows(QModelIndex(), row, row + 1);
        Day day{at.day, {Entry{at.startMs, index}}, 0, 0};
        count(day, at.focusMs, +1);
        m_days.insert(m_days.begin() + qsizetype(d), std::move(day));
        recountRowsFrom(d);
        endInsertRows();
        return;
    }
    Day &day = m_days[d];
    const auto it = positionIn(day.entries, at.startMs, index);
    const int row = m_dayRows[d] + 1 + int(it - day.entries.begin());
    beginInsertRows(QModelIndex(), row, row);
    day.entries.insert(it, Entry{at.startMs, index});
    count(day, at.focusMs, +1);
    recountRowsFrom(d);
    endInsertRows();
    // Only a focus record changes the header's totals.
    if (at.focusMs >= 0)
        emit dataChanged(this->index(m_dayRows[d]), this->index(m_dayRows[d]));
}

void HistoryModel::remove(qsizetype index, const Placement &at)
{
    const size_t d = dayPosition(at.day);
    // When the day or the entry is not found, nothing is removed, and the view is told nothing.
    if (d == m_days.size() || m_days[d].date != at.day)
        return;
    Day &day = m_days[d];
    const auto it = positionIn(day.entries, at.startMs, index);
    if (it == day.entries.end() || it->index != index)
        return;
    // The day's last entry is going, so its header row and record row go together and the day is
    // dropped.
    if (day.entries.size() == 1) {
        const int row = m_dayRows[d];
        beginRemoveRows(QModelIndex(), row, row + 1);
        m_days.erase(m_days.begin() + qsizetype(d));
        recountRowsFrom(d);
        endRemoveRows();
        return;
    }
    const int row = m_dayRows[d] + 1 + int(it - day.entries.begin());
    beginRemoveRows(QModelIndex(), row, row);
    day.entries.erase(it);
    count(day, at.focusMs, -1);
    recountRowsFrom(d);
    endRemoveRows();
    if (at.focusMs >= 0)
        emit dataChanged(this->index(m_dayRows[d]), this->index(m_dayRows[d]));
}

// ---- Reading rows ----

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_dayRows.empty() ? 0 : m_dayRows.back();
}

std::pair<size_t, int> HistoryModel::locate(int row) const
{
    // The last day whose header row is not after the row.
    const auto it = std::upper_bound(m_dayRows.begin(), m_dayRows.end() - 1, row);
    const size_t d = size_t(it - m_dayRows.begin()) - 1;
    return {d, row - m_dayRows[d] - 1};
}

HistoryModel::RowKind HistoryModel::kind(int row) const
{
    // A row out of range is reported as a record row rather than refused.
    if (row < 0 || row >= rowCount())
        return RowKind::record;
    return locate(row).second < 0 ? RowKind::dayHeader : RowKind::record;
}

int HistoryModel::headerRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return m_dayRows[locate(row).first];
}

const SessionRecord *HistoryModel::recordAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const auto [d, k] = locate(row);
    if (k < 0)
        return nullptr;
    // The pointer points into the list that allRecords() returns.
    return &m_store.allRecords()[m_days[d].entries[size_t(k)].index];
}

std::optional<SessionRecord> HistoryModel::record(int row) const
{
    // The record is copied, so the caller holds nothing inside the store.
    if (const SessionRecord *r = recordAt(row))
        return *r;
    return std::nullopt;
}

int HistoryModel::rowOf(const QUuid &id) const
{
    const QList<SessionRecord> &records = m_store.allRecords();
    // This is a linear scan by id that skips records not shown; the first live match is the one
    // returned.
    for (qsizetype i = 0; i < records.size() && size_t(i) < m_placed.size(); ++i) {
        if (records[i].id != id || !m_placed[size_t(i)].day.isValid())
            continue;
        const Placement &p = m_placed[size_t(i)];
        const size_t d = dayPosition(p.day);
        const Day &day = m_days[d];
        const auto it = positionIn(day.entries, p.startMs, i);
        return m_dayRows[d] + 1 + int(it - day.entries.begin());
    }
    return -1;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const auto [d, k] = locate(index.row());
    const Day &day = m_days[d];
    // Kind and day are answered the same way for header rows and record rows.
    if (role == KindRole)
        return QVariant::fromValue(k < 0 ? RowKind::dayHeader : RowKind::record);
    if (role == DayRole)
        return day.date;
    if (k < 0)
        return dayHeaderData(day, role);
    return recordData(m_store.allRecords()[day.entries[size_t(k)].index], day, role);
}

QVariant HistoryModel::dayHeaderData(const Day &day, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case DateTextRole:
        return dateText(day.date);
    case TotalsTextRole:
        // The minutes are rounded once from the summed milliseconds, not summed from the rounded
        // length of each record.
        return L(QStringLiteral("{0}回 ・ {1}分"), day.focusCount, roundedMinutes(day.focusMs));
    case Qt::AccessibleTextRole:
        return spoken(
            {dateText(day.date), L(QStringLiteral("{0}回 ・ {1}分"), day.focusCount, roundedMinutes(day.focusMs))});
    case FocusCountRole:
        return day.focusCount;
    case FocusMinutesRole:
        return roundedMinutes(day.focusMs);
    default:
        return QVariant();
    }
}

QVariant HistoryModel::recordData(const SessionRecord &r, const Day &, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return r.title;
    case RecordIDRole:
        return r.id;
    case PhaseRole:
        return int(r.phase);
    case MarkRole:
        return mark(r.phase);
    case TimeRangeRole:
        return timeRange(r);
    case MinutesRole:
        return roundedMinutes(r.start.msecsTo(r.end));
    case MinutesTextRole:
        return L(QStringLiteral("{0}分"), roundedMinutes(r.start.msecsTo(r.end)));
    case CompletedRole:
        return r.completed;
    case HasCalendarEventRole:
        return r.calendarEventID.has_value();
    case Qt::AccessibleTextRole:
        // An empty part, such as the calendar tip for a record without an event, is dropped by
        // spoken().
        return spoken({recordTitleSaid(r.title), timeRange(r),
                       L(QStringLiteral("{0}分"), roundedMinutes(r.start.msecsTo(r.end))),
                       r.calendarEventID ? calendarIconTip() : QString()});
    default:
        return QVariant();
    }
}

QString HistoryModel::spoken(const QStringList &parts)
{
    QStringList shown;
    // Parts that are empty or only spaces are skipped, so no separator stands between two others.
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            shown << part;
    return shown.join(Lang::isJapanese() ? QStringLiteral("、") : QStringLiteral(", "));
}

QHash<int, QByteArray> HistoryModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({
        {KindRole, "kind"},
        {DayRole, "day"},
        {DateTextRole, "dateText"},
        {TotalsTextRole, "totalsText"},
        {FocusCountRole, "focusCount"},
        {FocusMinutesRole, "focusMinutes"},
        {RecordIDRole, "recordID"},
        {PhaseRole, "phase"},
        {MarkRole, "mark"},
        {TitleRole, "title"},
        {TimeRangeRole, "timeRange"},
        {MinutesRole, "minutes"},
        {MinutesTextRole, "minutesText"},
        {CompletedRole, "completed"},
        {HasCalendarEventRole, "hasCalendarEvent"},
    });
    return names;
}

// ---- Texts and rules ----

QString HistoryModel::dateText(const QDate &date) const
{
    return m_locale.toString(date, Lang::isJapanese() ? QStringLiteral("yyyy年M月d日") : QStringLiteral("MMM d, yyyy"));
}

QString HistoryModel::timeRange(const SessionRecord &r) const
{
    const QString format = Lang::isJapanese() ? QStringLiteral("H:mm") : QStringLiteral("h:mm AP");
    const QString range = m_locale.toString(r.start.toTimeZone(m_zone).time(), format) + QStringLiteral(" – ")
                          + m_locale.toString(r.end.toTimeZone(m_zone).time(), format);
    // A record that is not completed shows its range inside the let-go template.
    return r.completed ? range : L(QStringLiteral("{0}（手を離した）"), range);
}

QString HistoryModel::mark(Phase phase)
{
    switch (phase) {
    case Phase::focus:
        return QStringLiteral("\u25EF");
    case Phase::shortBreak:
        return QStringLiteral("\u00B7");
    case Phase::longBreak:
        return QStringLiteral("\u2025");
    }
    return QString();
}

qint64 HistoryModel::roundedMinutes(qint64 msecs)
{
    // In whole numbers, exact for every length.
    constexpr qint64 kMinute = 60000;
    // Division truncates toward zero, so the rest has the sign of msecs. Examples: 90000 gives 1
    // with rest 30000, so 2; -90000 gives -2; 89999 gives 1.
    qint64 minutes = msecs / kMinute;
    const qint64 rest = msecs % kMinute;
    if (rest >= kMinute / 2)
        ++minutes;
    else if (rest <= -kMinute / 2)
        --minutes;
    return minutes;
}

HistoryModel::CalendarElement HistoryModel::calendarElement(bool hasEvent, bool hovering, CalendarAccess access)
{
    // The event icon wins over hovering and over calendar access.
    if (hasEvent)
        return CalendarElement::icon;
    if (hovering && access == CalendarAccess::FullAccess)
        return CalendarElement::exportButton;
    return CalendarElement::none;
}

QString HistoryModel::emptyTitle()
{
    return L(QStringLiteral("まだ記録はありません"));
}

QString HistoryModel::emptyLine()
{
    return L(QStringLiteral("ひと区切り終えると、ここに積まれていきます。"));
}

QString HistoryModel::calendarIconTip()
{
    return L(QStringLiteral("カレンダーに記録済み"));
}

QString HistoryModel::calendarIconName()
{
    return L(QStringLiteral("カレンダーへ書き出す"));
}

QString HistoryModel::exportButtonText()
{
    return L(QStringLiteral("カレンダーへ"));
}

QString HistoryModel::removeActionText()
{
    return L(QStringLiteral("この記録を取り消す"));
}
