#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 (port 0) for client tests: OpenRouter,
// Ollama and anything else spoken over plain HTTP. Built on QTcpServer rather
// than an HTTP server library because it must misbehave on cue: hang, drop the
// connection, trickle a body, cut it short, send broken bytes or a huge body.
//
// Replies are scripted per path (the request target without its query): each
// request takes the next queued reply for its path; the last one queued keeps
// answering until a new one is scripted. A path with no script answers 404. Every request is recorded
// (method, target, headers, body), so tests compare bodies byte for byte.
//
// A held reply waits until the test releases it, so "slow" needs no clock.
// Every answer closes its connection ("Connection: close").

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <optional>

namespace qiro::test {

struct FakeHttpReply {
    enum class Kind {
        respond,            // status line, headers, body
        hang,               // read the request and never answer
        closeWithoutReply,  // read the request and close
        cutBody,            // announce the whole body, send half of it, close
        trickle,            // send the body a few bytes per turn of the event loop
        raw,                // send `body` as it is (a broken response), then close
    };

    Kind kind = Kind::respond;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A generated body of this many bytes (of `fill`), streamed as the socket
    // drains so a 20 MB reply never sits in memory; replaces `body`.
    std::optional<qint64> generatedBodyBytes;
    // Whether a generated body's length is sent; without it the closed
    // connection ends the body.
    bool announcesLength = true;
    // A generated body sent as "Transfer-Encoding: chunked" (no length).
    bool chunked = false;
    char fill = 'x';
    // Held until `release()`; then answered as scripted.
    bool held = false;

    static FakeHttpReply json(int status, QByteArray body);
    static FakeHttpReply redirect(int status, QByteArray location);
    static FakeHttpReply of(Kind kind);
};

struct FakeHttpRequest {
    QByteArray method;
    QByteArray target;  // as sent: path and query
    QByteArray path;    // without the query
    QList<QPair<QByteArray, QByteArray>> headers;  // names as sent
    QByteArray body;

    // The first header of that name (case-insensitive), or none.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    FakeHttpServer();
    ~FakeHttpServer() override;

    quint16 port() const;
    // http://127.0.0.1:<port><path>
    QUrl url(const QString& path) const;

    // Queues a reply for requests whose path is `path`.
    void script(const QByteArray& path, FakeHttpReply reply);
    // Answers every held connection now.
    void release();
    // Closes the listener: later connections are refused.
    void stopListening();

    const QList<FakeHttpRequest>& requests() const { return m_requests; }
    int requestCount(const QByteArray& path) const;
    // Connections accepted so far (a client retrying shows up here).
    int connectionCount() const { return m_connections; }
    // Connections still open (held, hanging or streaming).
    int openConnections() const;
    // Bytes the system took from the server's sockets so far (headers and
    // bodies): how much of a streamed body a client let through before it stopped.
    qint64 bytesSent() const { return m_bytesSent; }

Q_SIGNALS:
    void requestReceived();

private:
    struct Connection;
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const FakeHttpReply& reply);

    QTcpServer m_server;
    QHash<QByteArray, QList<FakeHttpReply>> m_scripts;
    QSet<QByteArray> m_answered;  // paths whose last queued reply has answered
    QList<FakeHttpRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPair<QPointer<QTcpSocket>, FakeHttpReply>> m_held;
    QList<QPointer<QTcpSocket>> m_open;
    int m_connections = 0;
    qint64 m_bytesSent = 0;
};

}  // namespace qiro::test
