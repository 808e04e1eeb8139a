#include "FakeOllama.h"

#include "PrivateNetwork.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qiro::e2e {

struct FakeOllama::Shared {
    struct Scripted {
        QString words;
        QByteArray content;
        bool used = false;
    };
    QList<Model> models;
    mutable QMutex mutex;
    QList<Scripted> script;
    QList<Request> requests;
    QStringList unanswered;
};

namespace {

constexpr quint16 kPort = 11434;
// How long a run on the machine's network waits for another run's fake to let go of the port.
constexpr int kPortWaitMs = 5 * 60 * 1000;

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return "Internal Server Error";
    }
}

QByteArray response(int status, const QByteArray& body, const QByteArray& type = "application/json; charset=utf-8") {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\nContent-Type: " + type
           + "\r\nDate: " + QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date).toLatin1()
           + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray errorResponse(int status, const QString& message) {
    return response(status, json({{QStringLiteral("error"), message}}));
}

QString nowText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QByteArray tags(const FakeOllama::Shared& shared) {
    QJsonArray models;
    for (const FakeOllama::Model& model : shared.models) {
        models.append(QJsonObject{
            {QStringLiteral("name"), model.name},
            {QStringLiteral("model"), model.name},
            {QStringLiteral("modified_at"), nowText()},
            {QStringLiteral("size"), model.bytes},
            {QStringLiteral("digest"), QStringLiteral("a80c4f17acd55265feec403c7aef86be0c25983ab279d83f3bcd3abbcb5b8b72")},
            {QStringLiteral("details"), QJsonObject{{QStringLiteral("format"), QStringLiteral("gguf")},
                                                    {QStringLiteral("family"), QStringLiteral("llama")},
                                                    {QStringLiteral("parameter_size"), QStringLiteral("3.2B")},
                                                    {QStringLiteral("quantization_level"), QStringLiteral("Q4_K_M")}}},
        });
    }
    return json({{QStringLiteral("models"), models}});
}

// One chat: what Ollama checks, then the scripted answer.
QByteArray chat(FakeOllama::Shared& shared, FakeOllama::Request& request) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (!document.isObject())
        return errorResponse(400, QStringLiteral("invalid character in the request body: ") + error.errorString());
    request.chat = document.object();
    const QString model = request.chat.value(QStringLiteral("model")).toString();
    if (model.isEmpty())
        return errorResponse(400, QStringLiteral("model is required"));
    const bool installed = std::any_of(shared.models.cbegin(), shared.models.cend(),
                                       [&](const FakeOllama::Model& m) { return m.name == model; });
    if (!installed)
        return errorResponse(404, QStringLiteral("model \"%1\" not found, try pulling it first").arg(model));
    // A streamed chat answers line by line; Qiro asks for one answer.
    if (request.chat.value(QStringLiteral("stream")) != QJsonValue(false))
        return errorResponse(400, QStringLiteral("this server answers only \"stream\": false"));
    const QJsonArray messages = request.chat.value(QStringLiteral("messages")).toArray();
    for (const QJsonValue& message : messages) {
        if (message.toObject().value(QStringLiteral("role")).toString() == QLatin1String("user"))
            request.userMessage = message.toObject().value(QStringLiteral("content")).toString();
    }
    for (FakeOllama::Shared::Scripted& scripted : shared.script) {
        if (scripted.used || !request.userMessage.contains(scripted.words))
            continue;
        scripted.used = true;
        return response(200, json({
                                 {QStringLiteral("model"), model},
                                 {QStringLiteral("created_at"), nowText()},
                                 {QStringLiteral("message"), QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                                         {QStringLiteral("content"),
                                                                          QString::fromUtf8(scripted.content)}}},
                                 {QStringLiteral("done_reason"), QStringLiteral("stop")},
                                 {QStringLiteral("done"), true},
                                 {QStringLiteral("total_duration"), 912'000'000},
                                 {QStringLiteral("eval_count"), 64},
                             }));
    }
    shared.unanswered << request.userMessage.left(400);
    return errorResponse(500, QStringLiteral("no answer scripted for this chat"));
}

