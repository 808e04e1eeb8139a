// The requests answered without the model's say, through the real send, the
// model's turn and the real dispatcher: help, the things Talk cannot do, showing
// the last list again, restoring the last deletion, a day plan, and what a new
// request does to a change that waits for the owner.

#include "app/support/OwnerSaid.h"
#include "app/TalkAgentLoop/TalkRig.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Assistant/TalkRequestRecovery.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

class RecoveryThroughSend : public ::testing::Test {
protected:
    // The model's own dispatcher (no recording tools); the model answers "Hi".
    TalkRig t{[](ModelRig::Options& options) { options.talk.tools = nullptr; }};

    void SetUp() override { ASSERT_NE(talkDispatcher(t.model()), nullptr); }

    const TalkArchive& archive() { return t.talk().archive(); }
    const TalkMessage& last() { return archive().messages.last(); }
    // Sends the words; the model, when asked, answers with a plain chat reply.
    void send(const QString& words) {
        t.steps->entries.clear();
        t.steps->reply(chatReply(QStringLiteral("Hi")));
        t.send(words);
    }
    // A change that waits for the owner's yes, asked about by the last message.
    QUuid waitingChange() {
        TalkPending pending;
        pending.confirmation = true;
        TalkMessage asking = TalkMessage::reply(QStringLiteral("Apply this change to 4 tasks?"));
        asking.confirmation = pending.id;
        t.talk().modifyArchive([&](TalkArchive& a) { a.messages.append(asking); });
        t.model().talkSession()->setTaskToolPending(pending, std::nullopt);
        return pending.id;
    }
    std::optional<QString> outcomeOf(const QUuid& pendingID) {
        for (const TalkMessage& message : archive().messages)
            if (message.confirmation == pendingID)
                return message.outcome;
        return std::nullopt;
    }
    // A reply listing the tasks, as the conversation's current list.
    void listed(const QList<QUuid>& ids) {
        TalkMessage list = TalkMessage::reply(QStringLiteral("Here they are."));
        list.tasks = ids;
        list.resultKind = QStringLiteral("query");
        t.talk().modifyArchive([&](TalkArchive& a) {
            a.messages.append(list);
            a.lastResult = ids;
        });
    }
    // A model step the dispatcher applies, with the owner's words.
    void apply(Action action, const QString& title, const QString& words, std::optional<int> number = {}) {
        TalkOperation operation(action, TalkOperation::Scope::named, title, QString());
        if (number)
            operation.number = *number;
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.origin = TalkIntent::Origin::modelReply;
        intent.operations = {operation};
        talkDispatcher(t.model())->applyToolCalls(intent, ownerSaid(t.model(), words), false, std::nullopt, false, nullptr, std::nullopt);
    }
};

