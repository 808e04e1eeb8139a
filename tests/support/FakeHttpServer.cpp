#include "support/FakeHttpServer.h"

#include <QHostAddress>
#include <QTimer>

#include <memory>

namespace qiro::test {
namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

QByteArray head(const FakeHttpReply& reply, std::optional<qint64> bodyBytes, bool chunked = false) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasType = false;
    for (const auto& [name, value] : reply.headers) {
        out += name + ": " + value + "\r\n";
        hasType = hasType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!hasType)
        out += "Content-Type: application/json\r\n";
    if (chunked)
        out += "Transfer-Encoding: chunked\r\n";
    else if (bodyBytes)
        out += "Content-Length: " + QByteArray::number(*bodyBytes) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out;
}

// Writes `total` bytes of `fill` a chunk at a time as the socket drains; in
// chunked transfer coding each piece is framed and a last empty chunk ends it.
void stream(QTcpSocket* socket, qint64 total, char fill, bool chunked) {
    auto left = std::make_shared<qint64>(total);
    const QByteArray chunk(64 * 1024, fill);
    auto pump = [socket, left, chunk, chunked] {
        while (*left > 0 && socket->bytesToWrite() < 256 * 1024) {
            const qint64 n = std::min<qint64>(*left, chunk.size());
            if (chunked)
                socket->write(QByteArray::number(n, 16) + "\r\n");
            if (socket->write(chunk.constData(), n) != n)
                return;
            if (chunked)
                socket->write("\r\n");
            *left -= n;
        }
        if (*left == 0) {
            *left = -1;
            if (chunked)
                socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

}  // namespace

FakeHttpReply FakeHttpReply::json(int status, QByteArray body) {
    FakeHttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

FakeHttpReply FakeHttpReply::redirect(int status, QByteArray location) {
    FakeHttpReply reply;
    reply.status = status;
    reply.headers = {{"Location", std::move(location)}};
    return reply;
}

FakeHttpReply FakeHttpReply::of(Kind kind) {
    FakeHttpReply reply;
    reply.kind = kind;
    return reply;
}

std::optional<QByteArray> FakeHttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

FakeHttpServer::FakeHttpServer() {
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::accept);
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeHttpServer::~FakeHttpServer() {
    // The sockets are the listener's children; they must go while this object's
    // members still exist, since their signals reach them.
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_open)) {
        if (!socket)
            continue;
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        delete socket.data();
    }
}

quint16 FakeHttpServer::port() const {
    return m_server.serverPort();
}

QUrl FakeHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void FakeHttpServer::script(const QByteArray& path, FakeHttpReply reply) {
    QList<FakeHttpReply>& queue = m_scripts[path];
    // A reply that has answered already makes way for the new one.
    if (queue.size() == 1 && m_answered.contains(path))
        queue.clear();
    m_answered.remove(path);
    queue.append(std::move(reply));
}

void FakeHttpServer::release() {
    const auto held = std::exchange(m_held, {});
    for (auto [socket, reply] : held) {
        reply.held = false;
        if (socket)
            answer(socket, reply);
    }
}

void FakeHttpServer::stopListening() {
    m_server.close();
}

int FakeHttpServer::requestCount(const QByteArray& path) const {
    return static_cast<int>(
        std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const FakeHttpRequest& r) { return r.path == path; }));
}

int FakeHttpServer::openConnections() const {
    return static_cast<int>(std::count_if(m_open.cbegin(), m_open.cend(), [](const QPointer<QTcpSocket>& s) {
        return s && s->state() != QAbstractSocket::UnconnectedState;
    }));
}

void FakeHttpServer::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_open.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 n) { m_bytesSent += n; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
    }
}

void FakeHttpServer::readFrom(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    if (buffer.isNull())
        buffer = QByteArray("");
    buffer += socket->readAll();
    if (socket->property("answered").toBool())
        return;
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;

    FakeHttpRequest request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                       : request.target.indexOf('?'));
    qint64 length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    if (buffer.size() - (end + 4) < length)
        return;  // the body is still on its way
    request.body = buffer.mid(end + 4, length);
    socket->setProperty("answered", true);
    m_requests.append(request);

    FakeHttpReply reply;
    auto script = m_scripts.find(request.path);
    if (script == m_scripts.end() || script->isEmpty()) {
        reply = FakeHttpReply::json(404, "{}");
    } else {
        if (script->size() > 1) {
            reply = script->takeFirst();
        } else {
            reply = script->first();
            m_answered.insert(request.path);
        }
    }
    Q_EMIT requestReceived();
    if (reply.held) {
        m_held.append({socket, reply});
        return;
    }
    answer(socket, reply);
}

void FakeHttpServer::answer(QTcpSocket* socket, const FakeHttpReply& reply) {
    using Kind = FakeHttpReply::Kind;
    switch (reply.kind) {
    case Kind::hang: return;
    case Kind::closeWithoutReply: socket->abort(); return;
    case Kind::raw:
        socket->write(reply.body);
        socket->disconnectFromHost();
        return;
    case Kind::cutBody:
        socket->write(head(reply, reply.body.size()));
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->abort();
        return;
    case Kind::trickle: {
        socket->write(head(reply, reply.body.size()));
        auto offset = std::make_shared<qsizetype>(0);
        auto timer = new QTimer(socket);
        const QByteArray body = reply.body;
        connect(timer, &QTimer::timeout, socket, [socket, timer, body, offset] {
            socket->write(body.mid(*offset, 16));
            *offset += 16;
            if (*offset >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(0);
        return;
    }
    case Kind::respond:
        if (reply.generatedBodyBytes) {
            socket->write(head(reply, reply.announcesLength ? reply.generatedBodyBytes : std::nullopt, reply.chunked));
            stream(socket, *reply.generatedBodyBytes, reply.fill, reply.chunked);
            return;
        }
        socket->write(head(reply, reply.body.size()) + reply.body);
        socket->disconnectFromHost();
        return;
    }
}

}  // namespace qiro::test
