// Enrolling this computer: the typed checks, the enrolment job, one enrolment
// at a time, another server, and the owner's ticket with its retry.

#include "ConnectionRig.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Briefs/Briefs.h"
#include "QiroCore/Handoff/AgentError.h"

namespace qiro::test {
namespace {

// A launched rig with the server route on and no server yet.
class EnrolmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.launch();
        env.router().setCloudHandoffs(true);
    }
    ConnectionRig env;
};

TEST_F(EnrolmentTest, TypedChecksAskAgainAndStartNothing) {
    struct Case {
        const char* name;
        QString address;
        QString code;
    };
    const QString suffix = agentDomainSuffix();
    const std::vector<Case> cases{
        {"http", QStringLiteral("http://kiv.example") + suffix, QStringLiteral("code")},
        {"capital scheme", QStringLiteral("HTTPS://kiv.example") + suffix, QStringLiteral("code")},
        {"a path", QStringLiteral("https://kiv.example") + suffix + QStringLiteral("/v1"), QStringLiteral("code")},
        {"a query", QStringLiteral("https://kiv.example") + suffix + QStringLiteral("/?a=1"), QStringLiteral("code")},
        {"a fragment", QStringLiteral("https://kiv.example") + suffix + QStringLiteral("#top"), QStringLiteral("code")},
        {"another domain", QStringLiteral("https://kiv.example.com"), QStringLiteral("code")},
        {"a user name", QStringLiteral("https://me@kiv.example") + suffix, QStringLiteral("code")},
        {"not a URL", QStringLiteral("kiv example"), QStringLiteral("code")},
        {"an empty code", kServerA, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.enrol(c.address, c.code);
        env.settle();
        EXPECT_EQ(env.model().handoffs()->connectionError().value_or(QString()), AgentConnection::enrollmentPrompt());
        EXPECT_FALSE(env.model().handoffs()->connectionSaving());
        EXPECT_TRUE(env.endpoints.isEmpty());
        EXPECT_EQ(env.link(), nullptr);
    }
    EXPECT_TRUE(AgentConnection::enrollmentPrompt().contains(suffix));
}

TEST_F(EnrolmentTest, ATypedEnrolmentConnectsSavesTheAddressAndResumes) {
    // A code of one space passes: the code is taken as typed.
    env.enrol(kServerA, QStringLiteral(" "));
    EXPECT_TRUE(env.model().handoffs()->connectionSaving());
    env.settle();
    EXPECT_FALSE(env.model().handoffs()->connectionSaving());
    EXPECT_FALSE(env.model().handoffs()->connectionError().has_value());
    EXPECT_EQ(env.endpoints, QStringList{kServerA});
    EXPECT_EQ(env.transport().enrolled, QStringList{QStringLiteral(" ")});
    ASSERT_NE(env.link(), nullptr);
    EXPECT_TRUE(env.link()->journal().enrolled);
    EXPECT_FALSE(env.link()->isSuspended());
    EXPECT_EQ(env.savedAddress().value_or(QString()), kServerA);
    EXPECT_TRUE(env.model().talkSession()->openRouterConnected());
    EXPECT_TRUE(env.model().handoffs()->hasHandoffConnection());

    // A hand-off now really goes to the server.
    const QUuid id = env.rig.addTask(QStringLiteral("Renew the passport"));
    env.model().handoffs()->handOffTask(id, false, false, nullptr);
    env.settle();
    ASSERT_TRUE(env.server().agentRuns().contains(id));
    ASSERT_TRUE(waitUntil([&] { return !env.transport().sent.isEmpty(); }));
    EXPECT_EQ(env.transport().sent.first().path, QStringLiteral("/v1/runs"));
}

TEST_F(EnrolmentTest, BriefQuestionsGoThroughTheEnrolledLink) {
    env.enrol(kServerA, QStringLiteral("code"));
    env.settle();
    const QUuid project = env.rig.addProject(QStringLiteral("Garden"));
    env.model().briefs()->setBriefOpen(project);
    env.transport().briefAnswer = BriefEdit{QStringLiteral("You prefer mornings."), QString(),
                                            QStringLiteral("- Calls in the morning"), QString()};
    env.model().briefs()->askAboutBrief(QStringLiteral("I like mornings"), project.toString(QUuid::WithoutBraces));
    ASSERT_TRUE(waitUntil([&] { return !env.model().briefs()->briefReading(); }));
    EXPECT_EQ(env.transport().briefQuestions, QStringList{QStringLiteral("I like mornings @ Garden")});
    ASSERT_TRUE(env.model().briefs()->briefEdit().has_value());
    EXPECT_EQ(env.model().briefs()->briefEdit()->add, QStringLiteral("- Calls in the morning"));
}

TEST_F(EnrolmentTest, AFailedEnrolmentSaysSoAndKeepsTheLink) {
    env.nextEnrollFailure = AgentError(AgentError::Code::userAuthenticationRequired);
    env.enrol(kServerA, QStringLiteral("wrong"));
    env.settle();
    EXPECT_EQ(env.model().handoffs()->connectionError().value_or(QString()), AgentConnection::enrollFailedText);
    EXPECT_FALSE(env.model().handoffs()->connectionSaving());
    EXPECT_FALSE(env.model().talkSession()->openRouterConnected());
    EXPECT_NE(env.link(), nullptr);
    EXPECT_FALSE(env.savedAddress().has_value());
}

TEST_F(EnrolmentTest, ASecondEnrolmentWhileSavingAsksAgainAndTheFirstGoesOn) {
    env.enrol(kServerA, QStringLiteral("first"));
    env.model().handoffs()->setConnectionServerDraft(kServerB);
    env.model().handoffs()->enrollWithServer(QStringLiteral("second"));
    EXPECT_EQ(env.model().handoffs()->connectionError().value_or(QString()), AgentConnection::enrollmentPrompt());
    env.settle();
    EXPECT_EQ(env.endpoints, QStringList{kServerA});
    EXPECT_EQ(env.transport().enrolled, QStringList{QStringLiteral("first")});
    EXPECT_TRUE(env.model().talkSession()->openRouterConnected());
    EXPECT_FALSE(env.model().handoffs()->connectionError().has_value());
}

TEST_F(EnrolmentTest, ReEnrollingWithTheSameServerReusesTheLink) {
    env.enrol(kServerA, QStringLiteral("first"));
    env.settle();
    std::shared_ptr<AgentLink> link = env.link();
    // The same server written with a trailing "/": the link and its journal stay,
    // and the address as typed now is the one saved.
    env.enrol(kServerA + QStringLiteral("/"), QStringLiteral("again"));
    env.settle();
    EXPECT_EQ(env.link(), link);
    EXPECT_EQ(env.endpoints, QStringList{kServerA});
    EXPECT_EQ(env.transport().enrolled, (QStringList{QStringLiteral("first"), QStringLiteral("again")}));
    EXPECT_EQ(env.savedAddress().value_or(QString()), kServerA + QStringLiteral("/"));
    EXPECT_FALSE(link->isSuspended());
}

TEST_F(EnrolmentTest, ReEnrollingWithASecondHostSendsNothingToTheFirst) {
    env.enrol(kServerA, QStringLiteral("first"));
    env.settle();
    std::shared_ptr<AgentLink> first = env.link();
    FakeAgentTransport& a = env.transport(0);
    // A hand-off whose start the first server has not taken yet.
    a.sends.push_back(FakeAgentTransport::Step::hold);
    const QUuid id = env.rig.addTask(QStringLiteral("Book the flights"));
    env.model().handoffs()->handOffTask(id, false, false, nullptr);
    env.settle();
    ASSERT_TRUE(waitUntil([&] { return a.sent.size() == 1; }));
    ASSERT_EQ(first->journal().outbox.size(), 1);

    env.enrol(kServerB, QStringLiteral("second"));
    env.settle();
    a.release();
    env.settle();

    EXPECT_EQ(a.sent.size(), 1);  // the held start, and nothing after it: no stop, no enrolment
    EXPECT_EQ(a.enrolled, QStringList{QStringLiteral("first")});
    EXPECT_TRUE(first->isSuspended());
    ASSERT_EQ(env.endpoints, (QStringList{kServerA, kServerB}));
    FakeAgentTransport& b = env.transport(1);
    EXPECT_EQ(b.enrolled, QStringList{QStringLiteral("second")});
    std::shared_ptr<AgentLink> second = env.link();
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->journal().enrolled);
    EXPECT_TRUE(second->journal().outbox.isEmpty());
    EXPECT_TRUE(second->journal().runs.isEmpty());
    EXPECT_EQ(second->journal().cursor, 0);
    EXPECT_TRUE(b.sent.isEmpty());
    // The old server's hand-off is back with the owner.
    EXPECT_FALSE(env.server().agentRuns().contains(id));
    EXPECT_NE(env.model().handoffs()->handoffStateName(id.toString(QUuid::WithoutBraces)), QStringLiteral("working"));
    EXPECT_EQ(env.savedAddress().value_or(QString()), kServerB);
}

