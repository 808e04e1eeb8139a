#include "FakeHandoffServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>

#include <memory>

namespace qiro::test {

namespace {

constexpr qint64 kSkewMs = 5 * 60 * 1000;
const QByteArray kWebSocketGuid = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");

QByteArray reasonFor(int status) {
    switch (status) {
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray pathOf(const QByteArray& target) {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

}  // namespace

struct FakeHandoffServer::Connection {
    QByteArray buffer;
    bool webSocket = false;
    bool streaming = false;  // an endless reply is being written
};

FakeHandoffServer::FakeHandoffServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &FakeHandoffServer::accept);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) qFatal("fake hand-off server cannot listen");
}

FakeHandoffServer::~FakeHandoffServer() {
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        it.key()->disconnect(this);
        delete it.value();
    }
}

quint16 FakeHandoffServer::port() const { return m_server->serverPort(); }

QString FakeHandoffServer::url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void FakeHandoffServer::allowEnrollmentCode(const QString& code) { m_codes.insert(code); }

void FakeHandoffServer::enrollPublicKey(const QString& publicKeyBase64) {
    m_keysByDevice.insert(sha256Hex(publicKeyBase64.toUtf8()), QByteArray::fromBase64(publicKeyBase64.toLatin1()));
}

QStringList FakeHandoffServer::enrolledDevices() const { return m_keysByDevice.keys(); }

void FakeHandoffServer::script(const QByteArray& path, Reply reply) { m_scripts[path].push_back(std::move(reply)); }

void FakeHandoffServer::appendEvent(const QJsonObject& run) {
    QJsonObject event;
    event.insert(QStringLiteral("sequence"), m_events.size() + 1);
    event.insert(QStringLiteral("run"), run);
    m_events.push_back(event);
}

QList<FakeHandoffServer::Request> FakeHandoffServer::requestsTo(const QByteArray& path) const {
    QList<Request> found;
    for (const Request& r : m_requests)
        if (pathOf(r.target) == path) found.push_back(r);
    return found;
}

int FakeHandoffServer::openSockets() const {
    int count = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it.value()->webSocket && it.key()->state() == QAbstractSocket::ConnectedState) ++count;
    return count;
}

void FakeHandoffServer::pushText(const QByteArray& text) {
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it.value()->webSocket) sendFrame(it.key(), 0x1, text);
}

void FakeHandoffServer::pushBinary(const QByteArray& bytes) {
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it.value()->webSocket) sendFrame(it.key(), 0x2, bytes);
}

void FakeHandoffServer::closeSockets(quint16 code) {
    QByteArray payload;
    payload.append(static_cast<char>(code >> 8)).append(static_cast<char>(code & 0xff));
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it.value()->webSocket) {
            sendFrame(it.key(), 0x8, payload);
            it.key()->disconnectFromHost();
        }
}

void FakeHandoffServer::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, new Connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            delete m_connections.take(socket);
            socket->deleteLater();
            Q_EMIT socketEvent();
        });
    }
}

void FakeHandoffServer::readFrom(QTcpSocket* socket) {
    Connection* connection = m_connections.value(socket);
    if (!connection) return;
    connection->buffer.append(socket->readAll());
    if (connection->webSocket) {
        readFrames(socket, *connection);
        return;
    }
    for (;;) {
        const qsizetype end = connection->buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = connection->buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qint64 length = request.headers.value("content-length", "0").toLongLong();
        if (connection->buffer.size() < end + 4 + length) return;
        request.body = connection->buffer.mid(end + 4, length);
        connection->buffer.remove(0, end + 4 + length);
        handleRequest(socket, *connection, std::move(request));
        if (socket->state() != QAbstractSocket::ConnectedState) return;  // dropped: `connection` may be gone
        if (connection->webSocket || connection->streaming) return;
    }
}

