/*
 * Keeps the sync file in the Google Drive application-data space. It lists every copy by name,
 * downloads each one, and saves by overwriting the oldest copy that was read and then deleting the
 * other read copies, or by creating a new copy when none was read. Every request passes through
 * send(). send() attaches the current bearer token, refreshes the token once on a 401, waits and
 * retries on rate limits and server errors, repeats once on a passing network failure, and reports
 * failures to SyncReport. loadAll fills m_read with the ids it downloaded, and save only touches
 * those ids, so a load must come before a save. QPointer guards let pending callbacks stop quietly
 * once the store is gone.
 */
#include "sync/DriveSyncStore.h"

#include "core/L.h"
#include "platform/time/Clock.h"
#include "sync/GoogleAuth.h"
#include "sync/SyncReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUuid>

// Every copy is found by this name, and new copies are created with it.
const QString DriveSyncStore::kFileName = QStringLiteral("quillmere-sync.json");

namespace {
// Labels naming each kind of request; report and recordReply put them before the status and body.
const QString kList = QStringLiteral("棚を見る");
const QString kDownload = QStringLiteral("控えを読む");
const QString kUpdate = QStringLiteral("書き換え");
const QString kCreate = QStringLiteral("作成");
const QString kRemove = QStringLiteral("片付け");

// Pages of the file list read at most; a list that goes on past them is a
// server fault, not a reason to loop.
constexpr int kMaxListPages = 100;

// The body as UTF-8 text; empty when it is not valid UTF-8.
QString bodyText(const QByteArray &body)
{
    // A single invalid sequence empties the whole text, so reports never carry half-decoded bytes.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    return decoder.hasError() ? QString() : text;
}

QString encoded(const QString &s)
{
    // Each query value is percent-encoded, so quotes, spaces and '=' in the Drive search
    // expression reach the server intact. The result is ASCII, so fromLatin1 is exact.
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}
} // namespace