TEST_F(EnrolmentTest, AnOwnerTicketEnrolsOnceAndIsConsumed) {
    env.leaveTicket(kServerA);
    Q_EMIT env.connection().systemEvents()->enrollmentReady();
    env.settle();
    EXPECT_EQ(env.endpoints, QStringList{kServerA});
    EXPECT_EQ(env.transport().enrolled, QStringList{kTicketCode});
    EXPECT_EQ(env.model().handoffs()->connectionServerDraft(), kServerA);
    EXPECT_TRUE(env.model().talkSession()->openRouterConnected());
    EXPECT_FALSE(env.ticketLeft());
    EXPECT_FALSE(env.connection().hasEnrollmentRetry());
    EXPECT_FALSE(env.model().handoffs()->connectionError().has_value());
}

TEST_F(EnrolmentTest, ATicketThatDoesNotConnectIsTriedAgainEveryThirtySeconds) {
    env.nextEnrollFailure = AgentError(AgentError::Code::cannotConnectToHost);
    env.leaveTicket(kServerA);
    env.connection().checkOwnerEnrollment();
    env.settle();
    EXPECT_TRUE(env.ticketLeft());
    EXPECT_TRUE(env.connection().hasEnrollmentRetry());
    EXPECT_EQ(env.model().handoffs()->connectionError().value_or(QString()), AgentConnection::enrollFailedText);

    env.rig.advance(29);
    env.settle();
    EXPECT_EQ(env.transports.size(), 1u);
    // The server is back: the retry (on the same link) enrols and consumes the ticket.
    env.transport().enrollFailure.reset();
    env.rig.advance(1);
    env.settle();
    EXPECT_EQ(env.transport().enrolled, QStringList{kTicketCode});
    EXPECT_FALSE(env.ticketLeft());
    EXPECT_FALSE(env.connection().hasEnrollmentRetry());
    EXPECT_TRUE(env.model().talkSession()->openRouterConnected());
}

TEST_F(EnrolmentTest, NoTicketIsQuietAndAnUnreadableOneSaysSoWithoutRetry) {
    env.connection().checkOwnerEnrollment();
    env.settle();
    EXPECT_FALSE(env.model().handoffs()->connectionError().has_value());
    EXPECT_TRUE(env.endpoints.isEmpty());
    EXPECT_FALSE(env.connection().hasEnrollmentRetry());

    env.leaveTicket(kServerA);
    QFile(env.agentFolder + QStringLiteral("/enrollment-code"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    env.connection().checkOwnerEnrollment();
    env.settle();
    EXPECT_EQ(env.model().handoffs()->connectionError().value_or(QString()), AgentConnection::ownerSetupFailedText);
    EXPECT_FALSE(env.connection().hasEnrollmentRetry());
    EXPECT_TRUE(env.endpoints.isEmpty());
}

}  // namespace
}  // namespace qiro::test
