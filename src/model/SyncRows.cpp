/*
 * Builds the values the "across devices" rows show, in one pass over the Google sign-in state, the
 * sync service and the settings. of() reads each source once and leaves each note empty where it
 * does not apply. stateNoteFor() turns the service's state and the stored last-sync time into the
 * line under the sync button.
 */
#include "model/SyncRows.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "sync/GoogleAuth.h"

#include <QLocale>

SyncRows SyncRows::of(const GoogleAuth &auth, const SyncService &sync, const AppSettings &settings)
{
    const std::optional<QString> client = auth.clientID();
    // A client ID that is present but empty counts as missing. In both cases the connect button
    // stays off and the client-file note is asked for.
    const bool hasClient = client && !client->isEmpty();

    SyncRows rows;
    rows.showsGoogle = settings.syncPlace() == SyncPlace::drive;
    rows.connected = auth.isConnected();
    rows.connectLabel = auth.isConnecting() ? L("ブラウザで許可を待っています…") : L("Google と繋ぐ");
    // While the browser consent is pending, a second press is blocked even when a client is
    // loaded.
    rows.canConnect = !auth.isConnecting() && hasClient;
    rows.needsClientFile = !hasClient;
    // The not-yet note is filled only when Google Drive is the chosen place and no account is
    // connected; otherwise it stays empty.
    if (rows.showsGoogle && !rows.connected)
        rows.notYetNote = L("Google のアカウントと繋ぐまでは、何も合わせません。");
    if (!hasClient) {
        rows.cannotConnectNote = L("繋ぐには、先に Google の設定ファイルを読み込みます。");
        rows.clientFileNote =
            L("Google Cloud コンソールで種類を「デスクトップ アプリ」にした OAuth "
              "クライアントを作り、そのファイル（client_secret_….json）をダウンロードして読み込みます。");
    }
    rows.error = auth.lastError();
    rows.canSync = !sync.isWorking();
    rows.stateNote = stateNoteFor(sync.state(), settings.lastSyncedAt());
    return rows;
}

QString SyncRows::stateNoteFor(const SyncService::State &state, const std::optional<QDateTime> &lastSyncedAt)
{
    if (state.kind == SyncService::StateKind::working)
        return L("合わせています…");
    // A done state with a valid time of its own wins over the stored time. Any other kind, or a
    // done state whose time is invalid, falls back to lastSyncedAt.
    const std::optional<QDateTime> at = state.kind == SyncService::StateKind::done && state.at.isValid()
                                            ? std::optional<QDateTime>(state.at)
                                            : lastSyncedAt;
    // Neither source gives a valid time, for example when nothing has been stored yet.
    if (!at || !at->isValid())
        return L("まだ一度も合わせていません。");
    const QDateTime local = at->toLocalTime();
    // The format follows the interface language, not the system locale. A Japanese interface gets
    // month and day with 24-hour time; any other gets the US English pattern, for example "Mar 5,
    // 9:07 PM".
    const QString when =
        Lang::isJapanese()
            ? QLocale(QLocale::Japanese, QLocale::Japan).toString(local, QStringLiteral("M月d日 H:mm"))
            : QLocale(QLocale::English, QLocale::UnitedStates).toString(local, QStringLiteral("MMM d, h:mm AP"));
    return L("最後に合わせたのは {0}", when);
}
