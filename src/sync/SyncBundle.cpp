/*
 * Turns a SyncBundle into JSON and back, keeping list elements that fail to read in the unread
 * lists and writing them after the good elements of their list. Writing goes through encode, which
 * refuses non-finite numbers and then streams the members in sorted key order through JsonWriter.
 * Reading goes through decode, which first tries a quick path: split parses everything except the
 * three long lists as a small object, and each list is then decoded from its own byte range. On
 * any doubt, decode falls back to a full parse and fromJson, which throws the real DecodeError.
 * topLevel and declaredVersion let a caller check the version before any list is decoded.
 */
#include "sync/SyncBundle.h"

#include "core/DecodedList.h"
#include "core/JsonWriter.h"
#include "core/KivJSON.h"
#include "core/L.h"

#include <QSysInfo>
#include <cmath>

namespace {
// These names are shared by toJson, fromJson, split and declaredVersion, but encode spells the
// same names as literals, so renaming a member means changing both places.
const QString kVersion = QStringLiteral("version");
const QString kDevice = QStringLiteral("device");
const QString kSavedAt = QStringLiteral("savedAt");
const QString kRecords = QStringLiteral("records");
const QString kTasks = QStringLiteral("tasks");
const QString kDays = QStringLiteral("days");
const QString kSettings = QStringLiteral("settings");
} // namespace

namespace {
// The encoded list, its unread elements after the others.
template<typename T>
QJsonArray listWith(const QList<T> &items, const QList<UnreadRecord> &unread)
{
    // Order changes on a round trip: [good1, bad, good2] reads into items [good1, good2] and
    // unread [bad], and is written back as [good1, good2, bad].
    QJsonArray out = KivJSON::encodeList(items);
    for (const UnreadRecord &u : unread)
        out.append(u.json());
    return out;
}
} // namespace

QJsonObject SyncBundle::toJson() const
{
    // The days list is always written, even when empty; settings are left out when absent, and
    // fromJson reads that back as no settings.
    QJsonObject o{
        {kVersion, version},
        {kDevice, device},
        {kSavedAt, KivJSON::dateString(savedAt)},
        {kRecords, listWith(records, unreadRecords)},
        {kTasks, listWith(tasks, unreadTasks)},
        {kDays, listWith(days, unreadDays)},
    };
    if (settings)
        o.insert(kSettings, settings->toJson());
    return o;
}

SyncBundle SyncBundle::fromJson(const QJsonObject &json)
{
    using namespace KivJSON;
    SyncBundle b;
    // Only the version has a default. Device, savedAt, records and tasks are required, so KivJSON
    // throws when one of them is missing or has the wrong type.
    b.version = optInt(json, kVersion).value_or(currentVersion);
    b.device = requireString(json, kDevice);
    b.savedAt = requireDate(json, kSavedAt);
    auto records = decodeListKeeping<SessionRecord>(requireArray(json, kRecords), &SessionRecord::fromJson);
    b.records = std::move(records.items);
    b.unreadRecords = std::move(records.unread);
    auto tasks = decodeListKeeping<LocalTask>(requireArray(json, kTasks), &LocalTask::fromJson);
    b.tasks = std::move(tasks.items);
    b.unreadTasks = std::move(tasks.unread);
    // When days is missing, days and unreadDays stay empty.
    if (auto list = optArray(json, kDays)) {
        auto days = decodeListKeeping<DayNote>(*list, &DayNote::fromJson);
        b.days = std::move(days.items);
        b.unreadDays = std::move(days.unread);
    }
    if (auto settings = optObject(json, kSettings))
        b.settings = SharedSettings::fromJson(*settings);
    return b;
}

std::optional<QByteArray> SyncBundle::encode(QString *error) const
{
    // JSON has no form for an infinite or undefined number; writing one as
    // null would quietly turn it into "absent" on every other device.
    auto refuse = [error](const QString &what) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("JSON で書けない数があります（%1）").arg(what);
        return std::nullopt;
    };
    // An absent order passes; only a present order that is infinite or NaN is refused.
    for (const LocalTask &task : tasks)
        if (task.order && !std::isfinite(*task.order))
            return refuse(QStringLiteral("order"));
    if (settings && !std::isfinite(settings->ambienceVolume))
        return refuse(QStringLiteral("ambienceVolume"));
    // Written member by member in sorted key order, the records straight from
    // their fields: the same text as KivJSON::encode(toJson()), much faster
    // for a long history.
    QByteArray out;
    JsonWriter w(out);
    auto list = [&w](const auto &items, const QList<UnreadRecord> &unread) {
        KivJSON::writeItems(w, items, 1, unread);
    };
    // Adding a member means placing its key at its alphabetical position among days, device,
    // records, savedAt, settings, tasks and version.
    w.beginObject();
    w.key("days", 1);
    list(days, unreadDays);
    w.key("device", 1);
    w.string(device);
    w.key("records", 1);
    list(records, unreadRecords);
    w.key("savedAt", 1);
    w.string(KivJSON::dateString(savedAt));
    if (settings) {
        w.key("settings", 1);
        w.object(settings->toJson(), 1);
    }
    w.key("tasks", 1);
    list(tasks, unreadTasks);
    w.key("version", 1);
    w.integer(version);
    w.endObject(0);
    out.append('\n');
    return out;
}

