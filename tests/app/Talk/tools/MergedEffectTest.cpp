// Several changes of one reply as one Undo, over the conversation's state and
// the hand-off drafts alone: the agent-undo entries of the steps are folded
// under a new key with the drafts as they are now, the deltas merged, the
// before side the first change's and the after side the last's.

#include "app/support/StoreAlone.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Talk/MergedTalkEffect.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkAgentUndo.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

class MergedEffectTest : public ::testing::Test, public test::StoreAlone {
public:
    MergedEffectTest() : StoreAlone(QStringLiteral("/merged/effect.json")) {}

    // A change whose hand-off side is kept under its own key.
    TalkMessage change(const QUuid& taskID) {
        TalkAgentUndo undo;
        undo.ids = {taskID};
        undo.before.insert(taskID, TalkHandoff{QUuid::createUuid(), AgentHandoff()});
        const QUuid key = QUuid::createUuid();
        talk.agentUndo.insert(key, undo);
        entries.append(undo);
        TalkMessage message = TalkMessage::reply(QStringLiteral("Changed"));
        message.effect = TalkEffect();
        message.effect->runtimeKey = key;
        message.effect->stopped = {taskID};
        return message;
    }

    TalkState talk;
    HandoffState drafts{*store, scheduler};
    QList<TalkAgentUndo> entries;
};

TEST_F(MergedEffectTest, TheStepsAgentUndoIsOneEntryUnderANewKeyWithTheDraftsOfNow) {
    const QUuid first = addTask(QStringLiteral("Book the hall"));
    const QUuid second = addTask(QStringLiteral("Send the invitations"));
    const QUuid unrelated = QUuid::createUuid();
    talk.agentUndo.insert(unrelated, TalkAgentUndo());
    HandoffDraft working(QString(), QString(), 0);
    drafts.setDraft(second, working);
    const TalkHandoffs now = talkHandoffDrafts(drafts);
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now.value(second).token, drafts.drafts().constFind(second)->token) << "the draft as the assistant reads it";

    const QList<TalkMessage> messages = {change(first), TalkMessage::reply(QStringLiteral("No change")),
                                         change(second)};
    const std::optional<TalkEffect> merged = mergedEffect(messages, talk, now);

    ASSERT_TRUE(merged && merged->runtimeKey);
    EXPECT_EQ(talk.agentUndo.size(), 2) << "the steps' entries became one; others stay";
    EXPECT_TRUE(talk.agentUndo.contains(unrelated));
    EXPECT_EQ(talk.agentUndo.value(*merged->runtimeKey), TalkAgentUndo::combined(entries, now));
    EXPECT_EQ(QSet<QUuid>(merged->stopped.cbegin(), merged->stopped.cend()), (QSet<QUuid>{first, second}));
}

TEST_F(MergedEffectTest, NoneWithoutAnEffect) {
    EXPECT_FALSE(mergedEffect({TalkMessage::reply(QStringLiteral("Nothing changed"))}, talk, {}));
}

}  // namespace
}  // namespace qiro
