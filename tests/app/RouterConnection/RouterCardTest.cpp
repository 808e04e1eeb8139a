#include "RouterRig.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Model/OpenRouterFailure.h"

#include <gtest/gtest.h>

using namespace qiro;
using namespace qiro::test;

namespace {

struct Face {
    QString line;
    QString title;
    bool disabled;
};

void expectFace(const RouterSettings& card, const Face& face, const char* name) {
    EXPECT_EQ(card.statusLine(), face.line) << name;
    EXPECT_EQ(card.buttonTitle(), face.title) << name;
    EXPECT_EQ(card.buttonDisabled(), face.disabled) << name;
}

void connectKey(RouterRig& r) {
    r.connection.connectRouterKey(kKey);
    ASSERT_TRUE(r.settle());
    ASSERT_TRUE(r.connection.hasRouterKey());
}

TEST(RouterCard, OnlineAndOfflineFaces) {
    RouterRig r;
    r.card.watchRouter(RouterSettings::Watcher::settingsCards);
    expectFace(r.card, {QStringLiteral("Not connected"), QStringLiteral("Sign in"), false}, "idle online");
    r.network->report(false);
    RouterRig::turn();
    expectFace(r.card, {QStringLiteral("Sign-in needs the internet"), QStringLiteral("Sign in"), true}, "idle offline");
    r.card.performRouterAction(0);
    EXPECT_EQ(r.script->signIns, 0);  // a disabled button does nothing
    connectKey(r);
    expectFace(r.card, {QStringLiteral("Connected on this computer · offline"), QStringLiteral("Sign out"), false},
               "key offline");
    r.card.performRouterAction(0);  // no running hand-offs: signs out at once
    ASSERT_TRUE(r.settle());
    expectFace(r.card, {QStringLiteral("Signed out on this computer"), QStringLiteral("Sign in"), true},
               "signed out offline");
    r.network->report(true);
    RouterRig::turn();
    expectFace(r.card, {QStringLiteral("Signed out on this computer"), QStringLiteral("Sign in"), false},
               "signed out online");
}

TEST(RouterCard, OpeningTheSettingsPaneForgetsAFinishedSignOut) {
    RouterRig r;
    connectKey(r);
    r.card.performRouterAction(0);  // no running hand-offs: signs out at once
    ASSERT_TRUE(r.settle());
    ASSERT_EQ(r.card.signInState(), RouterSettings::SignInState::signedOut);
    r.rig.model->capture()->openPalette();
    r.rig.model->sidePane()->showSettingsPane();
    EXPECT_EQ(r.card.signInState(), RouterSettings::SignInState::idle);
    expectFace(r.card, {QStringLiteral("Not connected"), QStringLiteral("Sign in"), false}, "after the pane opened");
}

TEST(RouterCard, NetworkMonitorRunsWhileASurfaceWatches) {
    RouterRig r;
    EXPECT_FALSE(r.network->running);
    r.card.watchRouter(QStringLiteral("settingsCards"));
    r.card.watchRouter(QStringLiteral("accountMenu"));
    EXPECT_TRUE(r.network->running);
    EXPECT_EQ(r.network->starts, 1);
    r.card.unwatchRouter(QStringLiteral("settingsCards"));
    EXPECT_TRUE(r.network->running);
    r.card.unwatchRouter(QStringLiteral("accountMenu"));
    EXPECT_FALSE(r.network->running);
    EXPECT_TRUE(r.card.routerOnline());
}

TEST(RouterCard, BrowserSignInConnectsTheKey) {
    RouterRig r;
    r.card.performRouterAction(0);
    expectFace(r.card, {QStringLiteral("Opening your browser…"), QStringLiteral("Cancel"), true}, "opening");
    RouterRig::turn();
    ASSERT_EQ(r.script->signIns, 1);
    r.script->open(QUrl(QStringLiteral("https://openrouter.ai/auth?x=1")));
    RouterRig::turn();
    EXPECT_EQ(r.script->opened, QList<QUrl>{QUrl(QStringLiteral("https://openrouter.ai/auth?x=1"))});
    expectFace(r.card, {QStringLiteral("Waiting for your browser…"), QStringLiteral("Cancel"), false}, "waiting");
    r.script->signInAnswer.set([] { return kKey; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.card.signInState() == RouterSettings::SignInState::idle; }, 5000));
    EXPECT_EQ(r.connection.routerKey(), kKey);
    EXPECT_EQ(r.storedKey(), kKey);
    EXPECT_EQ(r.script->broughtForward, 1);
    expectFace(r.card, {QStringLiteral("Connected on this computer"), QStringLiteral("Sign out"), false}, "connected");
}

