// The task chat reaches the conversation's tools through the model's own
// services and the assistant's reach: the tools are asked for the task, what
// they report lands on the task's record, and nothing else changes tasks.

#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkToolCalls.h"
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

// Tools that keep what they were asked and answer as the case says.
class ScriptedToolCalls final : public TalkToolCalls {
public:
    std::function<void(const TalkIntent&, const OwnerRequest&, const Report&)> answer;
    QList<std::optional<QUuid>> askedTasks;
    QList<const TalkLoopReach*> askedReaches;

    QCoro::Task<void> applyToolCalls(const TalkLoopReach& reach, const TalkIntent& intent, const OwnerRequest& owner,
                                     bool, const std::optional<QString>&, bool, const Report& report,
                                     const std::optional<QUuid>& taskID) override {
        askedTasks << taskID;
        askedReaches << &reach;
        if (answer)
            answer(intent, owner, report);
        co_return;
    }
    void runActionIntent(const TalkLoopReach&, const TalkIntent&, const OwnerRequest&) override {}
    TalkReadTools::ReadResult runReadTool(const TalkLoopReach&, const TalkIntent&) override { return {}; }
};

class ChatInputs : public ::testing::Test {
protected:
    explicit ChatInputs(std::shared_ptr<ScriptedToolCalls> scripted = nullptr)
        : tools(std::move(scripted)), rig(optionsWith(tools)) {}

    static ModelRig::Options optionsWith(const std::shared_ptr<ScriptedToolCalls>& tools) {
        ModelRig::Options options = ownHandoffStateOptions();
        options.talk.tools = tools;
        return options;
    }

    std::shared_ptr<ScriptedToolCalls> tools;  // none: the model's own
    ModelRig rig;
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

class ScriptedChatInputs : public ChatInputs {
protected:
    ScriptedChatInputs() : ChatInputs(std::make_shared<ScriptedToolCalls>()) {}
};

TEST_F(ScriptedChatInputs, TheToolsAreAskedForTheTaskAndWhatTheyReportLands) {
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
        tools->askedTasks.clear();
        tools->askedReaches.clear();
        QString askedWords;
        tools->answer = [&](const TalkIntent& intent, const OwnerRequest& owner, const TalkToolCalls::Report& report) {
            askedWords = owner.words;
            EXPECT_EQ(intent.operations.size(), 1) << c.name;
            for (const QString& text : c.reported)
                report(TalkMessage::reply(text));
            if (c.failure)
                throw TalkToolFailure(*c.failure);
        };
        runTaskChatTools(taskChatInputs(*rig.model), rename(QStringLiteral("Find the tall ladder")),
                         said(QStringLiteral("rename it")), task);
        EXPECT_EQ(tools->askedTasks, QList<std::optional<QUuid>>{task}) << c.name;
        EXPECT_EQ(tools->askedReaches, QList<const TalkLoopReach*>{&talkReach(*rig.model).loop})
            << "the model's own reach: " << c.name;
        EXPECT_EQ(askedWords, QStringLiteral("rename it")) << c.name;
        EXPECT_EQ(lastReply(), c.reply) << c.name;
        EXPECT_EQ(rig.task(task).content(), QStringLiteral("Find a ladder")) << "only the tools change tasks: " << c.name;
    }
}

TEST_F(ChatInputs, TheModelsOwnToolsMakeTheChange) {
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
