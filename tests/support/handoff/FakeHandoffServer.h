#pragma once
// A hand-off server for tests, on 127.0.0.1 (port 0): an HTTP/1.1 responder with
// a WebSocket on "/v1/socket". It keeps enrolled public keys and checks every
// request's signature against the canonical text rebuilt from the raw request
// target and body, refusing (401) an unknown device, a bad signature, a reused
// nonce or a time more than 5 minutes off. It serves scripted replies (whole,
// slow, endless, or a dropped connection), a numbered event log, and pushes
// WebSocket messages; it records every request, ping and close code.
//
// The WebSocket framing is its own (small), so it can record pings and hold
// back pongs, which QWebSocketServer does not expose.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace qiro::test {

class FakeHandoffServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        // dropped: the connection closes once the request is read, with no reply
        enum class Body { whole, endless, stalled, dropped };
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Body mode = Body::whole;
    };

    struct Request {
        QByteArray method;
        QByteArray target;  // path and query as sent
        QHash<QByteArray, QByteArray> headers;  // lower-case names
        QByteArray body;
        bool signatureValid = false;
        QString refusal;  // why the signature check refused it, empty when it passed
    };

    explicit FakeHandoffServer(QObject* parent = nullptr);
    ~FakeHandoffServer() override;

    quint16 port() const;
    QString url() const;  // "http://127.0.0.1:<port>"

    // Enrolment: the codes "/v1/enroll" accepts, and keys known without enrolling.
    void allowEnrollmentCode(const QString& code);
    void enrollPublicKey(const QString& publicKeyBase64);
    QStringList enrolledDevices() const;

    // The next request for `path` (target without the query) gets this reply.
    void script(const QByteArray& path, Reply reply);
    // Appends an event for this run to the log ("sequence" numbered from 1).
    void appendEvent(const QJsonObject& run);

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray& path) const;

    // WebSocket side.
    int openSockets() const;
    void pushText(const QByteArray& text);
    void pushBinary(const QByteArray& bytes);
    void closeSockets(quint16 code);
    void setAnswerPings(bool answer) { m_answerPings = answer; }
    int pings() const { return m_pings; }
    const QList<int>& closeCodes() const { return m_closeCodes; }
    int socketUpgrades() const { return m_upgrades; }

    // Checks a signature the way the server does (exposed for the signing tests).
    static bool verify(const QByteArray& publicKeyX963, const QByteArray& message, const QByteArray& rawSignature);

Q_SIGNALS:
    void requestHandled();
    void socketEvent();

private:
    struct Connection;
    void accept();
    void readFrom(QTcpSocket* socket);
    void handleRequest(QTcpSocket* socket, Connection& connection, Request request);
    QString checkSignature(const Request& request, const QByteArray& publicKeyOverride = {});
    void respond(QTcpSocket* socket, const Reply& reply);
    void streamChunk(QTcpSocket* socket);
    void upgrade(QTcpSocket* socket, Connection& connection, const Request& request);
    void readFrames(QTcpSocket* socket, Connection& connection);
    void sendFrame(QTcpSocket* socket, quint8 opcode, const QByteArray& payload);
    Reply defaultReply(const Request& request);

    QTcpServer* m_server;
    QHash<QTcpSocket*, Connection*> m_connections;
    QHash<QString, QByteArray> m_keysByDevice;  // device id -> X9.63 point
    QSet<QString> m_codes;
    QSet<QString> m_nonces;
    QMap<QByteArray, QList<Reply>> m_scripts;
    QList<QJsonObject> m_events;
    QList<Request> m_requests;
    bool m_answerPings = true;
    int m_pings = 0;
    int m_upgrades = 0;
    QList<int> m_closeCodes;
};

}  // namespace qiro::test
