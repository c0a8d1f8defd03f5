/*
 * Serves HTTP/1.1 on a local port for tests, one request per connection. onConnection adopts each
 * new socket, and serve gathers its bytes until the head and a body of the stated Content-Length
 * have arrived, then parses method, target, headers, path and query. The answer comes from the
 * responder when one is set, else from the queue of canned answers for that method and path. The
 * request is logged and requestReceived emitted before anything is written. An answer can reply
 * and close, drop the connection, hang, or send half its body and abort.
 */
#include "support/FakeHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Canned answers and request filters are keyed as method, space, path, for example "GET
// /drive/v3/files".
QString keyOf(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

// A status not listed here still goes out, with a placeholder phrase.
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}
} // namespace

FakeHttpServer::Answer FakeHttpServer::Answer::reply(int status, const QByteArray &body, const QByteArray &contentType)
{
    Answer a;
    a.status = status;
    a.body = body;
    // An empty content type adds no header, so reply(404, {}, {}) sends none.
    if (!contentType.isEmpty())
        a.headers.append({"Content-Type", contentType});
    return a;
}

FakeHttpServer::Answer FakeHttpServer::Answer::closing()
{
    Answer a;
    a.kind = Kind::Close;
    return a;
}

FakeHttpServer::Answer FakeHttpServer::Answer::hanging()
{
    Answer a;
    a.kind = Kind::Hang;
    return a;
}

FakeHttpServer::Answer FakeHttpServer::Answer::cut(int status, const QByteArray &body)
{
    // A cut keeps the reply's status, body and headers; only the sending differs.
    Answer a = reply(status, body);
    a.kind = Kind::Cut;
    return a;
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
    // Port 0 lets the system choose a free port; url builds the address from port().
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl FakeHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void FakeHttpServer::answer(const QByteArray &method, const QString &path, const Answer &answer)
{
    // Answers queue per method and path, used in the order added.
    m_answers[keyOf(method, path)].append(answer);
}

void FakeHttpServer::answer(const QByteArray &method, const QString &path, int status, const QByteArray &body,
                            const QByteArray &contentType)
{
    answer(method, path, Answer::reply(status, body, contentType));
}

QList<FakeHttpServer::Request> FakeHttpServer::requests(const QByteArray &method, const QString &path) const
{
    QList<Request> out;
    for (const Request &r : m_requests)
        if (r.method == method && r.path == path)
            out.append(r);
    return out;
}

// Queued answers are used in turn, but the last one stays and repeats for every later request;
// with none queued the reply is a bare 404.
FakeHttpServer::Answer FakeHttpServer::take(const QByteArray &method, const QString &path)
{
    auto it = m_answers.find(keyOf(method, path));
    if (it == m_answers.end() || it->isEmpty())
        return Answer::reply(404, {}, {});
    if (it->size() > 1)
        return it->takeFirst();
    return it->first();
}

void FakeHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Parenting each socket to the server frees it with the server even if the peer never
        // disconnects.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeHttpServer::serve(QTcpSocket *socket)
{
    // One request per connection: once a socket is answered, any later bytes on it are ignored.
    if (socket->property("served").toBool())
        return;
    // Bytes arriving over several readyRead signals are gathered in a property on the socket, so
    // each call sees everything read so far.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    Request request;
    // Splitting at \n leaves a trailing \r on each line, which trimmed removes.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = QString::fromLatin1(first.value(1));
    qint64 length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Header names are stored in lower case, and a line with nothing before its colon is
        // skipped.
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.insert(name, value);
        if (name == "content-length")
            length = value.toLongLong();
    }
    // Without a Content-Length the body is taken as empty; with the head ending at 100 and a
    // length of 20, 124 bytes must have arrived.
    if (buffer.size() < headEnd + 4 + length)
        return; // the body is still coming
    request.body = buffer.mid(headEnd + 4, length);
    // The target holds only a path and query, so a host is put in front to parse it as a URL.
    const QUrl url(QStringLiteral("http://127.0.0.1") + request.target);
    request.path = url.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    // The mark is set before answering, so nothing that arrives afterwards is read as a second
    // request.
    socket->setProperty("served", true);

    const Answer answer = m_responder ? m_responder(request) : take(request.method, request.path);
    // The request is logged and announced before anything is written, so a test waiting on
    // requestReceived sees it even when the answer hangs or closes.
    m_requests.append(request);
    emit requestReceived();

    switch (answer.kind) {
    case Answer::Kind::Hang:
        // A hanging answer leaves the socket open and silent until the client gives up.
        return;
    case Answer::Kind::Close:
        socket->abort();
        socket->deleteLater();
        return;
    case Answer::Kind::Reply:
    case Answer::Kind::Cut:
        break;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    for (const auto &h : answer.headers)
        out += h.first + ": " + h.second + "\r\n";
    // Content-Length always states the full body, even for a cut, so a cut client sees fewer bytes
    // than promised.
    out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    // A cut sends the head and the first half of the body, then aborts: a 10-byte body sends 5
    // bytes.
    if (answer.kind == Answer::Kind::Cut) {
        out += answer.body.left(answer.body.size() / 2);
        socket->write(out);
        socket->flush();
        socket->abort();
        socket->deleteLater();
        return;
    }
    out += answer.body;
    socket->write(out);
    // disconnectFromHost closes only after pending writes are sent, and Connection: close has told
    // the client to expect that.
    socket->disconnectFromHost();
}

// Runs the event loop until done holds or timeoutMs pass, then checks done once more, so a
// condition met just at the deadline still counts.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // keeps the wait below from blocking past the deadline
    wake.start(10);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}
