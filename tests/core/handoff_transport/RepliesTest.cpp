// How a reply is judged: refusals, other statuses, redirects, the size cap,
// time-outs and cancellation.

#include "TransportFixture.h"

namespace qiro::test {
namespace {

using Reply = FakeHandoffServer::Reply;

Reply status(int code, QByteArray body = "{}") {
    Reply r;
    r.status = code;
    r.body = std::move(body);
    return r;
}

TEST_F(TransportTest, StatusVerdicts) {
    enroll();
    for (const int refused : {400, 404, 409, 413}) {
        server.script("/v1/talk", status(refused, QByteArray(3'000'000, 'x')));  // the body is not read
        try {
            run([this] { return http->talk("{}"); });
            ADD_FAILURE() << refused << " did not throw";
        } catch (const AgentRefused& e) {
            EXPECT_EQ(e.status(), refused);
        }
    }
    for (const int other : {401, 403, 429, 500, 503, 302, 301, 418}) {
        Reply r = status(other);
        if (other / 100 == 3) r.headers.push_back({"Location", "/v1/moved"});
        server.script("/v1/talk", r);
        EXPECT_EQ(failureCode([this] { run([this] { return http->talk("{}"); }); }), AgentError::Code::userAuthenticationRequired)
            << other;
    }
    EXPECT_TRUE(server.requestsTo("/v1/moved").isEmpty());  // redirects are never followed

    server.script("/v1/talk", status(204, {}));
    EXPECT_TRUE(run([this] { return http->talk("{}"); }).isEmpty());
    server.script("/v1/talk", status(201, "made"));
    EXPECT_EQ(run([this] { return http->talk("{}"); }), "made");
}

TEST_F(TransportTest, BodiesAreCappedAtTwoMillionBytes) {
    enroll();
    server.script("/v1/talk", status(200, QByteArray(2'000'000, 'a')));
    EXPECT_EQ(run([this] { return http->talk("{}"); }).size(), 2'000'000);
    server.script("/v1/talk", status(200, QByteArray(2'000'001, 'a')));
    EXPECT_EQ(failureCode([this] { run([this] { return http->talk("{}"); }); }), AgentError::Code::dataLengthExceedsMaximum);

    Reply endless;
    endless.mode = Reply::Body::endless;
    server.script("/v1/events", endless);
    EXPECT_EQ(failureCode([this] { run([this] { return http->events(0); }); }), AgentError::Code::dataLengthExceedsMaximum);
    // The transport still works afterwards.
    EXPECT_TRUE(run([this] { return http->events(0); }).events.isEmpty());
}

// A signed request whose kept-alive connection closes before any reply goes
// out once more, signed anew: the same nonce twice is a replay the server
// refuses. Never a third time.
TEST_F(TransportTest, ADroppedConnectionIsTriedOnceMoreWithANewNonce) {
    enroll();
    Reply dropped;
    dropped.mode = Reply::Body::dropped;
    struct Case {
        const char* name;
        QByteArray path;
        std::function<QCoro::Task<void>(AgentHTTP*)> call;
    };
    const std::vector<Case> cases{
        {"a POST with a body", "/v1/comment",
         [](AgentHTTP* h) { return h->send(AgentCommand::comment(QStringLiteral("00000000-0000-4000-8000-000000000001"), "Hi")); }},
        {"a GET", "/v1/events",
         [](AgentHTTP* h) -> QCoro::Task<void> { co_await h->events(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run<void>(http, [&] { return c.call(http); });  // a connection kept alive, as in use
        const qsizetype before = server.requestsTo(c.path).size();
        server.script(c.path, dropped);
        EXPECT_NO_THROW(run<void>(http, [&] { return c.call(http); }));
        const QList<FakeHandoffServer::Request> sent = server.requestsTo(c.path).mid(before);
        ASSERT_EQ(sent.size(), 2);
        for (const FakeHandoffServer::Request& r : sent)
            EXPECT_TRUE(r.signatureValid) << r.refusal.toStdString();
        EXPECT_NE(sent[0].headers.value("x-qiro-nonce"), sent[1].headers.value("x-qiro-nonce"));

        server.script(c.path, dropped);
        server.script(c.path, dropped);
        EXPECT_EQ(failureCode([&] { run<void>(http, [&] { return c.call(http); }); }),
                  AgentError::Code::networkConnectionLost);
        EXPECT_EQ(server.requestsTo(c.path).size(), before + 4) << "two tries, never a third";
        for (const FakeHandoffServer::Request& r : server.requestsTo(c.path).mid(before + 2))
            EXPECT_TRUE(r.signatureValid) << r.refusal.toStdString();
    }
}

TEST_F(TransportTest, ASlowServerMeetsTheDeadline) {
    enroll();
    Reply stalled;
    stalled.mode = Reply::Body::stalled;
    server.script("/v1/talk", stalled);
    QFuture<QByteArray> pending = start<QByteArray>([this] { return http->talk("{}"); });
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/v1/talk").size() == 1 && scheduler->pending() >= 1; }));
    scheduler->advance(AgentHTTP::kDeadlineSeconds - 1);
    EXPECT_FALSE(waitUntil([&] { return pending.isFinished(); }, 100));
    scheduler->advance(1);
    EXPECT_EQ(failureCode([&] { awaitResult(pending); }), AgentError::Code::timedOut);
}

TEST_F(TransportTest, CancellingAbortsTheRequest) {
    enroll();
    Reply stalled;
    stalled.mode = Reply::Body::stalled;
    server.script("/v1/talk", stalled);
    CancelToken cancel;
    QFuture<QByteArray> pending = start<QByteArray>([this, cancel] { return http->talk("{}", cancel); });
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/v1/talk").size() == 1; }));
    cancel.cancel();
    EXPECT_EQ(failureCode([&] { awaitResult(pending); }), AgentError::Code::cancelled);

    // A token cancelled before the call sends nothing.
    EXPECT_EQ(failureCode([&] { run([this, cancel] { return http->talk("{}", cancel); }); }), AgentError::Code::cancelled);
    EXPECT_EQ(server.requestsTo("/v1/talk").size(), 1);
}

TEST_F(TransportTest, NoServerIsASessionError) {
    AgentHTTP* nowhere = nullptr;
    {
        FakeHandoffServer gone;  // a port nothing listens on any more
        nowhere = make(gone.url(), true);
    }
    EXPECT_EQ(failureCode([&] { run<QByteArray>(nowhere, [nowhere] { return nowhere->talk("{}"); }); }),
              AgentError::Code::cannotConnectToHost);
}

}  // namespace
}  // namespace qiro::test