bool FakeHandoffServer::verify(const QByteArray& point, const QByteArray& message, const QByteArray& raw) {
    if (raw.size() != 64 || point.size() != 65) return false;
    std::unique_ptr<OSSL_PARAM_BLD, void (*)(OSSL_PARAM_BLD*)> build(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, SN_X9_62_prime256v1, 0);
    OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point.constData(), 65);
    std::unique_ptr<OSSL_PARAM, void (*)(OSSL_PARAM*)> params(OSSL_PARAM_BLD_to_param(build.get()), OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr),
                                                                   EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return false;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> owned(key, EVP_PKEY_free);
    // The wire carries r‖s at full width; OpenSSL verifies DER.
    ECDSA_SIG* signature = ECDSA_SIG_new();
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    ECDSA_SIG_set0(signature, BN_bin2bn(bytes, 32, nullptr), BN_bin2bn(bytes + 32, 32, nullptr));
    unsigned char* der = nullptr;
    const int derLength = i2d_ECDSA_SIG(signature, &der);
    ECDSA_SIG_free(signature);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const bool ok = derLength > 0 &&
                    EVP_DigestVerifyInit_ex(md.get(), nullptr, "SHA256", nullptr, nullptr, key, nullptr) == 1 &&
                    EVP_DigestVerify(md.get(), der, static_cast<std::size_t>(derLength),
                                     reinterpret_cast<const unsigned char*>(message.constData()),
                                     static_cast<std::size_t>(message.size())) == 1;
    OPENSSL_free(der);
    return ok;
}

QString FakeHandoffServer::checkSignature(const Request& request, const QByteArray& publicKeyOverride) {
    const QByteArray device = request.headers.value("x-qiro-device");
    const QByteArray time = request.headers.value("x-qiro-time");
    const QByteArray nonce = request.headers.value("x-qiro-nonce");
    const QByteArray signature = request.headers.value("x-qiro-signature");
    if (request.headers.value("content-type") != "application/json") return QStringLiteral("no JSON content type");
    if (!QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(QString::fromLatin1(time)).hasMatch())
        return QStringLiteral("bad time text");
    if (std::llabs(time.toLongLong() - QDateTime::currentMSecsSinceEpoch()) > kSkewMs) return QStringLiteral("time off");
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    if (!uuid.match(QString::fromLatin1(nonce)).hasMatch()) return QStringLiteral("bad nonce");
    if (signature.size() != 88) return QStringLiteral("signature not 88 characters");
    const QByteArray point = publicKeyOverride.isEmpty() ? m_keysByDevice.value(QString::fromLatin1(device)) : publicKeyOverride;
    if (point.isEmpty()) return QStringLiteral("unknown device");
    const QByteArray canonical = "qiro-v1\n" + request.method + "\n" + request.target + "\n" + time + "\n" + nonce + "\n" +
                                 sha256Hex(request.body).toLatin1();
    if (!verify(point, canonical, QByteArray::fromBase64(signature))) return QStringLiteral("bad signature");
    if (m_nonces.contains(QString::fromLatin1(nonce))) return QStringLiteral("nonce reused");
    m_nonces.insert(QString::fromLatin1(nonce));
    return {};
}

void FakeHandoffServer::handleRequest(QTcpSocket* socket, Connection& connection, Request request) {
    const QByteArray path = pathOf(request.target);
    QByteArray enrollingKey;
    if (path == "/v1/enroll") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString publicKey = body.value(QStringLiteral("publicKey")).toString();
        if (sha256Hex(publicKey.toUtf8()).toLatin1() == request.headers.value("x-qiro-device"))
            enrollingKey = QByteArray::fromBase64(publicKey.toLatin1());
    }
    request.refusal = checkSignature(request, enrollingKey);
    request.signatureValid = request.refusal.isEmpty();
    m_requests.push_back(request);

    Reply reply;
    if (!request.signatureValid) {
        reply.status = 401;
    } else if (!m_scripts.value(path).isEmpty()) {
        reply = m_scripts[path].takeFirst();
    } else {
        reply = defaultReply(request);
    }
    if (path == "/v1/enroll" && request.signatureValid && reply.status >= 200 && reply.status < 300)
        enrollPublicKey(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("publicKey")).toString());
    if (path == "/v1/socket" && request.signatureValid && reply.status == 200 &&
        request.headers.value("upgrade").toLower() == "websocket") {
        upgrade(socket, connection, request);
    } else {
        if (reply.mode == Reply::Body::endless) connection.streaming = true;
        respond(socket, reply);
    }
    Q_EMIT requestHandled();
}

FakeHandoffServer::Reply FakeHandoffServer::defaultReply(const Request& request) {
    const QByteArray path = pathOf(request.target);
    Reply reply;
    if (path == "/v1/enroll") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (!m_codes.contains(body.value(QStringLiteral("code")).toString())) reply.status = 403;
        reply.body = "{}";
    } else if (path == "/v1/events") {
        const qint64 after = QUrlQuery(QString::fromLatin1(request.target.mid(request.target.indexOf('?') + 1)))
                                 .queryItemValue(QStringLiteral("after"))
                                 .toLongLong();
        QJsonArray page;
        for (const QJsonObject& event : m_events)
            if (event.value(QStringLiteral("sequence")).toInteger() > after && page.size() < 50) page.push_back(event);
        reply.body = QJsonDocument(QJsonObject{{QStringLiteral("events"), page}}).toJson(QJsonDocument::Compact);
    } else if (path != "/v1/socket") {
        reply.body = "{}";
    }
    return reply;
}