namespace {
// Only these three members are lifted out by split; every other member is reparsed inside the
// small object.
bool isList(const QString &key)
{
    return key == kRecords || key == kTasks || key == kDays;
}

// The document split at its top level: the members other than the three long
// lists, parsed, with each list that is there left as an empty array, and the
// byte ranges of the lists. Nothing when the quick scan cannot split it.
struct Split
{
    QJsonObject top;
    QList<KivJSON::Member> lists;
};

std::optional<Split> split(const QByteArray &bytes)
{
    const auto members = KivJSON::objectMembers(bytes);
    if (!members)
        return std::nullopt;
    Split out;
    // rest is rebuilt from the raw bytes of the kept members, in their original order. The comma
    // is skipped before the first member, because rest then holds only the opening brace.
    QByteArray rest("{");
    for (const KivJSON::Member &m : *members) {
        // A list key whose value does not start with '[' (null, for example) stays in rest, so
        // fromJson judges it exactly as a full parse would.
        if (isList(m.key) && bytes.at(m.from) == '[') {
            out.lists.append(m);
            continue;
        }
        if (rest.size() > 1)
            rest.append(',');
        rest.append('"').append(m.key.toUtf8()).append("\":").append(bytes.constData() + m.from, m.to - m.from);
    }
    rest.append('}');
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(rest, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    out.top = doc.object();
    // Each lifted list is put back as an empty array, so fromJson's requireArray for records and
    // tasks succeeds. decodeQuickly then fills the real lists from their byte ranges.
    for (const KivJSON::Member &m : out.lists)
        out.top.insert(m.key, QJsonArray());
    return out;
}

// The bundle read list by list, the long lists on a few threads; nothing on
// any doubt, so that the plain reading below gives the failure.
std::optional<SyncBundle> decodeQuickly(const QByteArray &bytes)
{
    const auto parts = split(bytes);
    // With no list to lift, the quick path saves nothing, so the plain path reads the document.
    if (!parts || parts->lists.isEmpty())
        return std::nullopt;
    try {
        // fromJson reads the scalars and settings and sees empty arrays for the lifted lists,
        // which the loop below then replaces. A list that was not lifted has already been read by
        // fromJson itself.
        SyncBundle b = SyncBundle::fromJson(parts->top);
        for (const KivJSON::Member &m : parts->lists) {
            // fromRawData wraps the bytes without copying them, which holds because bytes outlives
            // this call.
            const QByteArray list = QByteArray::fromRawData(bytes.constData() + m.from, m.to - m.from);
            if (m.key == kRecords) {
                auto read = KivJSON::decodeArrayKeeping<SessionRecord>(list, &SessionRecord::fromJson);
                b.records = std::move(read.items);
                b.unreadRecords = std::move(read.unread);
            } else if (m.key == kTasks) {
                auto read = KivJSON::decodeArrayKeeping<LocalTask>(list, &LocalTask::fromJson);
                b.tasks = std::move(read.items);
                b.unreadTasks = std::move(read.unread);
            } else {
                auto read = KivJSON::decodeArrayKeeping<DayNote>(list, &DayNote::fromJson);
                b.days = std::move(read.items);
                b.unreadDays = std::move(read.unread);
            }
        }
        return b;
    } catch (const KivJSON::DecodeError &) {
        return std::nullopt;
    }
}
} // namespace

std::optional<QJsonObject> SyncBundle::topLevel(const QByteArray &bytes)
{
    if (auto parts = split(bytes))
        return parts->top;
    // When the quick scan fails, the full parse returns the object as it stands, lists included; a
    // DecodeError becomes nothing.
    try {
        const QJsonDocument doc = KivJSON::parse(bytes);
        if (doc.isObject())
            return doc.object();
    } catch (const KivJSON::DecodeError &) {
    }
    return std::nullopt;
}

SyncBundle SyncBundle::decode(const QByteArray &bytes)
{
    if (auto quick = decodeQuickly(bytes))
        return *quick;
    const QJsonDocument doc = KivJSON::parse(bytes);
    // A top level that is an array or a scalar throws here, before fromJson is reached.
    if (!doc.isObject())
        throw KivJSON::DecodeError{QStringLiteral("控えの形がオブジェクトではありません")};
    return fromJson(doc.object());
}

std::optional<double> SyncBundle::declaredVersion(const QJsonObject &json)
{
    const QJsonValue v = json.value(kVersion);
    // Absent or null counts as currentVersion, matching fromJson's default; a string or any other
    // non-number gives nothing.
    if (v.isUndefined() || v.isNull())
        return double(currentVersion);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

bool SyncBundle::isNewerFormat(const QJsonObject &json)
{
    const std::optional<double> version = declaredVersion(json);
    // A non-numeric version gives false, so the caller goes on and decode throws instead. Version
    // 1.5 is not newer; 2 and 2.0 are.
    return version && *version >= 2;
}

QString SyncBundle::newerFormatRefusal()
{
    return L("向こうの控えが新しい形式です。アプリを更新してください。");
}

QString SyncBundle::deviceName()
{
    // Because the name is trimmed, a host name of only blanks also falls back to the default
    // label.
    const QString name = QSysInfo::machineHostName().trimmed();
    return name.isEmpty() ? QStringLiteral("この端末") : name;
}