DriveSyncStore::DriveSyncStore(GoogleAuth *auth, Config config, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_config(std::move(config))
{
}

QString DriveSyncStore::lastError() const
{
    return SyncReport::lastError();
}

QString DriveSyncStore::noKeyMessage()
{
    return L("Google に繋がっていません。設定の「端末をまたぐ」から繋ぎ直してください。");
}

bool DriveSyncStore::isUsableFileID(const QString &id)
{
    // Only letters, digits, '_' and '-' are accepted, and at least one is required. An empty id or
    // one holding '/' or '?' is rejected, so it cannot alter the request path.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(id).hasMatch();
}

bool DriveSyncStore::worthWaitingFor(const HttpResult &result)
{
    // A 403 counts only when its JSON body names a rate-limit reason, as in
    // {"error":{"errors":[{"reason":"userRateLimitExceeded"}]}}. A body that is not JSON gives an
    // empty array and so false.
    if (result.status == 429 || (result.status >= 500 && result.status <= 599))
        return true;
    if (result.status != 403)
        return false;
    // Drive answers a quota that ran out with 403 and names the reason;
    // any other 403 (no permission, ...) will not pass by waiting.
    const QJsonArray errors = QJsonDocument::fromJson(result.body)
                                  .object()
                                  .value(QStringLiteral("error"))
                                  .toObject()
                                  .value(QStringLiteral("errors"))
                                  .toArray();
    for (const auto &error : errors) {
        const QString reason = error.toObject().value(QStringLiteral("reason")).toString();
        if (reason == QStringLiteral("rateLimitExceeded") || reason == QStringLiteral("userRateLimitExceeded"))
            return true;
    }
    return false;
}

std::optional<qint64> DriveSyncStore::retryWait(const HttpResult &result, int retriesSoFar) const
{
    // Nothing is returned when the reply does not warrant waiting or the retries are used up, so
    // send() passes the reply on as it is.
    if (!worthWaitingFor(result) || retriesSoFar >= m_config.maxRetries)
        return std::nullopt;
    qint64 wait = m_config.backoffMs;
    // Doubling stops once the cap is reached, so a large retry count cannot overflow. With
    // backoffMs 1000 and maxBackoffMs 8000, retry 3 waits 8000 ms, and so does retry 10.
    for (int i = 0; i < retriesSoFar && wait < m_config.maxBackoffMs; ++i)
        wait *= 2;
    wait = qMin(wait, m_config.maxBackoffMs);
    if (m_config.jitterMs > 0) {
        // A jitter function given in the config supplies the extra time. Otherwise the random
        // generator gives 0 to jitterMs−1. qBound keeps a supplied value within 0..jitterMs.
        const qint64 extra = m_config.jitter ? m_config.jitter(m_config.jitterMs)
                                             : QRandomGenerator::global()->bounded(m_config.jitterMs);
        wait += qBound(qint64(0), extra, m_config.jitterMs);
    }
    // Retry-After is either whole seconds or an HTTP date.
    const QByteArray after = result.header("Retry-After").trimmed();
    if (!after.isEmpty()) {
        bool isNumber = false;
        const qint64 seconds = after.toLongLong(&isNumber);
        qint64 asked = -1;
        if (isNumber && seconds >= 0) {
            // Seconds beyond the longest allowed wait become longest+1 instead of being
            // multiplied. This avoids overflow and makes the check below give up. With
            // longestRetryAfterMs 60000, "120" gives up, while "5" asks for at least 5000 ms.
            asked = seconds > m_config.longestRetryAfterMs / 1000 ? m_config.longestRetryAfterMs + 1 : seconds * 1000;
        } else if (!isNumber) {
            // HTTP dates are in GMT: "Wed, 21 Oct 2015 07:28:00 GMT".
            const QDateTime read =
                QLocale::c().toDateTime(QString::fromLatin1(after), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
            // The parsed time is rebuilt in UTC with the same date and time fields, because the
            // header's time is GMT. A date already past asks for 0 ms.
            const QDateTime when(read.date(), read.time(), QTimeZone::utc());
            if (read.isValid() && when.isValid())
                asked = qMax(qint64(0), Clock::current().now().msecsTo(when));
        }
        // A negative or unparseable header leaves asked at −1 and changes nothing. Only a request
        // beyond the longest wait gives up.
        if (asked > m_config.longestRetryAfterMs)
            return std::nullopt;
        wait = qMax(wait, asked);
    }
    return wait;
}

void DriveSyncStore::report(Failures failures, const QString &message, const QString &detail)
{
    // Record failures become the user-visible last error; LogOnly failures are only logged.
    if (failures == Failures::Record)
        SyncReport::record(message, detail);
    else
        SyncReport::log(message, detail);
}

bool DriveSyncStore::worthRetrying(NetFailure failure)
{
    // Only failures that may pass by themselves are repeated. Cancelled and every other failure go
    // straight to reporting.
    switch (failure) {
    case NetFailure::NetworkConnectionLost:
    case NetFailure::TimedOut:
    case NetFailure::CannotConnectToHost:
    case NetFailure::DnsLookupFailed:
    case NetFailure::CannotFindHost:
    case NetFailure::SecureConnectionFailed:
    case NetFailure::NotConnectedToInternet:
        return true;
    default:
        return false;
    }
}

HttpRequest DriveSyncStore::request(const QByteArray &method, const QString &path, const QString &query) const
{
    HttpRequest r;
    r.method = method;
    // The request path is appended to the host's own path, so a host with a path prefix still
    // works.
    r.url = m_config.host;
    r.url.setPath(m_config.host.path() + path);
    if (!query.isEmpty())
        r.url.setQuery(query);
    r.timeoutMs = m_config.timeoutMs;
    return r;
}

void DriveSyncStore::send(HttpRequest req, const QString &what, Failures failures, Sent done)
{
    // Starts from a default-constructed Attempt, from which the backoff count and the repeated and
    // reauthorized flags carry through every later try.
    send(std::move(req), what, failures, std::move(done), Attempt());
}

void DriveSyncStore::send(HttpRequest req, const QString &what, Failures failures, Sent done, Attempt attempt)
{
    // Every try carries the token of the moment: a refresh along the way
    // serves the rest of the operation too.
    req.headers.removeIf([](const auto &h) { return h.first == "Authorization"; });
    req.headers.prepend(qMakePair(QByteArray("Authorization"), "Bearer " + m_token.toUtf8()));
    // The order matters. A first 401 leads to reauthorize. Any other reply may lead to a wait and
    // a resend, and otherwise goes to done. A second 401 is not worth waiting for, so done
    // receives it.
    Http::send(req, this, [this, req, what, failures, done = std::move(done), attempt](const HttpResult &result) {
        if (result.replied) {
            if (result.status == 401 && !attempt.reauthorized) {
                reauthorize(req, what, failures, result, done, attempt);
                return;
            }
            // Each wait adds one to the backoff count, which retryWait compares with maxRetries.
            if (const std::optional<qint64> wait = retryWait(result, attempt.backoffs)) {
                Attempt next = attempt;
                ++next.backoffs;
                sendAgain(req, what, failures, done, next, *wait);
                return;
            }
            done(result);
            return;
        }
        // The repeated flag survives backoffs and refreshes, so an operation repeats for a network
        // failure at most once.
        if (!attempt.repeated && worthRetrying(result.failure)) {
            Attempt next = attempt;
            next.repeated = true;
            sendAgain(req, what, failures, done, next, m_config.retryWaitMs);
            return;
        }
        // A cancelled request ends with done(nullopt) but is not reported.
        if (result.failure != NetFailure::Cancelled)
            report(failures, SyncReport::explain(result.failure),
                   what + QChar(0xFF1A) + SyncReport::detail(result.failure, result.description));
        done(std::nullopt);
    });
}

void DriveSyncStore::sendAgain(const HttpRequest &req, const QString &what, Failures failures, const Sent &done,
                               const Attempt &attempt, qint64 waitMs)
{
    // The resend is dropped if the store is destroyed during the wait; done is then never called.
    QPointer<DriveSyncStore> self(this);
    Clock::current().schedule(waitMs, [self, req, what, failures, done, attempt] {
        if (self)
            self->send(req, what, failures, done, attempt);
    });
}

void DriveSyncStore::reauthorize(const HttpRequest &req, const QString &what, Failures failures,
                                 const HttpResult &refused, const Sent &done, const Attempt &attempt)
{
    // Drive refused a token that has not yet expired by its own account:
    // drop it, refresh once, and send the request once more.
    m_auth->forgetAccessToken(m_token);
    QPointer<DriveSyncStore> self(this);
    m_auth->token([self, req, what, failures, refused, done, attempt](std::optional<QString> token) {
        if (!self)
            return;
        if (token) {
            self->m_token = *token;
            Attempt next = attempt;
            // With reauthorized set, a second 401 goes to done instead of refreshing again.
            next.reauthorized = true;
            self->send(req, what, failures, done, next);
            return;
        }
        if (!self->m_auth->isConnected()) {
            // Google refused the refresh token: the 401 stands, and its text
            // asks the user to connect again.
            done(refused);
            return;
        }
        // The refresh itself failed on its way (no network, a passing error):
        // the connection stands and the next sync tries again.
        report(failures, L("合鍵を受け取れませんでした。"),
               what + QStringLiteral(" 401: ") + bodyText(refused.body) + QStringLiteral(" / token refresh failed: ")
                   + self->m_auth->lastError());
        done(std::nullopt);
    });
}

void DriveSyncStore::recordReply(const QString &what, const HttpResult &result)
{
    // The body goes into the record next to the status, or empty text when the body is not UTF-8.
    const QString body = bodyText(result.body);
    SyncReport::record(SyncReport::explain(result.status, body),
                       what + QLatin1Char(' ') + QString::number(result.status) + QStringLiteral(": ") + body);
}

void DriveSyncStore::fileIDs(IDsDone done)
{
    // Listing starts with no page token, no ids and no pages read.
    listPage(QString(), {}, 0, std::move(done));
}

void DriveSyncStore::listPage(const QString &pageToken, QStringList ids, int pages, IDsDone done)
{
    // The search is limited to the application-data space, the sync file's name and copies not in
    // the trash. Results are ordered by creation time, so ids come oldest first and save
    // overwrites the oldest read copy.
    QString query = QStringLiteral("spaces=") + encoded(QStringLiteral("appDataFolder")) + QStringLiteral("&q=")
                    + encoded(QStringLiteral("name = '") + kFileName + QStringLiteral("' and trashed = false"))
                    + QStringLiteral("&fields=")
                    + encoded(QStringLiteral("nextPageToken,incompleteSearch,files(id,createdTime)"))
                    + QStringLiteral("&orderBy=createdTime&pageSize=") + QString::number(m_config.pageSize);
    if (!pageToken.isEmpty())
        query += QStringLiteral("&pageToken=") + encoded(pageToken);
    send(request("GET", QStringLiteral("/drive/v3/files"), query), kList, Failures::Record,
         [this, pageToken, ids, pages, done = std::move(done)](std::optional<HttpResult> result) mutable {
             if (!result) {
                 done(std::nullopt);
                 return;
             }
             const QJsonDocument doc = QJsonDocument::fromJson(result->body);
             const QJsonObject top = doc.object();
             const QJsonValue files = top.value(QStringLiteral("files"));
             // Any element that is not an object fails the whole list. An id that is not a string
             // or not usable is skipped, as is one already seen on an earlier page.
             bool shaped = result->status == 200 && doc.isObject() && !top.isEmpty() && files.isArray();
             if (shaped) {
                 for (const auto &file : files.toArray()) {
                     if (!file.isObject()) {
                         shaped = false;
                         break;
                     }
                     const QJsonValue id = file.toObject().value(QStringLiteral("id"));
                     // An id that cannot safely go into a URL is never used.
                     if (id.isString() && isUsableFileID(id.toString()) && !ids.contains(id.toString()))
                         ids.append(id.toString());
                 }
             }
             // Drive may stop a search before it has looked everywhere; a list
             // that may miss copies must not lead to a merge or a new copy.
             const bool incomplete = top.value(QStringLiteral("incompleteSearch")).toBool();
             const QString next = top.value(QStringLiteral("nextPageToken")).toString();
             // A token equal to the current one, or a 100th page that still points further, counts
             // as endless. Since pages starts at 0, page index 99 with a next token gives 99 + 1 ≥
             // 100 and fails.
             const bool endless = !next.isEmpty() && (next == pageToken || pages + 1 >= kMaxListPages);
             if (!shaped || incomplete || endless) {
                 recordReply(kList, *result);
                 done(std::nullopt);
                 return;
             }
             // A page may come back short, even empty, before the end: only a
             // missing page token ends the list.
             if (!next.isEmpty()) {
                 listPage(next, ids, pages + 1, done);
                 return;
             }
             // An empty list is a success; save then creates the first copy.
             done(ids);
         });
}

void DriveSyncStore::loadAll(LoadDone done)
{
    // Cleared before anything else, so only ids downloaded by this load count as read.
    m_read.clear();
    m_readInOrder.clear();
    QPointer<DriveSyncStore> self(this);
    m_auth->token([self, done = std::move(done)](std::optional<QString> token) {
        if (!self)
            return;
        if (!token) {
            SyncReport::setLastError(noKeyMessage());
            done({}, false);
            return;
        }
        self->m_token = *token;
        // The token is kept in m_token, and every request of this load uses it unless a refresh
        // replaces it.
        self->fileIDs([self, done](std::optional<QStringList> ids) {
            if (!ids) {
                done({}, false);
                return;
            }
            self->download(*ids, {}, true, done);
        });
    });
}

void DriveSyncStore::download(QStringList ids, QList<QByteArray> kept, bool ok, LoadDone done)
{
    if (ids.isEmpty()) {
        done(kept, ok);
        return;
    }
    // Copies are fetched one at a time in listing order, so kept follows m_readInOrder. A failed
    // download marks the load as failed but the rest are still read. The failed id stays out of
    // m_read, so save will never overwrite or delete it.
    const QString id = ids.takeFirst();
    send(request("GET", QStringLiteral("/drive/v3/files/") + id, QStringLiteral("alt=media")), kDownload,
         Failures::Record, [this, id, ids, kept, ok, done = std::move(done)](std::optional<HttpResult> result) mutable {
             if (result && result->status == 200) {
                 kept.append(result->body);
                 m_read.insert(id);
                 m_readInOrder.append(id);
             } else {
                 // A copy that cannot be read fails the load: a save after it
                 // could otherwise drop that copy's data.
                 if (result)
                     recordReply(kDownload, *result);
                 ok = false;
             }
             download(ids, kept, ok, done);
         });
}

void DriveSyncStore::limitReplaceable(const QStringList &ids)
{
    // This can only remove ids; m_readInOrder is left as it was.
    m_read.intersect(QSet<QString>(ids.begin(), ids.end()));
}

// The list is fetched again. Only ids present now that were also read, and are still replaceable,
// may be touched, taken in listing order. If copies exist but none of them was read, for example
// because one appeared after the load, a new copy is created and the others are left for the next
// merge.
void DriveSyncStore::save(const QByteArray &bytes, SaveDone done)
{
    QPointer<DriveSyncStore> self(this);
    m_auth->token([self, bytes, done = std::move(done)](std::optional<QString> token) {
        if (!self)
            return;
        if (!token) {
            SyncReport::setLastError(noKeyMessage());
            done(false);
            return;
        }
        self->m_token = *token;
        self->fileIDs([self, bytes, done](std::optional<QStringList> ids) {
            if (!ids) {
                done(false);
                return;
            }
            QStringList read;
            for (const QString &id : *ids)
                if (self->m_read.contains(id))
                    read.append(id);
            if (read.isEmpty()) {
                self->create(bytes, done);
                return;
            }
            const QString target = read.takeFirst();
            self->put(bytes, target, [self, read, done](bool ok) {
                // The other copies go only once the merged one is stored.
                if (!ok || read.isEmpty()) {
                    done(ok);
                    return;
                }
                // removeExtras always finishes with done(true), so a failed deletion never fails
                // the save.
                self->removeExtras(read, [done] { done(true); });
            });
        });
    });
}

void DriveSyncStore::put(const QByteArray &bytes, const QString &id, SaveDone done)
{
    // A media upload with PATCH replaces only the file's content; its name and parent stay as they
    // were.
    HttpRequest req =
        request("PATCH", QStringLiteral("/upload/drive/v3/files/") + id, QStringLiteral("uploadType=media"));
    req.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    req.body = bytes;
    send(req, kUpdate, Failures::Record, [this, done = std::move(done)](std::optional<HttpResult> result) {
        if (!result) {
            done(false);
            return;
        }
        // Only 200 counts as stored here, and it clears the sync's last error.
        if (result->status == 200) {
            SyncReport::clearLastError();
            done(true);
            return;
        }
        recordReply(kUpdate, *result);
        done(false);
    });
}

void DriveSyncStore::create(const QByteArray &bytes, SaveDone done)
{
    // The boundary comes from a fresh random UUID, so it is unlikely to appear in the bundle
    // bytes. The body holds a metadata part with the name and the appDataFolder parent, then the
    // content part.
    const QByteArray boundary = "kiv-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    const QJsonObject metadata{{QStringLiteral("name"), kFileName},
                               {QStringLiteral("parents"), QJsonArray{QStringLiteral("appDataFolder")}}};
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Type: application/json; charset=UTF-8\r\n\r\n";
    body += QJsonDocument(metadata).toJson(QJsonDocument::Compact) + "\r\n";
    body += "--" + boundary + "\r\n";
    body += "Content-Type: application/json\r\n\r\n";
    body += bytes + "\r\n";
    body += "--" + boundary + "--\r\n";

    HttpRequest req = request("POST", QStringLiteral("/upload/drive/v3/files"), QStringLiteral("uploadType=multipart"));
    req.headers.append(qMakePair(QByteArray("Content-Type"), "multipart/related; boundary=" + boundary));
    req.body = body;
    send(req, kCreate, Failures::Record, [this, done = std::move(done)](std::optional<HttpResult> result) {
        if (!result) {
            done(false);
            return;
        }
        // Any 2xx counts as created, unlike put, which needs exactly 200.
        if (result->status >= 200 && result->status <= 299) {
            SyncReport::clearLastError();
            done(true);
            return;
        }
        recordReply(kCreate, *result);
        done(false);
    });
}

void DriveSyncStore::removeExtras(QStringList extra, std::function<void()> done)
{
    if (extra.isEmpty()) {
        done();
        return;
    }
    // Files of the application-data space cannot be trashed, only deleted.
    // A copy left behind is merged again next time, so a failure here is
    // logged and the sync stands.
    const QString id = extra.takeFirst();
    // Deletions run one after another. Every outcome, including no reply at all, moves on to the
    // next id.
    send(request("DELETE", QStringLiteral("/drive/v3/files/") + id, QString()), kRemove, Failures::LogOnly,
         [this, extra, done = std::move(done)](std::optional<HttpResult> result) {
             // 404: another device removed it first.
             if (result && !(result->status >= 200 && result->status <= 299) && result->status != 404) {
                 const QString body = bodyText(result->body);
                 SyncReport::log(QStringLiteral("余分な控えを消せませんでした。"), kRemove + QLatin1Char(' ')
                                                                                       + QString::number(result->status)
                                                                                       + QStringLiteral(": ") + body);
             }
             removeExtras(extra, done);
         });
}
