// The key check and the browser sign-in of the start flow against a local fake
// of OpenRouter (key status and key exchange) and a fake browser.

#include "app/Onboarding/logic/StartRig.h"

#include "QiroCore/Secrets/FakeSecretService.h"
#include "support/FakeHttpServer.h"
#include "support/ManualTimers.h"
#include "Qiro/RouterConnection/RouterConnection.h"

#include <QTcpSocket>
#include <QUrlQuery>
#include <QUrl>

namespace qiro::test {
namespace {

using Step = StartFlow::Step;
using KeyKind = StartFlow::KeyState::Kind;

constexpr const char* kKeyPath = "/api/v1/key";
constexpr const char* kExchangePath = "/api/v1/auth/keys";
const QString kRouterKey = QStringLiteral("sk-or-v1-0123456789abcdef");

class StartConnect : public ::testing::Test {
protected:
    void SetUp() override {
        s.launch();
        s.model().onboarding()->addStartTask(QStringLiteral("Call Dad"));
        s.model().onboarding()->setRouterClient(OpenRouterClient(OpenRouterClient::chatURL(),
                                                   server.url(QLatin1String(kKeyPath)),
                                                   server.url(QLatin1String(kExchangePath)), 30, {},
                                                   ClientServices{requests, clock}));
    }
    void toKeyStep() {
        s.flow().setStep(Step::doors);
        s.model().onboarding()->useKeyInstead();
    }
    bool settlesTo(KeyKind kind) {
        return s.waitFor([&] { return s.flow().keyState().kind == kind; });
    }

