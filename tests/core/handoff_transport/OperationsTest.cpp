// The requests the link makes: their bodies and how their replies are read.

#include "TransportFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qiro::test {
namespace {

using Reply = FakeHandoffServer::Reply;

Reply ok(QByteArray body) {
    Reply r;
    r.body = std::move(body);
    return r;
}

QJsonObject bodyOf(const FakeHandoffServer::Request& r) { return QJsonDocument::fromJson(r.body).object(); }

TEST_F(TransportTest, EnrolSendsTheCodeAndThePublicKey) {
    server.script("/v1/enroll", ok({}));  // any success status enrols, whatever the code
    run([this] { return http->enroll(QString()); });
    const QJsonObject body = bodyOf(server.requests().last());
    EXPECT_EQ(body.keys(), (QStringList{"code", "publicKey"}));
    EXPECT_EQ(body.value("code").toString("missing"), QString());
    EXPECT_EQ(body.value("publicKey").toString(), call(http, [this] { return *http->publicKey(); }));
    EXPECT_EQ(server.enrolledDevices().size(), 1);

    // A refused code is the server's refusal.
    AgentHTTP* other = make(server.url(), true);
    server.script("/v1/enroll", [] { Reply r; r.status = 409; return r; }());
    EXPECT_EQ(failureCode([&] { run<void>(other, [other] { return other->enroll("bad"); }); }), AgentError::Code::refused);
}

TEST_F(TransportTest, SendPostsTheWholeCommandToItsPath) {
    enroll();
    const AgentCommand command = AgentCommand::answerChoice("run-9", 1);
    run([this, command] { return http->send(command); });
    const auto& request = server.requests().last();
    EXPECT_EQ(request.target, "/v1/answer");
    EXPECT_EQ(request.body, command.encoded());
    EXPECT_EQ(bodyOf(request).value("commandId").toString(), command.commandId);
}

TEST_F(TransportTest, ListKeepsWellFormedItems) {
    enroll();
    server.script("/v1/list", ok(R"({"items":[
        {"title":"Buy milk","qiro":false,"project":"Home","due":"tomorrow","priority":2,"label":"errand"},
        {"title":"No flag"},
        {"qiro":true},
        {},
        {"title":"Odd fields","qiro":true,"priority":"2","project":7,"due":null}
      ]})"));
    const AgentListRequest request{"milk and eggs", "buy milk", {"Home", "Work"}, {"errand"}, "2025-03-01"};
    const QList<AgentListItem> items = run([this, request] { return http->list(request); });
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (AgentListItem{"Buy milk", "Home", "tomorrow", 2, "errand", false}));
    EXPECT_EQ(items[1], (AgentListItem{"Odd fields", "", "", 4, "", true}));
    const QJsonObject sent = bodyOf(server.requests().last());
    EXPECT_EQ(sent.value("projects").toArray().size(), 2);
    EXPECT_EQ(sent.value("today").toString(), "2025-03-01");
    EXPECT_EQ(sent.keys(), (QStringList{"labels", "projects", "said", "sentence", "today"}));

    server.script("/v1/list", ok(R"({"items":[]})"));
    EXPECT_TRUE(run([this, request] { return http->list(request); }).isEmpty());
    for (const QByteArray& bad : {QByteArray(R"({})"), QByteArray(R"({"items":{}})"), QByteArray(R"({"items":[1]})"),
                                  QByteArray(R"([])")}) {
        server.script("/v1/list", ok(bad));
        EXPECT_EQ(failureCode([&] { run([this, request] { return http->list(request); }); }), AgentError::Code::cannotParseResponse)
            << bad.toStdString();
    }
    server.script("/v1/list", ok("not json"));
    EXPECT_EQ(failureCode([&] { run([this, request] { return http->list(request); }); }), AgentError::Code::dataCorrupted);
}

TEST_F(TransportTest, BriefEditTakesTheFirstEdit) {
    enroll();
    server.script("/v1/brief", ok(R"({"edits":[{"why":"Shorter"}]})"));
    EXPECT_EQ(run([this] { return http->briefEdit("said", "Home", "brief"); }), (BriefEdit{"Shorter", "", "", ""}));
    EXPECT_EQ(bodyOf(server.requests().last()).keys(), (QStringList{"brief", "project", "said"}));
    server.script("/v1/brief", ok(R"({"edits":[{"why":"W","old":"a","add":"b","section":"How to work"},{"why":"ignored"}]})"));
    EXPECT_EQ(run([this] { return http->briefEdit("s", "p", "b"); }), (BriefEdit{"W", "a", "b", "How to work"}));
    for (const QByteArray& bad : {QByteArray(R"({"edits":[{}]})"), QByteArray(R"({"edits":[]})"),
                                  QByteArray(R"({"edits":[{"why":3}]})")}) {
        server.script("/v1/brief", ok(bad));
        EXPECT_EQ(failureCode([this] { run([this] { return http->briefEdit("s", "p", "b"); }); }),
                  AgentError::Code::cannotParseResponse)
            << bad.toStdString();
    }
}

