#pragma once
// A local Ollama server for the journeys, on the address Qiro always asks
// (127.0.0.1, port 11434), speaking the parts of Ollama's HTTP API Qiro uses:
// GET /api/tags lists the installed models, POST /api/chat answers one
// non-streaming chat with {"model", "message": {"role", "content"}, "done"}.
// A chat naming a model that is not installed gets Ollama's 404; anything
// else it cannot read, a 400 with {"error"}; other paths, a 404.
//
// What a chat answers is scripted: `answer(words, content)` queues a content
// for the next chat whose user message contains `words`; each scripted
// answer is used once, in the order queued. A chat nothing was scripted for
// gets a 500 with {"error"} and is kept in `unanswered`, so a journey can say
// what Qiro asked that it did not expect. Every request is recorded.
//
// It runs on a thread of its own, so it answers while the journey waits on
// the accessibility bus. Unless the journeys have a network of their own
// (PrivateNetwork.h), the port is shared with the machine: `start` first
// takes a lock file that other journey runs wait on, then the port.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <memory>

namespace qiro::e2e {

class FakeOllama {
public:
    struct Model {
        QString name;  // "name:tag", as `ollama list` shows it
        qint64 bytes = 0;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        // The chat's request body, read as JSON (empty for other requests).
        QJsonObject chat;
        // The content of its last "user" message.
        QString userMessage;
    };

    explicit FakeOllama(QList<Model> models);
    ~FakeOllama();
    FakeOllama(const FakeOllama&) = delete;
    FakeOllama& operator=(const FakeOllama&) = delete;

    // Listens on 127.0.0.1:11434; false with `problem` set when it cannot.
    bool start(QString* problem);

    void answer(const QString& words, const QByteArray& content);
    QList<Request> requests() const;
    QList<Request> chats() const;
    QStringList unanswered() const;

    // Used by the server's thread.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    QThread m_thread;
    QObject* m_server = nullptr;
    int m_portLock = -1;
};

}  // namespace qiro::e2e
