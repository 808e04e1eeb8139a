// Keeping Kiv's answer in a task's notes, and the description proposals of a
// task's chat answered on their card or in words: which answer a task has,
// when a proposal is the answer notes, the answer-keeping write, applying
// (with its Undo) and declining a proposal, and what the card is given.

#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkTools.h"
#include "support/TaskRunner.h"
#include "app/support/ModelRig.h"

#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/TaskChat/InstructionProposal.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/Page/Page.h"
#include "Qiro/TaskDetail/TaskChatProposals.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/AnswerNotes.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/TaskAnswerNotes.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "QiroCore/Assistant/TalkArchive.h"

#include <gtest/gtest.h>
#include <QVariantMap>

namespace qiro {
namespace {

using test::ModelRig;
using Action = AppCommandRegistry::Action;

class TaskChatProposals : public ::testing::Test {
protected:
    ModelRig rig{test::ownHandoffStateOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    QUuid task = rig.addTask(QStringLiteral("Find a ladder"),
                             [](TaskItem& t) { t.setDescription(QStringLiteral("For the gutter")); });

    // The owner's words in the task's chat, read as the chat reads them where they are sent.
    OwnerRequest said(const QString& words) {
        return readOwnerRequest(talkReach(*rig.model).reading, words, task,
                                rig.model->talkSession()->talkToolContext());
    }
    TaskResult answer(const QString& body) const {
        return TaskResult(TaskResult::Kind::summary, QString(), body, std::nullopt, std::nullopt, rig.clock,
                          std::nullopt, std::nullopt);
    }
    void giveResult(const QString& body) {
        store.update(task, [&](TaskItem& t) { t.setResult(answer(body)); });
    }
    void keepOnComment(const QString& body) {
        store.addComment(body, task, std::nullopt, Comment::Author::agent, std::nullopt, std::nullopt, std::nullopt,
                         std::nullopt, std::nullopt, answer(body));
    }
    QString description() const { return rig.task(task).description(); }
    Comment last() const { return store.comments(task).last(); }
    const QMap<QUuid, InstructionEdit> proposals() const {
        return model.talkArchive().taskChatProposals.value_or(QMap<QUuid, InstructionEdit>());
    }
    // Kiv's reply proposing `words` as the description, as the task's chat lands it; the reply's id.
    QUuid propose(const QString& words, const QString& ownerWords = QStringLiteral("rewrite the description")) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations = {TalkOperation(Action::taskDescription, TalkOperation::Scope::open, {}, words)};
        runTaskChatTools(taskChatInputs(model), intent, said(ownerWords), task);
        return last().id;
    }
};

// MARK: Answer notes

TEST_F(TaskChatProposals, TheTasksAnswerIsItsResultElseTheLatestKeptOne) {
    EXPECT_FALSE(taskAnswerResult(store, task));
    keepOnComment(QStringLiteral("Older answer."));
    keepOnComment(QStringLiteral("Newer answer."));
    store.addComment(QStringLiteral("thanks"), task, std::nullopt, Comment::Author::user);
    ASSERT_TRUE(taskAnswerResult(store, task));
    EXPECT_EQ(taskAnswerResult(store, task)->body, QStringLiteral("Newer answer.")) << "the latest comment wins";
    EXPECT_EQ(latestResultComment(store.comments(task))->body, QStringLiteral("Newer answer."));
    giveResult(QStringLiteral("The task's own answer."));
    EXPECT_EQ(taskAnswerResult(store, task)->body, QStringLiteral("The task's own answer."));
    EXPECT_FALSE(taskAnswerResult(store, QUuid::createUuid()));
}

TEST_F(TaskChatProposals, SaveWordsTurnAProposalIntoTheAnswerNotes) {
    const QString proposed = QStringLiteral("Some words of the model");
    const auto proposal = [&](const char* words) {
        return answerNotesProposal(proposed, QString::fromUtf8(words), rig.task(task), store);
    };
    const QList<const char*> saving = {"put this in the notes", "add this to the notes", "save it into the description",
                                       "copy all of that to notes", "keep the results", "add your picks",
                                       "the research please", "note the recommendations"};
    // Without any answer: the words merge as they ask (an addition after a blank line).
    EXPECT_EQ(proposal("add this to the notes"), QStringLiteral("For the gutter\n\nSome words of the model"));
    EXPECT_EQ(proposal("copy all of that to notes"), proposed) << "not an addition: replaced";

    keepOnComment(QStringLiteral("The hardware store on Main St rents ladders."));
    const QString notes =
        TaskAnswerNotes::notes(rig.task(task), *taskAnswerResult(store, task)).description;
    ASSERT_NE(notes, rig.task(task).description());
    for (const char* words : saving)
        EXPECT_EQ(proposal(words), notes) << words;
    EXPECT_EQ(proposal("rewrite it"), proposed) << "other words keep the model's text";
    EXPECT_EQ(answerNotesProposal(QStringLiteral("Note: The hardware store on Main St rents ladders."),
                                  QStringLiteral("rewrite it"), rig.task(task), store),
              notes)
        << "a text carrying the answer is the answer notes";
    EXPECT_EQ(answerNotesProposal(QString(), QStringLiteral("put this in the notes"), rig.task(task), store), QString())
        << "an empty proposal stays empty";
}

TEST_F(TaskChatProposals, OnlyTheExactNotesGoThroughTheAnswerKeepingWrite) {
    giveResult(QStringLiteral("The hardware store on Main St rents ladders."));
    const QString notes = TaskAnswerNotes::notes(rig.task(task), *rig.task(task).result()).description;
    setTaskDescriptionKeepingAnswer(store, notes + QStringLiteral("!"), task);
    EXPECT_EQ(description(), notes + QStringLiteral("!"));
    EXPECT_FALSE(rig.task(task).kivNoteBlock()) << "one character off: a plain description";
    EXPECT_TRUE(store.comments(task).isEmpty());

    store.update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("For the gutter")); });
    setTaskDescriptionKeepingAnswer(store, notes, task);
    EXPECT_EQ(description(), notes);
    EXPECT_TRUE(rig.task(task).kivNoteBlock()) << "the notes know where the answer stands";
    ASSERT_EQ(store.comments(task).size(), 1);
    EXPECT_TRUE(store.comments(task).first().resultReceipt) << "the answer is kept with its comment";

    // An answer that cleans to nothing is never kept as notes.
    giveResult(QStringLiteral("## Summary"));
    const QString empty = TaskAnswerNotes::notes(rig.task(task), *rig.task(task).result()).description;
    setTaskDescriptionKeepingAnswer(store, empty, task);
    EXPECT_EQ(description(), empty);
    setTaskDescriptionKeepingAnswer(store, QStringLiteral("x"), QUuid::createUuid());  // no such task: nothing
}