TEST_F(RecoveryThroughSend, HelpAndRefusalsAnswerInsteadOfTheModel) {
    struct Row {
        const char* words;
        QString reply;  // the fixed answer; with `answered` false, the answer it must not get
        bool answered = true;
    };
    const QString help = TalkRequestRecovery::helpText();
    const QString subtaskOf =
        QStringLiteral("Talk cannot move existing tasks under another task yet. Use the task's indent or move action.");
    const Row rows[] = {
        {"What can you do?", help},
        {"Please, what can you do?", help, false},
        {"Can you tell me what you can do", help, false},
        {"make it a subtask of Budget", subtaskOf},
        {"add a subtask to Budget", subtaskOf, false},
        {"remind me when I get home", QStringLiteral("Talk can't set location reminders. Give a date and time instead.")},
        {"search my comments for the invoice",
         QStringLiteral("Talk can't search comments or Kiv's results. I can search task titles and descriptions.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words);
        const qsizetype before = archive().messages.size();
        send(QString::fromUtf8(row.words));
        ASSERT_GE(archive().messages.size(), before + 2) << "the owner's words and an answer";
        EXPECT_TRUE(archive().messages[before].owner);
        EXPECT_FALSE(last().owner);
        if (!row.answered) {
            EXPECT_NE(last().text, row.reply);
            continue;
        }
        ASSERT_EQ(archive().messages.size(), before + 2);
        EXPECT_EQ(last().text, row.reply);
        EXPECT_TRUE(last().tasks.isEmpty());
        EXPECT_FALSE(last().resultKind);
    }
}

TEST_F(RecoveryThroughSend, ARefusalDropsTheWaitingChange) {
    const QUuid waiting = waitingChange();
    send(QStringLiteral("set a deadline for Friday"));
    EXPECT_EQ(last().text, QStringLiteral("Tasks have a due date, but no separate deadline field."));
    EXPECT_FALSE(archive().pending());
    EXPECT_EQ(outcomeOf(waiting), QStringLiteral("Cancelled"));
}

TEST_F(RecoveryThroughSend, ShowMeAllListsTheLastListStillThere) {
    send(QStringLiteral("show me all of them"));
    EXPECT_EQ(last().text, QStringLiteral("Which list do you mean? Show the tasks first."));

    const QUuid kept = t.rig->addTask(QStringLiteral("Call mom"));
    const QUuid gone = t.rig->addTask(QStringLiteral("Call dad"));
    const QUuid archivedProject = t.rig->addProject(QStringLiteral("Old"));
    const QUuid shelved = t.rig->addTask(QStringLiteral("Paint fence"), std::nullopt, archivedProject);
    t.store().setProjectArchived(archivedProject, true);
    t.store().deleteTasks({gone});
    listed({kept, gone, shelved});

    send(QStringLiteral("Could you show me all of them?"));
    EXPECT_EQ(last().tasks, QList<QUuid>{kept});
    EXPECT_EQ(last().resultKind, QStringLiteral("query"));
    EXPECT_EQ(last().displayLimit, 1);
    EXPECT_EQ(archive().lastResult, QList<QUuid>{kept});
    EXPECT_EQ(t.talk().lastResultTaskIDs(), QList<QUuid>{kept}) << "the answer is the current list";

    t.store().deleteTasks({kept});
    send(QStringLiteral("show all these tasks"));
    EXPECT_TRUE(last().tasks.isEmpty());
    EXPECT_EQ(last().resultKind, QStringLiteral("query"));
    EXPECT_EQ(last().text, QStringLiteral("No matching tasks."));
}

TEST_F(RecoveryThroughSend, RestoringTheLastDeletionUndoesItOnlyWhenItDeleted) {
    const QUuid milk = t.rig->addTask(QStringLiteral("Buy milk"));
    const QUuid bread = t.rig->addTask(QStringLiteral("Buy bread"));
    apply(Action::taskPriority, QStringLiteral("Buy bread"), QStringLiteral("make buy bread priority 1"), 1);
    ASSERT_EQ(t.rig->task(bread).priority(), Priority::p1);
    send(QStringLiteral("restore the task I just deleted"));
    EXPECT_EQ(last().text, QStringLiteral("There is no recent Talk deletion to restore."));
    EXPECT_EQ(t.rig->task(bread).priority(), Priority::p1) << "a change that deleted nothing stays";

    apply(Action::taskDelete, QStringLiteral("Buy milk"), QStringLiteral("delete buy milk"));
    talkDispatcher(t.model())->confirmPending(std::nullopt, nullptr);  // a deletion asks first
    ASSERT_FALSE(t.rig->exists(milk));
    send(QStringLiteral("Bring back the last task I deleted"));
    EXPECT_TRUE(t.rig->exists(milk));
    EXPECT_EQ(t.rig->task(bread).priority(), Priority::p1) << "only the deletion is undone";
}

TEST_F(RecoveryThroughSend, ADayPlanCancelsTheWaitingChangeFirst) {
    const QUuid waiting = waitingChange();
    send(QStringLiteral("plan my day"));
    EXPECT_EQ(outcomeOf(waiting), QStringLiteral("Cancelled"));
    EXPECT_FALSE(archive().pending() && archive().pending()->id == waiting);
    // The schedule answers (nothing is open today), not the model.
    EXPECT_EQ(last().text, QStringLiteral("No open tasks left to place today."));
}

TEST_F(RecoveryThroughSend, ANewRequestDropsAWaitingChangeAndCancelEndsIt) {
    QUuid waiting = waitingChange();
    send(QStringLiteral("how is the weather"));
    EXPECT_FALSE(archive().pending()) << "a request that does not confirm drops the change";
    EXPECT_EQ(outcomeOf(waiting), QStringLiteral("Cancelled"));

    waiting = waitingChange();
    send(QStringLiteral("cancel"));
    EXPECT_FALSE(archive().pending());
    EXPECT_EQ(outcomeOf(waiting), QStringLiteral("Cancelled"));
    EXPECT_EQ(last().text, QStringLiteral("Cancelled."));
}

}  // namespace
}  // namespace qiro::test
