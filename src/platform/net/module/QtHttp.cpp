/*
 * Carries out each HttpRequest on one shared QNetworkAccessManager, with cache, automatic
 * redirects and HSTS turned off, and Qt's transfer time-out left to the program's clock. A shared
 * Exchange ties together the time-out timer, the readyRead handler that gathers the body and
 * enforces the size limit, and the finished handler, which builds the HttpResult once: too large,
 * timed out, an HTTP reply of any status, or a transport failure mapped to NetFailure.
 */
#include "platform/net/module/QtHttp.h"

#include "platform/time/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace {
// Errors of the connection itself (dropped, timed out, garbled), as opposed
// to those Qt derives from an HTTP status. With one of these, a status that
// arrived belongs to a reply that was cut off: its body is not whole.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    // In Qt's numbering 1 to 99 are network-layer errors; proxy, content and server errors lie
    // outside, and ProtocolFailure is added by name.
    return (code >= 1 && code <= 99) || error == QNetworkReply::ProtocolFailure;
}

// The most room set aside at once for an announced body; a longer one grows.
constexpr qint64 kMostReserved = qint64(64) << 20;

// Appends what the reply has to the body. A long body (a sync copy of many
// megabytes) goes straight into one block of its announced length, so that
// the main thread neither copies it twice nor moves it each time it grows.
void readInto(QByteArray &body, QNetworkReply &reply, qint64 limit)
{
    // Capacity 0 marks the first read. With limit 1000 and 5,000,000 announced, 1001 bytes are
    // reserved, one more than allowed so an overrun shows; with no limit and 200 MB announced, 64
    // MiB.
    if (body.capacity() == 0) {
        // A missing header converts to 0, and nothing is reserved.
        qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (limit > 0)
            announced = std::min(announced, limit + 1);
        if (announced > 0)
            body.reserve(qsizetype(std::min(announced, kMostReserved)));
    }
    const qint64 available = reply.bytesAvailable();
    if (available <= 0)
        return;
    const qsizetype at = body.size();
    // Grows to take all that is available, reads straight into the tail, then shrinks to what was
    // read; a failed read (-1) adds nothing.
    body.resize(at + qsizetype(available));
    const qint64 read = reply.read(body.data() + at, available);
    body.resize(at + qsizetype(std::max<qint64>(read, 0)));
}

struct Exchange
{
    // Set when the completion ran: an aborted reply may report finished
    // again, and the completion and the count in flight must see it once.
    bool completed = false;
    // 0 means no time-out pending.
    Clock::Handle timer = 0;
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray body;
};
} // namespace

namespace QtHttp {

QNetworkAccessManager &manager()
{
    // Made on the first call and never freed; as a QObject it belongs to the thread of that call.
    static QNetworkAccessManager *shared = [] {
        auto *m = new QNetworkAccessManager();
        m->setCache(nullptr);
        m->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m->setStrictTransportSecurityEnabled(false);
        return m;
    }();
    return *shared;
}

NetFailure failureOf(int code)
{
    // Codes not listed, such as those Qt derives from HTTP statuses, map to Unknown.
    switch (QNetworkReply::NetworkError(code)) {
    case QNetworkReply::NoError:
        return NetFailure::None;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return NetFailure::CannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return NetFailure::NetworkConnectionLost;
    case QNetworkReply::HostNotFoundError:
        return NetFailure::CannotFindHost;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return NetFailure::TimedOut;
    case QNetworkReply::OperationCanceledError:
        return NetFailure::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return NetFailure::SecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return NetFailure::NotConnectedToInternet;
    case QNetworkReply::ProtocolUnknownError:
        return NetFailure::UnsupportedUrl;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return NetFailure::BadServerResponse;
    default:
        return NetFailure::Unknown;
    }
}

void send(const HttpRequest &request, Clock &(*clock)(), std::function<void(const HttpResult &)> finished)
{
    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    req.setTransferTimeout(0); // the program's own clock decides the time-out
    for (const auto &header : request.headers)
        req.setRawHeader(header.first, header.second);

    auto state = std::make_shared<Exchange>();
    // Without a body, a method other than POST or PATCH goes out with no data at all; POST and
    // PATCH always carry one, even empty.
    QNetworkReply *reply = request.body.isEmpty() && request.method != "POST" && request.method != "PATCH"
                               ? manager().sendCustomRequest(req, request.method)
                               : manager().sendCustomRequest(req, request.method, request.body);

    if (request.timeoutMs > 0) {
        QPointer<QNetworkReply> weak(reply);
        // The handle is cleared first so finished won't cancel a timer that already fired;
        // timedOut is set before abort so the finished handler reports a time-out.
        state->timer = clock().schedule(request.timeoutMs, [weak, state] {
            state->timer = 0;
            if (!weak)
                return;
            state->timedOut = true;
            weak->abort();
        });
    }

    const qint64 limit = request.maxBodyBytes;
    // With the reply as context, the handler goes away with the reply.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, limit] {
        if (state->tooLarge)
            return;
        readInto(state->body, *reply, limit);
        // A limit of 0 or less means none. With limit 1000, the read that brings the body to 1001
        // bytes or more drops it and aborts.
        if (limit > 0 && state->body.size() > limit) {
            state->tooLarge = true;
            state->body.clear();
            reply->abort();
        }
    });

    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, state, clock, finished = std::move(finished), limit] {
                         if (state->completed)
                             return;
                         state->completed = true;
                         if (state->timer)
                             clock().cancel(state->timer);
                         state->timer = 0;
                         reply->deleteLater();

                         HttpResult result;
                         // Reads what is still buffered, unless the size limit was passed or the
                         // reply is no longer open.
                         if (!state->tooLarge && reply->isOpen())
                             readInto(state->body, *reply, limit);
                         const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         // Too large wins over a time-out: the status, if any, is reported, with
                         // no body.
                         if (state->tooLarge) {
                             result.replied = true;
                             result.status = status.isValid() ? status.toInt() : 0;
                             result.tooLarge = true;
                         } else if (state->timedOut) {
                             result.failure = NetFailure::TimedOut;
                             result.description = QStringLiteral("no complete answer within the time allowed");
                         } else if ((status.isValid() || reply->error() == QNetworkReply::NoError)
                                    && !isTransportError(reply->error())) {
                             result.replied = true;
                             result.status = status.isValid() ? status.toInt() : 0;
                             result.body = state->body;
                             result.headers = reply->rawHeaderPairs();
                         } else {
                             result.failure = failureOf(int(reply->error()));
                             if (result.failure == NetFailure::None)
                                 result.failure = NetFailure::Unknown;
                             result.description = reply->errorString();
                         }
                         finished(result);
                     });
}

} // namespace QtHttp
