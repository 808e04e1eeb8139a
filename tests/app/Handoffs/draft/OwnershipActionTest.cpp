// A completion box's ownership action, decided in one place: a table of the
// box's states to the action and its name, and each action run on a task of
// the model (the row, the box's named action and the hold all run it so).

#include "app/Handoffs/model/HandoffRig.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Handoffs/HoldCompletionRules.h"
#include "Qiro/Rows/RowBoxAccessibility.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(OwnershipAction, EachStateHasOneActionAndOneName) {
    const struct {
        bool done, withKiv;
        const char* action;
        const char* name;
    } cases[] = {
        {false, false, "handOff", "Give to Kiv"},
        {false, true, "takeBack", "Take back from Kiv"},
        {true, false, "complete", "Undo completion"},
        {true, true, "complete", "Undo completion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "done " << c.done << ", with Kiv " << c.withKiv);
        const QString action = HoldCompletionRules::ownershipAction(c.done, c.withKiv);
        EXPECT_EQ(action, QString::fromLatin1(c.action));
        EXPECT_EQ(HoldCompletionRules::ownershipActionName(action), QString::fromLatin1(c.name));
        // The box's named action (Kiv's face shown or not) and the row box's
        // spoken action say the same.
        EXPECT_EQ(HoldCompletionRules::namedAction(c.done, c.withKiv ? QStringLiteral("working") : QString()),
                  QString::fromLatin1(c.name));
        const RowBoxAccessibility spoken = rowBoxAccessibility(QStringLiteral("T"), c.done, false, c.withKiv, c.withKiv);
        EXPECT_EQ(spoken.action, action);
        EXPECT_EQ(spoken.actionName, QString::fromLatin1(c.name));
    }
}

class OwnershipRunTest : public test::HandoffFixture {
protected:
    QUuid task = rig.addTask(QStringLiteral("Call the plumber"));
    QString id() const { return idText(task); }
    QString state() const { return model.handoffs()->handoffStateName(id()); }
};

TEST_F(OwnershipRunTest, TheDecidedActionRunsOnTheTask) {
    Handoffs& handoffs = *model.handoffs();
    // An open task nobody has goes to Kiv.
    EXPECT_EQ(handoffs.runOwnership(id(), false, false), QStringLiteral("handOff"));
    EXPECT_EQ(state(), QStringLiteral("working"));
    // With Kiv it comes back.
    EXPECT_EQ(handoffs.runOwnership(id(), false, true), QStringLiteral("takeBack"));
    EXPECT_EQ(state(), QStringLiteral("takenBack"));
    // Completing, then the same action on the done box undoes it.
    handoffs.runOwnershipAction(id(), QStringLiteral("complete"));
    EXPECT_TRUE(model.completion()->isPendingCompletion(task));
    EXPECT_EQ(handoffs.runOwnership(id(), true, false), QStringLiteral("complete"));
    EXPECT_FALSE(model.completion()->isPendingCompletion(task));
    EXPECT_FALSE(rig.task(task).isCompleted());
    // A name that is no action, or text that is no id, does nothing.
    handoffs.runOwnershipAction(id(), QStringLiteral("delete"));
    handoffs.runOwnershipAction(QStringLiteral("not an id"), QStringLiteral("complete"));
    EXPECT_FALSE(model.completion()->isPendingCompletion(task));
    EXPECT_EQ(state(), QStringLiteral("takenBack"));
}

}  // namespace
}  // namespace qiro
