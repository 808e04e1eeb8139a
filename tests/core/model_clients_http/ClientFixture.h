#pragma once
// A scripted server plus clients pointed at it, on a manual clock.

#include "support/FakeHttpServer.h"
#include "support/FakeIntentLayer.h"
#include "support/ManualTimers.h"
#include "support/TaskRunner.h"

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QFile>
#include <gtest/gtest.h>

namespace qiro::test {

inline QByteArray golden(const QString& name) {
    QFile file(QStringLiteral(QIRO_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return file.readAll().trimmed();
}

// A chat completion reply with one finished message.
inline QByteArray chatReply(const std::string& content, const std::string& usage = "") {
    std::string body = R"({"id":"gen-1","choices":[{"finish_reason":"stop","message":{"role":"assistant","content":)" +
                       nlohmann::json(content).dump() + "}}]";
    if (!usage.empty())
        body += R"(,"usage":)" + usage;
    return QByteArray::fromStdString(body + "}");
}

class ClientFixture : public ::testing::Test {
protected:
    static constexpr const char* kChat = "/api/v1/chat/completions";
    static constexpr const char* kKey = "/api/v1/key";
    static constexpr const char* kExchange = "/api/v1/auth/keys";

    OpenRouterClient router(double timeout = 30) const {
        return OpenRouterClient(server.url(QLatin1String(kChat)), server.url(QLatin1String(kKey)),
                                server.url(QLatin1String(kExchange)), timeout, {}, services());
    }
    OllamaClient ollama(double timeout = 120) const {
        return OllamaClient(server.url(QString()), timeout, services());
    }
    ClientServices services() const { return ClientServices{timers, timers, intents}; }

    // The failure a client coroutine ended with, or none when it succeeded.
    template <typename T>
    std::optional<OpenRouterFailure> routerFailure(QCoro::Task<T>&& task) {
        try {
            runTask(std::move(task));
            return std::nullopt;
        } catch (const OpenRouterError& e) {
            return e.failure();
        }
    }
    template <typename T>
    std::optional<OllamaClient::Failure> ollamaFailure(QCoro::Task<T>&& task) {
        try {
            runTask(std::move(task));
            return std::nullopt;
        } catch (const OllamaError& e) {
            return e.failure();
        }
    }
    // Starts the task, waits until the server has its request, then moves the
    // clock by `seconds` and lets the task end.
    template <typename T>
    void advanceWhileWaiting(BackgroundTask<T>& task, double seconds, int requests = 1) {
        ASSERT_TRUE(spinUntil([&] { return server.requests().size() >= requests; }));
        timers->advance(seconds);
    }

    mutable FakeHttpServer server;
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<FakeIntentLayer> intents = std::make_shared<FakeIntentLayer>();
};

}  // namespace qiro::test