    StartRig s;
    FakeHttpServer server;
    std::shared_ptr<ManualTimers> requests = std::make_shared<ManualTimers>();
    std::shared_ptr<ManualTimers> clock = std::make_shared<ManualTimers>();
};

TEST_F(StartConnect, KeysOfOtherKindsAreAnsweredAtOnceWithoutARequest) {
    toKeyStep();
    const struct {
        const char* typed;
        StartFlow::KeyState state;
        const char* firstLine;
    } cases[] = {
        {"sk-ant-api03-x", {KeyKind::otherProvider, "Anthropic"}, "That looks like an Anthropic key."},
        {"AIzaSyB", {KeyKind::otherProvider, "Google"}, "That looks like a Google key."},
        {"sk-proj-1", {KeyKind::otherProvider, "OpenAI"}, "That looks like a OpenAI key."},
        {"hello", {KeyKind::notAKey, {}}, "That doesn't look like an OpenRouter key."},
    };
    for (const auto& c : cases) {
        s.model().onboarding()->checkStartKey(QString::fromUtf8(c.typed));
        EXPECT_EQ(s.flow().keyState(), c.state) << c.typed;
        EXPECT_EQ(StartFlow::keyMessageLines(c.state).first, QString::fromUtf8(c.firstLine));
    }
    EXPECT_EQ(StartFlow::keyMessageLines({KeyKind::notAKey, {}}).second, QStringLiteral("They start with sk-or-."));
    s.model().onboarding()->checkStartKey(QStringLiteral(" \n "));
    EXPECT_EQ(s.flow().keyState().kind, KeyKind::notAKey) << "blank: no change";
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(StartConnect, AnAcceptedKeyIsSavedOnceAndTheFlowMovesOn) {
    toKeyStep();
    server.script(kKeyPath, FakeHttpReply::json(200, R"({"data":{"limit_remaining":null}})"));
    s.model().onboarding()->checkStartKey(kRouterKey + QStringLiteral("\n"));
    s.model().onboarding()->checkStartKey(kRouterKey);  // a second submit while checking
    EXPECT_EQ(s.flow().keyState().kind, KeyKind::checking);
    ASSERT_TRUE(s.waitFor([&] { return s.flow().step() == Step::give; }));
    EXPECT_EQ(server.requestCount(kKeyPath), 1);
    EXPECT_EQ(server.requests()[0].header("Authorization"), QByteArray("Bearer ") + kRouterKey.toUtf8());
    EXPECT_TRUE(s.model().routerConnection()->hasRouterKey());
    EXPECT_EQ(s.flow().keyState().kind, KeyKind::empty);
}

TEST_F(StartConnect, RefusedKeysMapToTheirStates) {
    const struct {
        FakeHttpReply reply;
        KeyKind kind;
    } cases[] = {
        {FakeHttpReply::json(401, "{}"), KeyKind::rejected},
        {FakeHttpReply::json(402, "{}"), KeyKind::noCredit},
        {FakeHttpReply::json(200, R"({"data":{"limit_remaining":0}})"), KeyKind::noCredit},
        {FakeHttpReply::json(500, "{}"), KeyKind::unreachable},
    };
    toKeyStep();
    int asked = 0;
    for (const auto& c : cases) {
        server.script(kKeyPath, c.reply);
        s.model().onboarding()->checkStartKey(kRouterKey);
        ++asked;
        EXPECT_TRUE(s.waitFor([&] {
            return server.requestCount(kKeyPath) == asked && s.flow().keyState().kind != KeyKind::checking;
        }));
        EXPECT_EQ(s.flow().keyState().kind, c.kind) << asked;
        EXPECT_EQ(s.flow().step(), Step::key);
    }
    EXPECT_FALSE(s.model().routerConnection()->hasRouterKey());
}

TEST_F(StartConnect, ASlowServiceIsSlow) {
    toKeyStep();
    server.script(kKeyPath, FakeHttpReply::of(FakeHttpReply::Kind::hang));
    s.model().onboarding()->checkStartKey(kRouterKey);
    ASSERT_TRUE(s.waitFor([&] { return server.requestCount(kKeyPath) == 1; }));
    requests->advance(31);
    EXPECT_TRUE(settlesTo(KeyKind::slow));
}

TEST_F(StartConnect, AResultAfterTheStepMovedSavesNothing) {
    toKeyStep();
    FakeHttpReply held = FakeHttpReply::json(200, R"({"data":{}})");
    held.held = true;
    server.script(kKeyPath, held);
    s.model().onboarding()->checkStartKey(kRouterKey);
    ASSERT_TRUE(s.waitFor([&] { return server.requestCount(kKeyPath) == 1; }));
    s.flow().back();
    server.release();
    s.waitFor([&] { return false; }, 200);
    EXPECT_FALSE(s.model().routerConnection()->hasRouterKey());
    s.model().onboarding()->useKeyInstead();
    EXPECT_EQ(s.flow().keyState().kind, KeyKind::empty);
}

// MARK: Sign-in

// The browser: returns to the sign-in's listener with a code.
void completeInBrowser(const QUrl& page) {
    const QUrl callback(QUrlQuery(page).queryItemValue(QStringLiteral("callback_url"), QUrl::FullyDecoded));
    auto* browser = new QTcpSocket();
    QObject::connect(browser, &QTcpSocket::connected, browser, [browser, callback] {
        const QByteArray state = callback.path().mid(1).toUtf8();
        browser->write("GET /" + state + "?code=c0de&state=" + state + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    });
    QObject::connect(browser, &QTcpSocket::disconnected, browser, &QObject::deleteLater);
    browser->connectToHost(QHostAddress::LocalHost, quint16(callback.port()));
}

TEST_F(StartConnect, ASignInThatCompletesConnectsAndMovesOn) {
    server.script(kExchangePath, FakeHttpReply::json(200, R"({"key":"sk-or-v1-fresh"})"));
    s.detector->browser = completeInBrowser;
    s.flow().setStep(Step::doors);
    s.model().onboarding()->chooseStartDoor(StartDoor::openRouter);
    EXPECT_EQ(s.flow().signIn(), StartFlow::SignIn::waiting);
    EXPECT_TRUE(s.flow().doorLine()->startsWith(QStringLiteral("Waiting for OpenRouter in your browser.")));
    EXPECT_TRUE(s.flow().showsKeyFallback());
    ASSERT_TRUE(s.waitFor([&] { return s.flow().step() == Step::give; }));
    EXPECT_TRUE(s.model().routerConnection()->hasRouterKey());
    EXPECT_EQ(s.flow().signIn(), StartFlow::SignIn::idle);
    EXPECT_EQ(s.flow().doorLine(), std::nullopt);
}

// A key the service accepts but the keyring cannot keep: the key step says
// why and stays; a signed-in key that cannot be kept ends the browser wait
// with the same sentence.
TEST_F(StartConnect, AKeyThatCannotBeKeptSaysWhyAndMovesNowhere) {
    QTemporaryDir folder;
    auto keyring = std::make_shared<FakeSecretService>();
    keyring->setFailingWrites(true);
    s.model().routerConnection()->setCredentialFile(
        OpenRouterKeyFile{folder.filePath(QStringLiteral("openrouter-key")), keyring, {}});
    toKeyStep();
    server.script(kKeyPath, FakeHttpReply::json(200, R"({"data":{"limit_remaining":null}})"));
    s.model().onboarding()->checkStartKey(kRouterKey);
    ASSERT_TRUE(settlesTo(KeyKind::unsaved));
    EXPECT_EQ(s.flow().keyState().text, RouterConnection::saveFailedSentence());
    EXPECT_EQ(s.flow().step(), Step::key);
    EXPECT_FALSE(s.model().routerConnection()->hasRouterKey());

    server.script(kExchangePath, FakeHttpReply::json(200, R"({"key":"sk-or-v1-fresh"})"));
    s.detector->browser = completeInBrowser;
    s.flow().setStep(Step::doors);
    s.model().onboarding()->chooseStartDoor(StartDoor::openRouter);
    ASSERT_TRUE(s.waitFor([&] { return s.flow().signIn() == StartFlow::SignIn::ended; }));
    EXPECT_EQ(s.flow().doorLine(), RouterConnection::saveFailedSentence());
    EXPECT_EQ(s.flow().step(), Step::doors);
    EXPECT_FALSE(s.model().routerConnection()->hasRouterKey());
}

TEST_F(StartConnect, ABrowserThatNeverReturnsEndsUnfinishedAndEscapeCancels) {
    s.flow().setStep(Step::doors);
    s.model().onboarding()->chooseStartDoor(StartDoor::openRouter);
    ASSERT_TRUE(s.waitFor([&] { return !s.detector->opened.isEmpty(); }));
    clock->advance(300);
    ASSERT_TRUE(s.waitFor([&] { return s.flow().signIn() == StartFlow::SignIn::ended; }));
    EXPECT_EQ(s.flow().doorLine(), QStringLiteral("The sign-in didn't finish. You can try again."));
    EXPECT_TRUE(s.flow().showsKeyFallback());

    s.model().onboarding()->chooseStartDoor(StartDoor::openRouter);
    s.model().onboarding()->escapeStartStep();
    EXPECT_EQ(s.flow().signIn(), StartFlow::SignIn::ended);
    EXPECT_EQ(s.flow().doorLine(), QStringLiteral("Sign-in canceled."));
    s.model().onboarding()->escapeStartStep();
    EXPECT_EQ(s.flow().step(), Step::give) << "a start task exists";
}

TEST_F(StartConnect, AKeyArrivingAfterCancellingIsDropped) {
    FakeHttpReply held = FakeHttpReply::json(200, R"({"key":"sk-or-v1-late"})");
    held.held = true;
    server.script(kExchangePath, held);
    s.detector->browser = completeInBrowser;
    s.flow().setStep(Step::doors);
    s.model().onboarding()->chooseStartDoor(StartDoor::openRouter);
    ASSERT_TRUE(s.waitFor([&] { return server.requestCount(kExchangePath) == 1; }));
    s.model().onboarding()->chooseStartDoor(StartDoor::gmail);
    server.release();
    s.waitFor([&] { return false; }, 200);
    EXPECT_FALSE(s.model().routerConnection()->hasRouterKey());
    EXPECT_EQ(s.flow().doorLine(), QStringLiteral("Kiv can't use Gmail yet."));
}

}  // namespace
}  // namespace qiro::test
