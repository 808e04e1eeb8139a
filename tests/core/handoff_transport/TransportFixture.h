#pragma once
// A real AgentHTTP on the "qiro.agent" thread, talking to the fake server on
// 127.0.0.1 through the loopback-probe path, with a manual scheduler so
// deadlines and keep-alive pings are advanced instead of waited for.

#include "FakeHandoffServer.h"
#include "HandoffTestSupport.h"

#include "QiroCore/Foundation/ThreadTask.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentHTTP.h"
#include "QiroCore/Handoff/AgentThread.h"

#include <gtest/gtest.h>

namespace qiro::test {

inline const QString kEnrollmentCode = QStringLiteral("quick-throughput-dummyset");

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override { http = make(server.url(), true); }
    void TearDown() override {
        for (AgentHTTP* h : made) agentThread.destroy(h);
    }

    AgentHTTP* make(const QString& endpoint, bool loopbackProbe, std::shared_ptr<const Clock> clock = {}) {
        auto parsed = AgentEndpoint::parse(endpoint);
        EXPECT_TRUE(parsed.has_value()) << endpoint.toStdString();
        AgentHTTP::Options options;
        options.clock = std::move(clock);
        options.scheduler = scheduler;
        auto* h = agentThread.adopt(new AgentHTTP(*parsed, keyFile, loopbackProbe, options));
        made.push_back(h);
        return h;
    }

    // Runs an operation on the transport's thread and waits for it.
    template <typename T>
    T run(AgentHTTP* on, std::function<QCoro::Task<T>()> work) {
        return awaitResult(startOn<T>(on, std::move(work)));
    }
    template <typename F>
    auto run(F work) {
        using T = typename decltype(work())::value_type;
        return run<T>(http, std::function<QCoro::Task<T>()>(std::move(work)));
    }
    template <typename T>
    QFuture<T> start(std::function<QCoro::Task<T>()> work) {
        return startOn<T>(http, std::move(work));
    }
    // A plain call on the transport's thread (loadKey, signedRequest).
    template <typename F>
    auto call(AgentHTTP* on, F f) -> decltype(f()) {
        using R = decltype(f());
        if constexpr (std::is_void_v<R>) {
            std::exception_ptr failure;
            QMetaObject::invokeMethod(on, [&] { try { f(); } catch (...) { failure = std::current_exception(); } },
                                      Qt::BlockingQueuedConnection);
            if (failure) std::rethrow_exception(failure);
        } else {
            std::optional<R> result;
            std::exception_ptr failure;
            QMetaObject::invokeMethod(on, [&] { try { result = f(); } catch (...) { failure = std::current_exception(); } },
                                      Qt::BlockingQueuedConnection);
            if (failure) std::rethrow_exception(failure);
            return std::move(*result);
        }
    }

    void enroll() {
        server.allowEnrollmentCode(kEnrollmentCode);
        run([this] { return http->enroll(kEnrollmentCode); });
    }

    ScratchFolder folder;
    QString keyFile = folder.file("Agent/device.json");
    FakeHandoffServer server;
    AgentThread agentThread;
    std::shared_ptr<ManualThreadScheduler> scheduler = std::make_shared<ManualThreadScheduler>();
    AgentHTTP* http = nullptr;
    std::vector<AgentHTTP*> made;
};

}  // namespace qiro::test