// MARK: The card's operations

TEST_F(TaskChatProposals, AcceptingAppliesOnceWithItsUndo) {
    const QUuid reply = propose(QStringLiteral("Borrow the tall one from Sam"));
    ASSERT_TRUE(proposals().contains(reply)) << "kept under the reply that asks";
    EXPECT_EQ(proposals().value(reply).target, InstructionEdit::Target::description(task));
    ASSERT_TRUE(model.talkSession()->taskToolPending(task));

    acceptTaskChatProposal(taskChatInputs(model), reply);
    EXPECT_EQ(description(), QStringLiteral("Borrow the tall one from Sam"));
    EXPECT_EQ(last().body, QStringLiteral("Updated the description."));
    EXPECT_FALSE(proposals().contains(reply));
    EXPECT_FALSE(model.talkSession()->taskToolPending(task)) << "the question is answered: a typed yes cannot apply it again";
    const qsizetype replies = store.comments(task).size();
    acceptTaskChatProposal(taskChatInputs(model), reply);
    EXPECT_EQ(store.comments(task).size(), replies) << "the second time does nothing";

    const QString id = last().id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(model.taskDetail()->canUndoTaskChatChange(QUuid::fromString(id)));
    model.taskDetail()->undoTaskChatChange(id);
    EXPECT_EQ(description(), QStringLiteral("For the gutter"));
    EXPECT_EQ(last().body, QStringLiteral("Undone."));
}