TEST(RouterCard, SignInFailuresTable) {
    const struct {
        const char* name;
        Answer answer;
        RouterSettings::SignInState state;
        Face face;
    } cases[] = {
        {"unfinished", [] () -> QString { throw OpenRouterSignInError(OpenRouterSignInFailure::unfinished); },
         RouterSettings::SignInState::timedOut, {QStringLiteral("Sign-in timed out"), QStringLiteral("Try again"), false}},
        {"unreachable", [] () -> QString { throw OpenRouterSignInError(OpenRouterSignInFailure::unreachable); },
         RouterSettings::SignInState::unreachable,
         {QStringLiteral("Couldn't reach OpenRouter"), QStringLiteral("Try again"), false}},
        {"denied", [] () -> QString { throw OpenRouterSignInError(OpenRouterSignInFailure::denied); },
         RouterSettings::SignInState::failed, {QStringLiteral("Couldn't sign in"), QStringLiteral("Try again"), false}},
        {"other error", [] () -> QString { throw std::runtime_error("boom"); }, RouterSettings::SignInState::failed,
         {QStringLiteral("Couldn't sign in"), QStringLiteral("Try again"), false}},
        {"key refused by the paste rules", [] { return QStringLiteral("two words"); },
         RouterSettings::SignInState::unsaved,
         {QStringLiteral("Couldn't save the connection"), QStringLiteral("Try again"), false}},
    };
    for (const auto& c : cases) {
        RouterRig r;
        r.card.performRouterAction(0);
        RouterRig::turn();
        r.script->signInAnswer.set(c.answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.card.signInState() == c.state; }, 5000)) << c.name;
        expectFace(r.card, c.face, c.name);
        EXPECT_FALSE(r.connection.hasRouterKey()) << c.name;
    }
}

TEST(RouterCard, CancelledSignInOpensNoPageAndConnectsNoLateKey) {
    RouterRig r;
    r.card.performRouterAction(0);
    RouterRig::turn();
    r.script->open(QUrl(QStringLiteral("https://openrouter.ai/auth")));
    RouterRig::turn();
    r.card.performRouterAction(0);  // "Cancel"
    expectFace(r.card, {QStringLiteral("Sign-in canceled"), QStringLiteral("Sign in"), false}, "cancelled");
    EXPECT_TRUE(r.script->signInToken.isCancelled());
    r.script->open(QUrl(QStringLiteral("https://openrouter.ai/auth?again")));
    r.script->signInAnswer.set([] { return kKey; });
    for (int i = 0; i < 5; ++i) RouterRig::turn();
    EXPECT_EQ(r.script->opened.size(), 1);
    EXPECT_FALSE(r.connection.hasRouterKey());
    EXPECT_EQ(r.connection.keyJobsPending(), 0);
    EXPECT_EQ(r.card.signInState(), RouterSettings::SignInState::cancelled);
}