QByteArray answer(FakeOllama::Shared& shared, FakeOllama::Request request) {
    QMutexLocker lock(&shared.mutex);
    QByteArray reply;
    if (request.method == "GET" && request.path == "/")
        reply = response(200, "Ollama is running", "text/plain; charset=utf-8");
    else if (request.method == "GET" && request.path == "/api/tags")
        reply = response(200, tags(shared));
    else if (request.method == "GET" && request.path == "/api/version")
        reply = response(200, json({{QStringLiteral("version"), QStringLiteral("0.5.7")}}));
    else if (request.method == "POST" && request.path == "/api/chat")
        reply = chat(shared, request);
    else
        reply = response(404, "404 page not found", "text/plain");
    shared.requests << request;
    return reply;
}

// Reads the requests of one connection as they arrive (keep-alive: one after
// another on the same socket), answering each.
void serve(QTcpSocket* socket, std::shared_ptr<FakeOllama::Shared> shared) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, shared, buffer] {
        *buffer += socket->readAll();
        for (;;) {
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
            const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
            qint64 length = 0;
            bool close = false;
            bool chunked = false;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                const QByteArray name = lines[i].left(colon).trimmed().toLower();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                if (name == "content-length")
                    length = value.toLongLong();
                else if (name == "connection" && value.toLower() == "close")
                    close = true;
                else if (name == "transfer-encoding")
                    chunked = true;
            }
            if (start.size() != 3 || chunked) {
                socket->write(errorResponse(400, QStringLiteral("unreadable request")));
                socket->disconnectFromHost();
                return;
            }
            if (buffer->size() < headEnd + 4 + length)
                return;
            FakeOllama::Request request;
            request.method = start[0];
            request.path = start[1].left(start[1].indexOf('?') < 0 ? start[1].size() : start[1].indexOf('?'));
            request.body = buffer->mid(headEnd + 4, length);
            buffer->remove(0, headEnd + 4 + length);
            socket->write(answer(*shared, request));
            if (close) {
                socket->disconnectFromHost();
                return;
            }
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

}  // namespace

FakeOllama::FakeOllama(QList<Model> models) : m_shared(std::make_shared<Shared>()) {
    m_shared->models = std::move(models);
    m_thread.setObjectName(QStringLiteral("fake-ollama"));
}

FakeOllama::~FakeOllama() {
    if (m_server) {
        QObject* server = m_server;
        QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    }
    m_thread.quit();
    m_thread.wait();
    if (m_portLock >= 0)
        ::close(m_portLock);  // releases the lock
}

bool FakeOllama::start(QString* problem) {
    if (!inPrivateNetwork()) {
        // Other journey runs on this machine want the same port: one at a time.
        const QByteArray path = "/tmp/qiro-e2e-ollama-port.lock";
        m_portLock = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (m_portLock < 0) {
            *problem = QStringLiteral("cannot open ") + QString::fromLatin1(path);
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (::flock(m_portLock, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || waited.elapsed() > kPortWaitMs) {
                *problem = QStringLiteral("another journey run held port %1 for too long").arg(kPort);
                return false;
            }
            QThread::msleep(200);
        }
    }
    m_thread.start();
    auto* server = new QTcpServer;
    server->moveToThread(&m_thread);
    bool listening = false;
    QString why;
    std::shared_ptr<Shared> shared = m_shared;
    QMetaObject::invokeMethod(
        server,
        [&] {
            listening = server->listen(QHostAddress(QHostAddress::LocalHost), kPort);
            why = server->errorString();
            QObject::connect(server, &QTcpServer::newConnection, server, [server, shared] {
                while (QTcpSocket* socket = server->nextPendingConnection())
                    serve(socket, shared);
            });
        },
        Qt::BlockingQueuedConnection);
    m_server = server;
    if (!listening)
        *problem = QStringLiteral("127.0.0.1:%1 is taken (%2): is a real Ollama running?").arg(kPort).arg(why);
    return listening;
}

void FakeOllama::answer(const QString& words, const QByteArray& content) {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->script << Shared::Scripted{words, content};
}

QList<FakeOllama::Request> FakeOllama::requests() const {
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->requests;
}

QList<FakeOllama::Request> FakeOllama::chats() const {
    QList<Request> chats;
    for (const Request& request : requests()) {
        if (request.path == "/api/chat")
            chats << request;
    }
    return chats;
}

QStringList FakeOllama::unanswered() const {
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->unanswered;
}

}  // namespace qiro::e2e
