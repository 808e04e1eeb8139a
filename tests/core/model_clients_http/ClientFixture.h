#pragma once
// A scripted server plus clients pointed at it, on a manual clock.

#include "support/FakeHttpServer.h"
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

// The JSON schema a structured chat asks the model to answer in.
inline const QByteArray kSchema =
    R"({"type":"object","properties":{"kind":{"type":"string","enum":["a","b"]},"n":{"type":"integer"}},"required":["kind","n"],"additionalProperties":false})";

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
    ClientServices services() const { return ClientServices{timers, timers}; }

    // What `run` ended with: the failure case of an `Error`, or none when it succeeded.
    template <typename Error, typename Run>
    static auto failureOf(Run run) -> std::optional<decltype(std::declval<const Error&>().failure())> {
        try {
            run();
            return std::nullopt;
        } catch (const Error& e) {
            return e.failure();
        }
    }
    template <typename T>
    static std::optional<OpenRouterFailure> routerFailure(QCoro::Task<T>&& task) {
        return failureOf<OpenRouterError>([&] { runTask(std::move(task)); });
    }
    template <typename T>
    static std::optional<OllamaClient::Failure> ollamaFailure(QCoro::Task<T>&& task) {
        return failureOf<OllamaError>([&] { runTask(std::move(task)); });
    }
    // Starts the request, waits until the server has it, moves the clock to just
    // short of `seconds` and checks the request still waits, then to `seconds`;
    // returns the failure it ended with.
    template <typename Error, typename T>
    auto failureAtDeadline(QCoro::Task<T>&& request, double seconds) {
        const qsizetype before = server.requests().size();
        BackgroundTask<T> task(std::move(request));
        EXPECT_TRUE(spinUntil([&] { return server.requests().size() > before; }));
        timers->advance(seconds - 0.25);
        QCoreApplication::processEvents();
        EXPECT_FALSE(task.done()) << "ended before " << seconds << " s";
        timers->advance(0.25);
        return failureOf<Error>([&] { task.finish(); });
    }

    mutable FakeHttpServer server;
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
};

}  // namespace qiro::test