TEST(RouterCard, SignOutAsksOnceWhileDirectRunsWork) {
    const struct {
        int running;
        QString line;
    } cases[] = {
        {2, QStringLiteral("Signing out takes back 2 running tasks")},
        {1, QStringLiteral("Signing out takes back 1 running task")},
    };
    for (const auto& c : cases) {
        RouterRig r;
        connectKey(r);
        r.script->running = c.running;
        r.card.performRouterAction(0);
        EXPECT_TRUE(r.connection.hasRouterKey());
        EXPECT_EQ(r.card.statusLine(), c.line);
        // Moving between the cards dismisses the question.
        r.card.moveSettingsSelection(1);
        EXPECT_EQ(r.card.settingsSelection(), 1);
        EXPECT_FALSE(r.card.routerSignOutConfirmation());
        r.card.moveSettingsSelection(1);
        EXPECT_EQ(r.card.settingsSelection(), 0);
        r.card.performRouterAction(0);
        r.card.performRouterAction(0);
        EXPECT_FALSE(r.connection.hasRouterKey());
        ASSERT_TRUE(r.settle());
        EXPECT_EQ(r.card.statusLine(), QStringLiteral("Signed out on this computer"));
        EXPECT_EQ(r.storedKey(), std::nullopt);
    }
}

TEST(RouterCard, ChatGPTCardOpensItsPage) {
    RouterRig r;
    r.card.performRouterAction(1);
    EXPECT_EQ(r.script->opened, QList<QUrl>{RouterSettings::chatGPTClientPage()});
    EXPECT_EQ(r.script->signIns, 0);
}

TEST(RouterCard, KeyCheckResults) {
    const struct {
        const char* name;
        Answer answer;
        QString line;
        bool keptKey;
        RouterSettings::SignInState state;
    } cases[] = {
        {"accepted", [] { return QString(); }, QStringLiteral("Connection checked."), true,
         RouterSettings::SignInState::idle},
        {"refused", [] () -> QString { throw OpenRouterError(OpenRouterFailure::authentication); },
         QStringLiteral("OpenRouter couldn't use that key. Reconnect to try again."), false,
         RouterSettings::SignInState::refused},
        {"credits", [] () -> QString { throw OpenRouterError(OpenRouterFailure::credits); },
         sentence(OpenRouterFailure::credits), true, RouterSettings::SignInState::idle},
        {"other error", [] () -> QString { throw std::runtime_error("socket"); },
         QStringLiteral("Couldn't reach OpenRouter. You can try again."), true, RouterSettings::SignInState::idle},
    };
    for (const auto& c : cases) {
        RouterRig r;
        connectKey(r);
        r.card.checkRouterConnection();
        EXPECT_TRUE(r.card.routerChecking()) << c.name;
        r.card.checkRouterConnection();  // refused while one runs
        RouterRig::turn();
        EXPECT_EQ(r.script->checks, 1) << c.name;
        EXPECT_EQ(r.script->checkedKey, kKey) << c.name;
        r.script->checkAnswer.set(c.answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !r.card.routerChecking(); }, 5000)) << c.name;
        ASSERT_TRUE(r.settle());
        EXPECT_EQ(r.connection.routerSettingsLine(), c.line) << c.name;
        EXPECT_EQ(r.connection.hasRouterKey(), c.keptKey) << c.name;
        EXPECT_EQ(r.card.signInState(), c.state) << c.name;
        if (!c.keptKey) {
            EXPECT_EQ(r.card.statusLine(), QStringLiteral("OpenRouter stopped accepting this key")) << c.name;
        }
    }
}

// A check whose key was replaced meanwhile is dropped, and no longer blocks
// a check of the new key.
TEST(RouterCard, DroppedCheckDoesNotBlockTheNext) {
    RouterRig r;
    connectKey(r);
    r.card.checkRouterConnection();
    RouterRig::turn();
    const Later<Answer> first = r.script->checkAnswer;
    r.connection.connectRouterKey(QStringLiteral("sk-new"));
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.card.routerChecking());
    first.set([] () -> QString { throw OpenRouterError(OpenRouterFailure::authentication); });
    for (int i = 0; i < 5; ++i) RouterRig::turn();
    EXPECT_EQ(r.connection.routerKey(), QStringLiteral("sk-new"));  // the old key's refusal changed nothing
    EXPECT_EQ(r.connection.routerSettingsLine(), std::nullopt);
    r.card.checkRouterConnection();
    RouterRig::turn();
    EXPECT_EQ(r.script->checks, 2);
    EXPECT_EQ(r.script->checkedKey, QStringLiteral("sk-new"));
}

}  // namespace
