// Comments of a task, and the assistant's result: accepting, dismissing,
// editing, keeping the answer in the notes and the comment receipt.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class CommentsResultsTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"));
    TaskItem plain = task(home.id, QStringLiteral("Plain"));
    TaskItem withResult = task(home.id, QStringLiteral("With result"));
    TaskItem repeating = task(home.id, QStringLiteral("Repeating"));

    void SetUp() override {
        withResult.setResult(result(QStringLiteral("Buy oat milk.")));
        withResult.setDescription(QStringLiteral("Shopping"));
        withResult.setQuestion(AgentQuestion(QStringLiteral("Which shop?"), {}, true, std::nullopt));
        repeating.setDue(Due(at(2025, 3, 14), false, QStringLiteral("every day"), true));
        repeating.setResult(result(QStringLiteral("Watered.")));
        doc.projects = {home};
        doc.tasks = {plain, withResult, repeating};
        open();
    }
    QList<Comment> agentComments(const QUuid& taskID) const {
        QList<Comment> out;
        for (const Comment& c : store->comments(taskID)) {
            if (c.author == Comment::Author::agent)
                out.append(c);
        }
        return out;
    }
};

// MARK: Comments

TEST_F(CommentsResultsTest, AddingTrimsAndRefusesBlankBodies) {
    store->addComment(QStringLiteral("  hello \n"), plain.id(), std::nullopt, Comment::Author::user);
    ASSERT_EQ(store->comments(plain.id()).size(), 1);
    const Comment added = store->comments(plain.id()).first();
    EXPECT_EQ(added.body, QStringLiteral("hello"));
    EXPECT_EQ(added.at, clockNow);
    EXPECT_EQ(added.author, Comment::Author::user);

    const auto before = mark();
    store->addComment(QStringLiteral(" \n\t "), plain.id(), std::nullopt, Comment::Author::user);
    expectUnchanged(before);
}

TEST_F(CommentsResultsTest, TheSameIdIsAddedOnce) {
    const QUuid id = QUuid::createUuid();
    store->addComment(QStringLiteral("once"), plain.id(), id, Comment::Author::agent);
    const auto before = mark();
    store->addComment(QStringLiteral("twice"), withResult.id(), id, Comment::Author::agent);
    expectUnchanged(before);
    EXPECT_EQ(snap().comments.size(), 1);
    EXPECT_EQ(snap().comments.first().id, id);
}

// Regression: a comment stored for a deleted task made every later export
// unimportable.
TEST_F(CommentsResultsTest, NoCommentForATaskThatIsGone) {
    store->deleteTasks(plain.id());
    const auto before = mark();
    store->addComment(QStringLiteral("late"), plain.id(), std::nullopt, Comment::Author::agent);
    store->recordResultComment(result(QStringLiteral("late result")), plain.id());
    expectUnchanged(before);
    EXPECT_TRUE(snap().comments.isEmpty());
}

TEST_F(CommentsResultsTest, CommentsComeOldestFirstStable) {
    Comment late = comment(plain.id(), QStringLiteral("late"), at(2025, 3, 5));
    Comment early = comment(plain.id(), QStringLiteral("early"), at(2025, 3, 1));
    Comment tieA = comment(plain.id(), QStringLiteral("tie A"), at(2025, 3, 3));
    Comment tieB = comment(plain.id(), QStringLiteral("tie B"), at(2025, 3, 3));
    doc.comments = {late, tieA, early, comment(withResult.id(), QStringLiteral("other"), at(2025, 3, 1)), tieB};
    store.reset();
    open();
    QStringList bodies;
    for (const Comment& c : store->comments(plain.id()))
        bodies.append(c.body);
    EXPECT_EQ(bodies, (QStringList{"early", "tie A", "tie B", "late"}));
    EXPECT_TRUE(store->comments(QUuid::createUuid()).isEmpty());
}

// MARK: Results

TEST_F(CommentsResultsTest, AcceptingKeepsTheAnswerAndCompletes) {
    store->acceptResult(withResult.id());
    const TaskItem done = stored(withResult.id());
    EXPECT_TRUE(done.isCompleted());
    EXPECT_FALSE(done.result());
    EXPECT_EQ(done.description(), QStringLiteral("Shopping\n\nBuy oat milk."));
    EXPECT_EQ(done.kivNoteBlock(), KivNoteBlock(QStringLiteral("Buy oat milk."), 10));
    ASSERT_EQ(agentComments(withResult.id()).size(), 1);
    EXPECT_EQ(agentComments(withResult.id()).first().resultReceipt, withResult.result());
}

TEST_F(CommentsResultsTest, AcceptingARepeatingTaskMovesItOn) {
    store->acceptResult(repeating.id());
    const TaskItem after = stored(repeating.id());
    EXPECT_FALSE(after.isCompleted());
    EXPECT_FALSE(after.result());
    EXPECT_EQ(after.description(), QStringLiteral("Watered."));
    ASSERT_TRUE(after.due());
    EXPECT_EQ(after.due()->date, at(2025, 3, 15));
}

