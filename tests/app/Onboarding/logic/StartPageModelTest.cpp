// What the start page shows beside its flow: nothing until QML has handed it
// all it reads, then the start task and whether it can still be given, with
// hints that follow the connection.

#include "StartRig.h"

#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Onboarding/StartPageModel.h"
#include "Qiro/PageViews/PageViews.h"

namespace qiro::test {
namespace {

TEST(StartPageFacts, ShowNothingUntilEveryInputIsSetThenTheStartTask) {
    StartRig s;
    s.launch();
    ASSERT_TRUE(s.model().onboarding()->addStartTask(QStringLiteral("Call Dad sunday 6pm")));
    const QString taskID = idText(s.model().onboarding()->startTask()->id());

    StartPageModel facts;
    facts.setViews(s.model().pageViews());
    facts.setHandoffs(s.model().handoffs());
    facts.setPreferences(s.model().preferences());
    EXPECT_EQ(facts.taskID(), QString()) << "no connection given yet";
    EXPECT_FALSE(facts.giveable());
    EXPECT_TRUE(facts.hints().isEmpty());

    facts.setConnection(s.model().routerConnection());
    EXPECT_EQ(facts.taskID(), taskID);
    EXPECT_TRUE(facts.giveable());
    ASSERT_EQ(facts.hints().size(), 2);
    EXPECT_TRUE(facts.hints().at(1).startsWith(QStringLiteral("Kiv can search the web"))) << "no local model";

    // A local model becomes the connection: the hint follows on the next turn.
    s.connectLocal();
    s.turn();
    ASSERT_EQ(facts.hints().size(), 2);
    EXPECT_EQ(facts.hints().at(1), QStringLiteral("Drafts and answers from your task. It can't look things up."));

    // Taking an input away empties it again.
    facts.setHandoffs(nullptr);
    EXPECT_EQ(facts.taskID(), QString());
    EXPECT_FALSE(facts.giveable());
}

}  // namespace
}  // namespace qiro::test