// The change kept for Undo holds the page's views as they stood, not a
// fresh page's.
TEST_F(TaskChatProposals, TheKeptChangeHoldsThePagesViewsAsTheyStood) {
    model.page()->setPageWho(PageViewOptions::Who::kiv);
    model.page()->setPageMark(PageViewOptions::Mark::waiting);
    const QUuid reply = propose(QStringLiteral("Borrow the tall one from Sam"));
    acceptTaskChatProposal(taskChatInputs(model), reply);
    ASSERT_EQ(last().body, QStringLiteral("Updated the description."));

    const std::optional<TalkEffect> kept = model.taskChatSession().effect(last().id);
    ASSERT_TRUE(kept);
    for (const TalkViewState& views : {kept->viewsBefore, kept->viewsAfter}) {
        EXPECT_EQ(views.who, PageViewOptions::Who::kiv);
        EXPECT_EQ(views.mark, PageViewOptions::Mark::waiting);
    }
}

TEST_F(TaskChatProposals, AcceptingAfterTheOwnerEditedChangesNothing) {
    const QUuid reply = propose(QStringLiteral("Borrow the tall one from Sam"));
    store.update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("For the gutter.")); });
    acceptTaskChatProposal(taskChatInputs(model), reply);
    EXPECT_EQ(description(), QStringLiteral("For the gutter."));
    EXPECT_EQ(last().body, QStringLiteral("The description changed, so I didn't change it."));
    EXPECT_FALSE(model.taskDetail()->hasTaskChatUndo(last().id));
    EXPECT_FALSE(proposals().contains(reply));
}

TEST_F(TaskChatProposals, ClearingDecliningAndAGoneTask) {
    QUuid reply = propose(QString(), QStringLiteral("clear the description"));
    ASSERT_TRUE(proposals().contains(reply));
    EXPECT_EQ(instructionProposalCard(proposals().value(reply)).value(QStringLiteral("verb")), QStringLiteral("Clear"));
    acceptTaskChatProposal(taskChatInputs(model), reply);
    EXPECT_EQ(description(), QString());
    EXPECT_EQ(last().body, QStringLiteral("Cleared the description."));

    reply = propose(QStringLiteral("Borrow the tall one from Sam"));
    declineTaskChatProposal(taskChatInputs(model), reply);
    EXPECT_EQ(last().body, QStringLiteral("Not changed."));
    EXPECT_EQ(description(), QString());
    EXPECT_FALSE(proposals().contains(reply));
    EXPECT_FALSE(model.talkSession()->taskToolPending(task));

    // The proposal names another task that is gone: accepting does nothing,
    // declining still answers in this chat.
    const QUuid other = rig.addTask(QStringLiteral("Gone soon"));
    InstructionEdit edit;
    edit.target = InstructionEdit::Target::description(other);
    edit.name = QStringLiteral("the description");
    edit.new_ = QStringLiteral("New words");
    for (const bool accept : {true, false}) {
        reply = propose(QStringLiteral("Words ") + (accept ? u'a' : u'b'));
        model.talk()->modifyArchive([&](TalkArchive& a) {
            auto kept = a.taskChatProposals.value_or(QMap<QUuid, InstructionEdit>());
            kept.insert(reply, edit);
            a.taskChatProposals = kept;
        });
        store.deleteTasks(other);
        const qsizetype before = store.comments(task).size();
        accept ? acceptTaskChatProposal(taskChatInputs(model), reply) : declineTaskChatProposal(taskChatInputs(model), reply);
        EXPECT_EQ(store.comments(task).size(), before + (accept ? 0 : 1)) << accept;
        EXPECT_FALSE(proposals().contains(reply));
    }
    EXPECT_EQ(last().body, QStringLiteral("Not changed."));
}

