// The task chat reaches the conversation's tools and the views only through
// the hooks of its inputs: what a hook reports lands on the task's record, a
// missing hook changes nothing and reaches nothing else.

#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"
#include "app/support/ModelRig.h"

#include <gtest/gtest.h>

namespace qiro::test {

namespace {

using Action = AppCommandRegistry::Action;

class ChatInputs : public ::testing::Test {
protected:
    ModelRig rig{ownHandoffStateOptions()};
    QUuid task = rig.addTask(QStringLiteral("Find a ladder"),
                             [](TaskItem& t) { t.setDescription(QStringLiteral("For the gutter")); });

    // The owner's words in the task's chat, read as the chat reads them where they are sent.
    OwnerRequest said(const QString& words) {
        return readOwnerRequest(talkReach(*rig.model).reading, words, task,
                                rig.model->talkSession()->talkToolContext());
    }
    static TalkIntent rename(const QString& title) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations = {TalkOperation(Action::taskRename, TalkOperation::Scope::open, {}, title)};
        return intent;
    }
    QString lastReply() const {
        const QList<Comment> comments = rig.store->comments(task);
        return comments.isEmpty() ? QString() : comments.last().body;
    }
};

TEST_F(ChatInputs, TheToolsHookIsAskedForTheTaskAndWhatItReportsLands) {
    struct Case {
        const char* name;
        QStringList reported;
        std::optional<QString> failure;
        QString reply;
    };
    const QList<Case> cases{
        {"one message", {QStringLiteral("Renamed it.")}, std::nullopt, QStringLiteral("Renamed it.")},
        {"two messages, the last lands last",
         {QStringLiteral("First."), QStringLiteral("Second.")},
         std::nullopt,
         QStringLiteral("Second.")},
        {"nothing reported", {}, std::nullopt, QStringLiteral("I couldn't make that change. Your words are saved here.")},
        {"a failure before any message", {}, QStringLiteral("That task is gone."), QStringLiteral("That task is gone.")},
        {"a failure after a message", {QStringLiteral("Half done.")}, QStringLiteral("Stopped."),
         QStringLiteral("Half done.")},
    };
    for (const Case& c : cases) {
        TaskChatInputs in = taskChatInputs(*rig.model);
        QList<QUuid> asked;
        QString askedWords;
        in.hooks.applyToolCalls = [&](const TalkIntent& intent, const OwnerRequest& owner,
                                      const TaskChatInputs::Hooks::Report& report, const QUuid& taskID) {
            asked << taskID;
            askedWords = owner.words;
            EXPECT_EQ(intent.operations.size(), 1) << c.name;
            for (const QString& text : c.reported)
                report(TalkMessage::reply(text));
            if (c.failure)
                throw TalkToolFailure(*c.failure);
        };
        runTaskChatTools(in, rename(QStringLiteral("Find the tall ladder")), said(QStringLiteral("rename it")), task);
        EXPECT_EQ(asked, QList<QUuid>{task}) << c.name;
        EXPECT_EQ(askedWords, QStringLiteral("rename it")) << c.name;
        EXPECT_EQ(lastReply(), c.reply) << c.name;
        EXPECT_EQ(rig.task(task).content(), QStringLiteral("Find a ladder")) << "only the hook changes tasks: " << c.name;
    }
}

TEST_F(ChatInputs, WithoutAToolsHookNothingChangesAndTheChatSaysSo) {
    TaskChatInputs in = taskChatInputs(*rig.model);
    in.hooks.applyToolCalls = nullptr;
    runTaskChatTools(in, rename(QStringLiteral("Find the tall ladder")), said(QStringLiteral("rename it")), task);
    EXPECT_EQ(rig.task(task).content(), QStringLiteral("Find a ladder"));
    EXPECT_EQ(lastReply(), QStringLiteral("I couldn't make that change. Your words are saved here."));
}

TEST_F(ChatInputs, TheModelsOwnHooksReachTheConversationsTools) {
    runTaskChatTools(taskChatInputs(*rig.model), rename(QStringLiteral("Find the tall ladder")),
                     said(QStringLiteral("rename it")), task);
    EXPECT_EQ(lastReply(), QStringLiteral("Rename \u201CFind a ladder\u201D in Inbox to \u201CFind the tall ladder\u201D?"));
    EXPECT_EQ(rig.task(task).content(), QStringLiteral("Find a ladder")) << "waits for the owner's yes";
    TalkIntent yes;
    yes.kind = TalkIntent::Kind::tools;
    yes.operations = {TalkOperation(Action::confirm, TalkOperation::Scope::open, {}, {})};
    runTaskChatTools(taskChatInputs(*rig.model), yes, said(QStringLiteral("confirm")), task);
    EXPECT_EQ(rig.task(task).content(), QStringLiteral("Find the tall ladder")) << lastReply().toStdString();
}

TEST_F(ChatInputs, TheSessionIsTheModelsOneChild) {
    TaskChatSession& session = rig.model->taskChatSession();
    EXPECT_EQ(&session, &rig.model->taskChatSession());
    EXPECT_EQ(&taskChatInputs(*rig.model).chat, &session);
    EXPECT_EQ(session.parent(), rig.model.get());
}

}  // namespace

}  // namespace qiro::test