void FakeHandoffServer::respond(QTcpSocket* socket, const Reply& reply) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reasonFor(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    switch (reply.mode) {
    case Reply::Body::whole:
        if (reply.status != 204) head += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        if (reply.status != 204) socket->write(reply.body);
        break;
    case Reply::Body::endless:
        socket->write(head + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        streamChunk(socket);
        break;
    case Reply::Body::stalled:
        socket->write(head + "Content-Type: application/json\r\nContent-Length: 1000\r\n\r\n");
        break;
    case Reply::Body::dropped:
        socket->disconnectFromHost();
        break;
    }
}

// One chunk per turn of the event loop, paced like a network: writing on every
// bytesWritten lets a local client's reader loop take a hundred megabytes at once.
void FakeHandoffServer::streamChunk(QTcpSocket* socket) {
    Connection* connection = m_connections.value(socket);
    if (!connection || !connection->streaming || socket->state() != QAbstractSocket::ConnectedState) return;
    if (socket->bytesToWrite() < 256 * 1024) {
        const QByteArray chunk(64 * 1024, 'x');
        socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    }
    QTimer::singleShot(1, socket, [this, socket] { streamChunk(socket); });
}

void FakeHandoffServer::upgrade(QTcpSocket* socket, Connection& connection, const Request& request) {
    const QByteArray key = request.headers.value("sec-websocket-key");
    const QByteArray accept = QCryptographicHash::hash(key + kWebSocketGuid, QCryptographicHash::Sha1).toBase64();
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                  accept + "\r\n\r\n");
    connection.webSocket = true;
    ++m_upgrades;
    Q_EMIT socketEvent();
    if (!connection.buffer.isEmpty()) readFrames(socket, connection);
}

void FakeHandoffServer::readFrames(QTcpSocket* socket, Connection& connection) {
    QByteArray& b = connection.buffer;
    for (;;) {
        if (b.size() < 2) return;
        const quint8 opcode = static_cast<quint8>(b[0]) & 0x0f;
        const bool masked = static_cast<quint8>(b[1]) & 0x80;
        quint64 length = static_cast<quint8>(b[1]) & 0x7f;
        qsizetype offset = 2;
        if (length == 126) {
            if (b.size() < 4) return;
            length = (static_cast<quint8>(b[2]) << 8) | static_cast<quint8>(b[3]);
            offset = 4;
        } else if (length == 127) {
            if (b.size() < 10) return;
            length = 0;
            for (int i = 0; i < 8; ++i) length = (length << 8) | static_cast<quint8>(b[2 + i]);
            offset = 10;
        }
        const qsizetype maskOffset = offset;
        if (masked) offset += 4;
        if (static_cast<quint64>(b.size()) < offset + length) return;
        QByteArray payload = b.mid(offset, static_cast<qsizetype>(length));
        if (masked)
            for (qsizetype i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ b[maskOffset + (i % 4)]);
        b.remove(0, offset + static_cast<qsizetype>(length));
        if (opcode == 0x9) {
            ++m_pings;
            if (m_answerPings) sendFrame(socket, 0xA, payload);
            Q_EMIT socketEvent();
        } else if (opcode == 0x8) {
            const int code = payload.size() >= 2 ? (static_cast<quint8>(payload[0]) << 8) | static_cast<quint8>(payload[1]) : 1005;
            m_closeCodes.push_back(code);
            sendFrame(socket, 0x8, payload.left(2));
            socket->disconnectFromHost();
            Q_EMIT socketEvent();
            return;
        }
    }
}

void FakeHandoffServer::sendFrame(QTcpSocket* socket, quint8 opcode, const QByteArray& payload) {
    QByteArray frame;
    frame.append(static_cast<char>(0x80 | opcode));
    if (payload.size() < 126) {
        frame.append(static_cast<char>(payload.size()));
    } else if (payload.size() < 65536) {
        frame.append(static_cast<char>(126)).append(static_cast<char>(payload.size() >> 8)).append(static_cast<char>(payload.size() & 0xff));
    } else {
        frame.append(static_cast<char>(127));
        for (int i = 7; i >= 0; --i) frame.append(static_cast<char>((static_cast<quint64>(payload.size()) >> (8 * i)) & 0xff));
    }
    socket->write(frame + payload);
}

}  // namespace qiro::test