TEST_F(TaskChatProposals, AYesInWordsAppliesTheAnswerNotesAndTheCardGoes) {
    keepOnComment(QStringLiteral("The hardware store on Main St rents ladders."));
    const QUuid reply = propose(QStringLiteral("whatever the model wrote"), QStringLiteral("put this in the notes"));
    ASSERT_TRUE(proposals().contains(reply));
    const QString notes = proposals().value(reply).new_;
    EXPECT_TRUE(notes.contains(QStringLiteral("rents ladders"))) << notes.toStdString();
    model.taskDetail()->sendTaskChat(QStringLiteral("yes"), task.toString(QUuid::WithoutBraces));
    ASSERT_TRUE(test::spinUntil([&] { return !talkDispatcher(model)->awaitsWrite(); }, 10000)) << "the reply after the write";
    EXPECT_EQ(description(), notes);
    EXPECT_TRUE(rig.task(task).kivNoteBlock()) << "written as the answer's notes";
    EXPECT_FALSE(proposals().contains(reply)) << "answered in words: no card left to answer";
}

TEST_F(TaskChatProposals, AnAboutMeProposalIsAnsweredAsItsWaitingChange) {
    const auto proposeAbout = [&](const QString& words) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations = {TalkOperation(Action::settingsAbout, TalkOperation::Scope::open, {}, words)};
        runTaskChatTools(taskChatInputs(model), intent, said(QStringLiteral("set my about me")), task);
        return last().id;
    };
    QUuid reply = proposeAbout(QStringLiteral("I live in Lyon."));
    ASSERT_TRUE(proposals().contains(reply)) << last().body.toStdString();
    ASSERT_TRUE(model.talkSession()->taskToolPending(task));
    answerTaskChatProposal(taskChatInputs(model), reply, true);
    EXPECT_EQ(store.aboutMe(), QStringLiteral("I live in Lyon."));
    EXPECT_FALSE(proposals().contains(reply));
    EXPECT_FALSE(model.talkSession()->taskToolPending(task));

    reply = proposeAbout(QStringLiteral("I live in Paris."));
    answerTaskChatProposal(taskChatInputs(model), reply, false);
    EXPECT_EQ(store.aboutMe(), QStringLiteral("I live in Lyon."));
    EXPECT_FALSE(proposals().contains(reply));
    EXPECT_FALSE(model.talkSession()->taskToolPending(task));
    const qsizetype before = store.comments(task).size();
    answerTaskChatProposal(taskChatInputs(model), reply, true);
    EXPECT_EQ(store.comments(task).size(), before) << "answered once";
}

TEST_F(TaskChatProposals, WhatTheCardIsGiven) {
    struct Case {
        const char* old;
        const char* new_;
        const char* verb;
        bool addition;
        const char* added;
        const char* shownOld;
    };
    const Case cases[] = {
        {"Call first.", "Call first. Then visit.", "Add", true, "Then visit.", "Call first."},
        {"", "Call first.", "Add", false, "", ""},
        {"  \n", "Call first.", "Change", false, "", ""},  // only spaces: nothing to strike, no addition
        {"Call first.", "", "Clear", false, "", "Call first."},
        {"Call first.", "Visit.", "Change", false, "", "Call first."},
    };
    for (const Case& c : cases) {
        InstructionEdit edit;
        edit.name = QStringLiteral("the description");
        edit.old = QString::fromUtf8(c.old);
        edit.new_ = QString::fromUtf8(c.new_);
        const QVariantMap card = instructionProposalCard(edit);
        EXPECT_EQ(card.value("verb").toString(), QString::fromUtf8(c.verb)) << c.old << "|" << c.new_;
        EXPECT_EQ(card.value("hasAddition").toBool(), c.addition) << c.old << "|" << c.new_;
        EXPECT_EQ(card.value("added").toString(), QString::fromUtf8(c.added)) << c.old << "|" << c.new_;
        EXPECT_EQ(card.value("old").toString(), QString::fromUtf8(c.shownOld)) << c.old << "|" << c.new_;
        EXPECT_EQ(card.value("new").toString(), QString::fromUtf8(c.new_));
        EXPECT_EQ(card.value("name").toString(), QStringLiteral("the description"));
    }
}

}  // namespace
}  // namespace qiro
