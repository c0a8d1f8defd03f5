/*
 * Reads the downloaded copies one by one into a running merge that starts from the local snapshot,
 * and merges bundles list by list. read records a copy's id only when it decoded, so the caller
 * can name just those copies as replaceable. takeIn and sameData both rely on list sharing: takeIn
 * hands back local lists it did not change, and sameData tells cheaply whether a snapshot changed.
 */
#include "sync/SyncWork.h"

#include "core/KivJSON.h"
#include "stores/DayMath.h"
#include "sync/SyncMerge.h"

#include <QSet>
#include <algorithm>

namespace SyncWork {

Reading read(const SyncBundle &local, const QList<SyncCopy> &copies, const QString &me)
{
    Reading out;
    out.running = local;
    QSet<QString> peers;
    for (const SyncCopy &copy : copies) {
        const std::optional<QJsonObject> top = SyncBundle::topLevel(copy.bytes);
        // A copy whose top level does not parse is skipped and not named, so it stays in the
        // store.
        if (!top)
            continue;
        // A newer format is refused before anything of it is decoded: its
        // elements may mean something this version cannot know.
        if (SyncBundle::isNewerFormat(*top)) {
            out.newerFormat = true;
            // Returning here leaves peers, readCopies and merged partly filled or empty; the
            // caller checks newerFormat before using any of them.
            return out;
        }
        SyncBundle bundle;
        try {
            bundle = SyncBundle::decode(copy.bytes);
        } catch (const KivJSON::DecodeError &) {
            // A copy that fails to decode is skipped the same way, unnamed.
            continue;
        }
        out.readCopies.append(copy.id);
        // This device's own earlier copy is merged too, but it is not counted as a peer.
        if (bundle.device != me)
            peers.insert(bundle.device);
        out.remoteSettings = SharedSettings::pick(out.remoteSettings, bundle.settings);
        out.running = merge(out.running, bundle);
    }
    out.peers = QStringList(peers.begin(), peers.end());
    // A QSet has no fixed order, so the names are sorted to give a stable list.
    std::sort(out.peers.begin(), out.peers.end(), DayMath::textLess);
    out.merged = takeIn(local, out.running);
    return out;
}

SyncBundle merge(const SyncBundle &a, const SyncBundle &b)
{
    SyncBundle out;
    out.records = SyncMerge::mergeRecords(a.records, b.records);
    out.tasks = SyncMerge::mergeTasks(a.tasks, b.tasks);
    out.days = SyncMerge::mergeDays(a.days, b.days);
    out.settings = SharedSettings::pick(a.settings, b.settings);
    // What did not read on either side is carried on as it stood.
    out.unreadRecords = UnreadRecord::joined(a.unreadRecords, b.unreadRecords);
    out.unreadTasks = UnreadRecord::joined(a.unreadTasks, b.unreadTasks);
    out.unreadDays = UnreadRecord::joined(a.unreadDays, b.unreadDays);
    return out;
}

SyncBundle takeIn(const SyncBundle &local, const SyncBundle &running)
{
    SyncBundle out = merge(local, running);
    // merge builds new lists even when nothing came in; taking local's own list back makes the
    // result share local's data instead of holding an equal second copy.
    if (out.records == local.records)
        out.records = local.records;
    if (out.tasks == local.tasks)
        out.tasks = local.tasks;
    if (out.days == local.days)
        out.days = local.days;
    return out;
}

bool sameData(const SyncBundle &a, const SyncBundle &b)
{
    return a.records.isSharedWith(b.records) && a.tasks.isSharedWith(b.tasks) && a.days.isSharedWith(b.days)
           && a.settings == b.settings && a.unreadRecords == b.unreadRecords && a.unreadTasks == b.unreadTasks
           && a.unreadDays == b.unreadDays;
}

} // namespace SyncWork
