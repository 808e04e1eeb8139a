// The description's writes: coalesced per burst, merged with a change that
// landed underneath, two Undo steps when the edits overlap; and the merge
// rule itself as a table.

#include "app/support/ModelRig.h"

#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/TaskDetail/DescriptionSession.h"
#include "Qiro/TaskDetail/TextMerge.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "app/support/ViewModelFeatures.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;

TEST(TextMergeTest, EditsOfDifferentStretchesMergeAndOverlappingOnesDoNot) {
    struct Case {
        const char* base;
        const char* mine;
        const char* theirs;
        std::optional<const char*> merged;
    };
    const Case cases[] = {
        {"Buy milk. Call Dad.", "Buy oat milk. Call Dad.", "Buy milk. Call Dad at 6.", "Buy oat milk. Call Dad at 6."},
        {"Buy milk. Call Dad.", "Buy milk. Call Dad at 6.", "Buy oat milk. Call Dad.", "Buy oat milk. Call Dad at 6."},
        {"Buy milk.", "Buy milk.", "Buy bread.", "Buy bread."},
        {"Buy milk.", "Buy bread.", "Buy milk.", "Buy bread."},
        {"Buy milk.", "Buy oat milk.", "Buy soy milk.", std::nullopt},
        {"Buy milk.", "Buy milk. A", "Buy milk. B", std::nullopt},
        {"abc", "abcX", "abcX", "abcX"},
        {"", "mine", "theirs", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QString> merged =
            mergeEdits(QString::fromUtf8(c.base), QString::fromUtf8(c.mine), QString::fromUtf8(c.theirs));
        if (c.merged)
            EXPECT_EQ(merged, QString::fromUtf8(*c.merged)) << c.mine << " / " << c.theirs;
        else
            EXPECT_FALSE(merged.has_value()) << c.mine << " / " << c.theirs;
    }
}

class DescriptionSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        task = rig.addTask(QStringLiteral("Plan the trip"),
                           [](TaskItem& t) { t.setDescription(QStringLiteral("Book the train. Pack light.")); });
        test::handFeatures(session, *rig.model);
        session.setTaskIDText(task.toString());
    }
    QString stored() const { return rig.task(task).description(); }
    void typeInto(const QString& text) {
        // One keystroke at a time, as the field reports them.
        QString line = session.text();
        for (const QChar c : text) {
            line += c;
            session.edit(line);
        }
    }

    ModelRig rig;
    QUuid task;
    DescriptionSession session;
};

TEST_F(DescriptionSessionTest, ABurstOfTypingIsOneStoreRevisionAfterThePause) {
    session.setFocused(true);
    const quint64 before = rig.store->revision();
    typeInto(QStringLiteral(" Bring snacks."));
    EXPECT_EQ(rig.store->revision(), before) << "nothing written while typing";
    EXPECT_EQ(stored(), QStringLiteral("Book the train. Pack light."));
    rig.advance(DescriptionSession::kIdleWriteSeconds + 0.01);
    EXPECT_EQ(rig.store->revision(), before + 1);
    EXPECT_EQ(stored(), QStringLiteral("Book the train. Pack light. Bring snacks."));
    typeInto(QStringLiteral("!"));
    session.setFocused(false);
    EXPECT_EQ(rig.store->revision(), before + 2) << "focus loss writes at once";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit description"));
    rig.model->undoToasts()->undo();
    EXPECT_EQ(stored(), QStringLiteral("Book the train. Pack light.")) << "one step from focus gain to loss";
}

TEST_F(DescriptionSessionTest, FocusWithoutAChangeRegistersNothing) {
    session.setFocused(true);
    session.setFocused(false);
    EXPECT_EQ(rig.undoName(), QString());
    EXPECT_FALSE(rig.model->taskDetail()->isAgentEditing(task));
}

TEST_F(DescriptionSessionTest, AnOutsideChangeOfAnotherStretchIsKeptBesideTheTyping) {
    session.setFocused(true);
    typeInto(QStringLiteral(" Bring snacks."));
    rig.store->update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Book the early train. Pack light.")); });
    EXPECT_EQ(session.text(), QStringLiteral("Book the train. Pack light. Bring snacks.")) << "the typing stays";
    rig.advance(DescriptionSession::kIdleWriteSeconds + 0.01);
    EXPECT_EQ(stored(), QStringLiteral("Book the early train. Pack light. Bring snacks."));
    EXPECT_EQ(session.text(), stored());
}

TEST_F(DescriptionSessionTest, OverlappingEditsGiveTwoUndoStepsAndLoseNeither) {
    session.setFocused(true);
    session.edit(QStringLiteral("Book the bus. Pack light."));
    rig.store->update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Book the ferry. Pack light.")); });
    session.setFocused(false);
    EXPECT_EQ(stored(), QStringLiteral("Book the bus. Pack light.")) << "the owner's words are written";
    rig.model->undoToasts()->undo();
    EXPECT_EQ(stored(), QStringLiteral("Book the ferry. Pack light.")) << "Undo brings the other text back";
    rig.model->undoToasts()->undo();
    EXPECT_EQ(stored(), QStringLiteral("Book the train. Pack light."));
}

TEST_F(DescriptionSessionTest, WithoutTypingTheFieldTakesTheStoredText) {
    rig.store->update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Answer kept in the notes.")); });
    EXPECT_EQ(session.text(), QStringLiteral("Answer kept in the notes.")) << "unfocused: follows the store";
    session.setFocused(true);
    rig.store->update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Kiv edited it.")); });
    EXPECT_EQ(session.text(), QStringLiteral("Kiv edited it.")) << "focused but nothing typed: follows too";
    session.setFocused(false);
    EXPECT_EQ(stored(), QStringLiteral("Kiv edited it."));
}

TEST_F(DescriptionSessionTest, FocusLossFlushesBeforeTheHandoffEditReadsTheStore) {
    session.setFocused(true);
    EXPECT_TRUE(rig.model->taskDetail()->isAgentEditing(task));
    typeInto(QStringLiteral(" Now."));
    const int passes = rig.model->taskDetail()->handoffEditPasses();
    // The text is in the store while the task is still marked as edited, so
    // before the mark goes and the hand-off edit reads the store.
    const QString typed = QStringLiteral("Book the train. Pack light. Now.");
    QString seen = stored();
    QObject::connect(rig.store.get(), &Store::snapshotChanged, [&] {
        if (rig.model->taskDetail()->isAgentEditing(task))
            seen = stored();
    });
    session.setFocused(false);
    EXPECT_EQ(seen, typed);
    EXPECT_EQ(rig.model->taskDetail()->handoffEditPasses(), passes + 1);
    EXPECT_FALSE(rig.model->taskDetail()->isAgentEditing(task));
}

TEST_F(DescriptionSessionTest, ADeletedTaskLosesNothingElseAndWritesNothing) {
    session.setFocused(true);
    typeInto(QStringLiteral("x"));
    rig.store->deleteTasks(task);
    session.flush();
    EXPECT_FALSE(rig.exists(task));
}

}  // namespace
}  // namespace qiro
