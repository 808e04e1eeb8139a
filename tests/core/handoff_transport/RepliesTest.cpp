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
    EXPECT_TRUE(run([this] { return http->events(0); }).isEmpty());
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