TEST_F(TransportTest, EventsReadABatch) {
    enroll();
    server.appendEvent({{"runId", "r1"}, {"taskId", "t1"}, {"status", "working"}});
    server.appendEvent({{"runId", "r1"}, {"taskId", "t1"}, {"status", "question"}, {"reply", QJsonObject{{"kind", "question"}, {"text", "Which?"}, {"options", QJsonArray{"a", "b"}}, {"suggested", 0}}}});
    const AgentEventPage all = run([this] { return http->events(0); });
    ASSERT_EQ(all.events.size(), 2);
    EXPECT_FALSE(all.more);
    EXPECT_EQ(all.events[1].sequence, 2);
    EXPECT_EQ(all.events[1].run.reply->options, (QStringList{"a", "b"}));
    EXPECT_EQ(run([this] { return http->events(1); }).events.size(), 1);
    EXPECT_EQ(run([this] { return http->events(-1); }).events.size(), 2);
    EXPECT_EQ(server.requests().last().target, "/v1/events?after=-1");

    server.script("/v1/events", ok(R"({"events":[]})"));
    EXPECT_TRUE(run([this] { return http->events(0); }).events.isEmpty());
    for (const QByteArray& bad : {QByteArray("{}"), QByteArray(R"({"events":3})"), QByteArray("["),
                                  QByteArray(R"({"other":[{"sequence":1}]})")}) {
        server.script("/v1/events", ok(bad));
        EXPECT_EQ(failureCode([this] { run([this] { return http->events(0); }); }), AgentError::Code::dataCorrupted)
            << bad.toStdString();
    }
}

// One event that cannot be read never holds up the stream: it comes back
// marked, with the number it has in the stream, and the link passes over it.
TEST_F(TransportTest, AnEventThatCannotBeReadKeepsItsNumber) {
    enroll();
    const QByteArray good = R"({"sequence":N,"run":{"runId":"r","taskId":"t","status":"working"}})";
    const auto event = [&](int n) { return QByteArray(good).replace("N", QByteArray::number(n)); };
    struct Case {
        const char* name;
        QByteArray body;
        QList<std::int64_t> readable, unreadable;  // by sequence
        bool more;
    };
    const std::vector<Case> cases{
        {"not an event", "{\"events\":[{\"sequence\":8}," + event(9) + "]}", {9}, {8}, false},
        {"not an object", "{\"events\":[" + event(8) + ",3]}", {8}, {9}, false},
        {"broken text after a whole event", "{\"events\":[" + event(8) + ",{\"sequ", {8}, {9}, true},
        {"broken after the array", "{\"events\":[" + event(8) + "]", {8}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/v1/events", ok(c.body));
        const AgentEventPage page = run([this] { return http->events(7); });
        QList<std::int64_t> readable, unreadable;
        for (const AgentEvent& e : page.events)
            (e.unreadable.isEmpty() ? readable : unreadable).append(e.sequence);
        EXPECT_EQ(readable, c.readable);
        EXPECT_EQ(unreadable, c.unreadable);
        EXPECT_EQ(page.more, c.more);
    }
}

// Over the 2,000,000-byte cap the page is read as far as the cap: the whole
// events before the cut come back and reading goes on from them; an event
// that is itself past the cap is passed over by its number.
TEST_F(TransportTest, AnEventPastTheCapIsPassedOverAndTheRestStillArrives) {
    enroll();
    const auto runObject = [](const char* id, QString text = {}) {
        QJsonObject r{{"runId", id}, {"taskId", "t1"}, {"status", "working"}};
        if (!text.isEmpty()) r.insert("reply", QJsonObject{{"kind", "plan"}, {"text", text}});
        return r;
    };
    server.appendEvent(runObject("r1"));
    server.appendEvent(runObject("r2", QString(2'100'000, u'x')));
    server.appendEvent(runObject("r3"));
    const AgentEventPage first = run([this] { return http->events(0); });
    ASSERT_EQ(first.events.size(), 1);
    EXPECT_EQ(first.events[0].run.runId, "r1");
    EXPECT_TRUE(first.more) << "the reply stopped at the cap";
    const AgentEventPage second = run([this] { return http->events(1); });
    ASSERT_EQ(second.events.size(), 1);
    EXPECT_EQ(second.events[0].sequence, 2);
    EXPECT_FALSE(second.events[0].unreadable.isEmpty()) << "over the cap by itself";
    EXPECT_TRUE(second.more);
    const AgentEventPage third = run([this] { return http->events(2); });
    ASSERT_EQ(third.events.size(), 1);
    EXPECT_EQ(third.events[0].run.runId, "r3");
    EXPECT_FALSE(third.more);
}

TEST_F(TransportTest, TalkReturnsTheReplyAsItCame) {
    enroll();
    server.script("/v1/talk", ok("\x01 not even json"));
    EXPECT_EQ(run([this] { return http->talk(R"({"message":"hi ✓"})"); }), "\x01 not even json");
    EXPECT_EQ(server.requests().last().body, QString(R"({"message":"hi ✓"})").toUtf8());
}

}  // namespace
}  // namespace qiro::test