TEST_F(CommentsResultsTest, AcceptingWithoutAResultDoesNothing) {
    const auto before = mark();
    store->acceptResult(plain.id());
    store->acceptResult(QUuid::createUuid());
    expectUnchanged(before);
    EXPECT_FALSE(stored(plain.id()).isCompleted());
}

TEST_F(CommentsResultsTest, DismissingClearsOnlyTheResult) {
    store->recordResultComment(*withResult.result(), withResult.id());
    store->dismissResult(withResult.id());
    const TaskItem after = stored(withResult.id());
    EXPECT_FALSE(after.result());
    EXPECT_EQ(after.question(), withResult.question());
    EXPECT_EQ(after.status(), withResult.status());
    EXPECT_EQ(after.description(), withResult.description());
    ASSERT_EQ(agentComments(withResult.id()).size(), 1);
    EXPECT_EQ(agentComments(withResult.id()).first().resultReceipt, withResult.result());
}

TEST_F(CommentsResultsTest, EditingChangesBodyAndReadyDetailOnly) {
    struct Case {
        const char* name;
        std::optional<AgentHandoff::Outcome> handoff;
        std::optional<AgentHandoff::Outcome> expected;
    };
    const Case cases[] = {
        {"ready", AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("old")),
         AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral(" new text "))},
        {"yours", AgentHandoff::Outcome::yours(QStringLiteral("why")),
         AgentHandoff::Outcome::yours(QStringLiteral("why"))},
        {"done", AgentHandoff::Outcome::done(), AgentHandoff::Outcome::done()},
        {"none", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        TaskResult r = result(QStringLiteral("old"));
        r.handoff = c.handoff;
        store->updateTask(r, plain.id());
        store->editResult(plain.id(), QStringLiteral(" new text "));
        const std::optional<TaskResult> edited = stored(plain.id()).result();
        ASSERT_TRUE(edited) << c.name;
        EXPECT_EQ(edited->body, QStringLiteral(" new text ")) << c.name;
        EXPECT_EQ(edited->handoff, c.expected) << c.name;
        EXPECT_EQ(edited->note, r.note) << c.name;
    }
    store->clearResult(plain.id());
    store->editResult(plain.id(), QStringLiteral("text"));
    EXPECT_FALSE(stored(plain.id()).result());
}

TEST_F(CommentsResultsTest, TheReceiptCommentIsFoundAgainAndUpdated) {
    const TaskResult first = result(QStringLiteral("  Answer  "));
    store->recordResultComment(first, plain.id());
    const auto before = mark();
    store->recordResultComment(first, plain.id());
    expectUnchanged(before);
    ASSERT_EQ(agentComments(plain.id()).size(), 1);

    TaskResult changed = first;
    changed.note = QStringLiteral("another note");
    store->recordResultComment(changed, plain.id());
    ASSERT_EQ(agentComments(plain.id()).size(), 1);
    EXPECT_EQ(agentComments(plain.id()).first().resultReceipt, changed);

    store->recordResultComment(result(QStringLiteral("Other answer")), plain.id());
    EXPECT_EQ(agentComments(plain.id()).size(), 2);

    // A user comment with the same words is never the receipt's comment.
    store->addComment(QStringLiteral("Mine"), withResult.id(), std::nullopt, Comment::Author::user);
    store->recordResultComment(result(QStringLiteral("Mine")), withResult.id());
    EXPECT_EQ(agentComments(withResult.id()).size(), 1);
    EXPECT_EQ(store->comments(withResult.id()).size(), 2);

    const auto blank = mark();
    store->recordResultComment(result(QStringLiteral("  ")), plain.id());
    expectUnchanged(blank);
}

// MARK: Answer notes

TEST_F(CommentsResultsTest, KeepingTheAnswerTwiceReplacesItInPlace) {
    store->writeAnswerNotes(plain.id(), QStringLiteral("Before"), std::nullopt);
    store->keepAnswerInNotes(result(QStringLiteral("First answer.")), plain.id());
    store->update(plain.id(), [](TaskItem& t) { t.setDescription(t.description() + QStringLiteral("\nAfter")); });
    store->keepAnswerInNotes(result(QStringLiteral("Second answer.")), plain.id());
    EXPECT_EQ(stored(plain.id()).description(), QStringLiteral("Before\n\nSecond answer.\nAfter"));
    EXPECT_EQ(stored(plain.id()).kivNoteBlock(), KivNoteBlock(QStringLiteral("Second answer."), 8));
}

TEST_F(CommentsResultsTest, AnAnswerThatCleansToNothingChangesNothing) {
    const auto before = mark();
    store->keepAnswerInNotes(result(QStringLiteral("## Summary\n\nDetails:\n")), plain.id());
    expectUnchanged(before);
    EXPECT_TRUE(snap().comments.isEmpty());
}

}  // namespace
}  // namespace qiro
