/*
 * Starts syncs of the app's data with a remote store and reports how they end. syncStore picks the
 * store: none when syncing is off or Google is not connected, the parts' factory when one is
 * given, otherwise a new DriveRun. syncNow refuses overlapping syncs through m_syncing, hands the
 * store to the sync service and finishes in syncEnded. syncEnded reloads tasks and calendar names
 * on success and holds back repeated failure notices. syncSoon debounces with a timer, syncIfStale
 * syncs quietly only when the last quiet sync is old enough, and tellIfDisconnected warns once
 * after a delay.
 */
#include "model/AppModel.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "model/CalendarNames.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"
#include "sync/DriveBundleStore.h"
#include "sync/DriveSyncStore.h"
#include "sync/GoogleAuth.h"
#include "sync/SyncService.h"

#include <QPointer>

namespace {

// The Drive file for one sync: a Drive store of its own over the model's
// Google connection, gone with the sync that holds it.
class DriveRun : public SyncStore
{
public:
    // Each DriveRun owns a new DriveSyncStore, and the bundle store works through it by reference.
    // m_drive must therefore be declared, and so built, before m_bundle.
    DriveRun(GoogleAuth *auth, const DriveSyncConfig &config)
        : m_drive(new DriveSyncStore(auth, config))
        , m_bundle(*m_drive)
    {
    }
    ~DriveRun() override
    {
        // The last answer of a sync may arrive from inside the Drive store's
        // own reply handling; it is deleted once that has unwound.
        m_drive->deleteLater();
    }

    // All three calls are passed on to the bundle store over the Drive store.
    void loadAll(std::function<void(SyncLoad)> done) override { m_bundle.loadAll(std::move(done)); }
    void save(const QByteArray &bytes, const QStringList &replaceable, std::function<void(bool)> done) override
    {
        m_bundle.save(bytes, replaceable, std::move(done));
    }
    std::optional<QString> lastError() const override { return m_bundle.lastError(); }

private:
    DriveSyncStore *m_drive;
    DriveBundleStore m_bundle;
};

} // namespace

// quiet only suppresses the notices; nullptr is returned either way when sync is off or not
// connected.
std::shared_ptr<SyncStore> AppModel::syncStore(bool quiet)
{
    if (m_parts.settings().syncPlace() == SyncPlace::none) {
        if (!quiet)
            showNotice(L(QStringLiteral("合わせない設定になっています。")));
        return nullptr;
    }
    if (!m_parts.googleAuth().isConnected()) {
        if (!quiet)
            showNotice(L(QStringLiteral("先に Google と繋いでください。")));
        return nullptr;
    }
    // When the parts provide a factory, it replaces the Drive store.
    if (const auto &factory = m_parts.parts().syncStore)
        return factory();
    return std::make_shared<DriveRun>(&m_parts.googleAuth(), m_parts.parts().drive);
}

void AppModel::syncSoon(double afterSeconds)
{
    if (m_parts.settings().syncPlace() == SyncPlace::none || !m_parts.googleAuth().isConnected()) {
        tellIfDisconnected();
        return;
    }
    // Restarting the timer drops the sync scheduled before: a burst of
    // changes gives one sync, afterSeconds after the last of them.
    m_pushSoon->start(qint64(afterSeconds * 1000.0));
}

void AppModel::syncNow(bool quiet, std::function<void(QString)> done)
{
    // A call made while a sync is running is answered at once through done and starts nothing.
    if (m_syncing) {
        if (done)
            done(L(QStringLiteral("いま合わせています。")));
        return;
    }
    m_syncing = true;
    // This is set here as well, so a sync started by the user also counts as recent for
    // syncIfStale.
    m_lastQuietSyncAt = Clock::current().now();
    const std::shared_ptr<SyncStore> store = syncStore(quiet);
    // m_syncing is cleared on this early return; left set, it would refuse every later sync.
    if (!store) {
        m_syncing = false;
        if (done)
            done(L(QStringLiteral("合わせ先が決まっていません。")));
        return;
    }
    // The reply may arrive after the model is gone; the QPointer then makes it do nothing.
    QPointer<AppModel> self(this);
    m_parts.sync().sync(store, [self, quiet, done = std::move(done)](bool ok) {
        if (self)
            self->syncEnded(ok, quiet, done);
    });
}

void AppModel::syncEnded(bool ok, bool quiet, const std::function<void(QString)> &done)
{
    const QDateTime now = Clock::current().now();
    if (ok) {
        m_parts.taskHub().reload();
        m_calendarNames->resolve();
        if (!quiet)
            showNotice(L(QStringLiteral("合わせました。")));
    } else if (m_parts.sync().stateKind() == SyncService::StateKind::failed) {
        // A failure is shown unless this sync is quiet and another failure was shown within
        // kFailureQuietSeconds. A sync started by the user always shows it.
        const bool toldLately = m_lastFailureToldAt && m_lastFailureToldAt->msecsTo(now) <= kFailureQuietSeconds * 1000;
        if (!(quiet && toldLately)) {
            m_lastFailureToldAt = now;
            showNotice(m_parts.sync().failure());
        }
    }
    const QString result = m_parts.sync().resultMessage();
    // m_syncing is cleared before done runs, so done may start another sync.
    m_syncing = false;
    if (done)
        done(result);
}

void AppModel::syncIfStale(double withinSeconds, std::function<void(bool)> done)
{
    const QDateTime now = Clock::current().now();
    // Stale means Drive sync is chosen and connected, and there has been no quiet sync yet or the
    // last one was at least withinSeconds ago. Example: with withinSeconds 300, a sync 299 s ago
    // is not stale.
    const bool stale = m_parts.settings().syncPlace() == SyncPlace::drive && m_parts.googleAuth().isConnected()
                       && (!m_lastQuietSyncAt || m_lastQuietSyncAt->msecsTo(now) >= qint64(withinSeconds * 1000.0));
    if (!stale) {
        if (done)
            done(false);
        return;
    }
    m_lastQuietSyncAt = now;
    // done gets true because a sync was started, not because it succeeded.
    syncNow(true, [done = std::move(done)](const QString &) {
        if (done)
            done(true);
    });
}

void AppModel::tellIfDisconnected()
{
    // Warns only when Drive sync is chosen, the account has synced before and is no longer
    // connected, and only while m_toldDisconnected is still unset.
    if (m_parts.settings().syncPlace() != SyncPlace::drive || m_parts.googleAuth().isConnected() || m_toldDisconnected
        || !m_parts.settings().lastSyncedAt())
        return;
    m_toldDisconnected = true;
    ClockTimer::singleShot(kDisconnectedNoticeMs, this, [this] {
        showNotice(
            L(QStringLiteral("Google との繋がりが切れています。設定の「端末をまたぐ」から繋ぎ直してください。")));
    });
}
