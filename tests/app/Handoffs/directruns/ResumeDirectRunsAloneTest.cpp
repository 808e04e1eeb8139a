// Restoring and continuing direct runs on their own: a store in memory, the
// real hand-offs and hand-off state, recording run routes and a local model
// the test picks, without the application model.

#include "app/Handoffs/model/HandoffsAlone.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Handoffs/DirectRunInputs.h"
#include "Qiro/Handoffs/ResumeDirectRuns.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Roles/AgentWordsEditing.h"
#include "Qiro/Roles/RouterKeyInUse.h"
#include "Qiro/Roles/TaskChatRoads.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace qiro {
namespace {

class ResumeAlone : public ::testing::Test, public test::StoreAlone {
public:
    ResumeAlone() : StoreAlone(QStringLiteral("/resume/alone.json")) {}

    DirectRunInputs inputs() {
        alone.preferences.localModel = localModel;
        return {*store,  *handoffs, *state, *runs, *talk,           *chat,   roads,  noKey, alone.preferences,
                *alone.completion, *briefs, alone.navigator, noEdits, shared, std::nullopt, std::nullopt};
    }

    QUuid withRun(DirectRun::Mode mode, DirectRun::State runState, std::optional<QString> model = std::nullopt,
                  std::optional<QString> words = std::nullopt) {
        const QUuid id = addTask(QStringLiteral("Book the hall"));
        store->update(id, [&](TaskItem& t) {
            DirectRun run(QUuid::createUuid(), id, mode, model);
            run.state = runState;
            run.turns = 6;
            run.pendingOwnerWords = words;
            t.setDirectRun(run);
        });
        return id;
    }

    std::optional<QString> localModel;
    std::unique_ptr<TalkState> talk = std::make_unique<TalkState>(clock, nullptr);
    std::unique_ptr<TaskChatSession> chat = std::make_unique<TaskChatSession>(nullptr);
    // Goes before the conversation and the chat's session.
    test::HandoffsAlone alone{*store, scheduler, std::make_shared<test::FakeRuns>()};
    std::shared_ptr<DelayScheduler>& shared = alone.shared;
    std::shared_ptr<test::FakeRuns>& runs = alone.runs;
    std::shared_ptr<HandoffState>& state = alone.state;
    std::unique_ptr<Handoffs>& handoffs = alone.handoffs;
    std::unique_ptr<Briefs> briefs = std::make_unique<Briefs>(*store, scheduler, Briefs::Routes{}, nullptr);
    // Restoring asks no model and no task chat: a run starts only through the routes.
    struct NoKey final : RouterKeyInUse {
        std::optional<QString> routerKey() const override { return std::nullopt; }
    } noKey;
    struct NoEdits final : AgentWordsEditing {
        bool isAgentEditing(const QUuid&) const override { return false; }
    } noEdits;
    struct UnusedRoads final : TaskChatRoads {
        OwnerRequest readOwnerWords(const QString&, const QUuid&) const override {
            ADD_FAILURE() << "restoring read owner words";
            return OwnerRequest();
        }
        std::optional<TalkPending> waitingChange(const QUuid&) const override { return std::nullopt; }
        QCoro::Task<> runTools(TalkIntent, const OwnerRequest&, const QUuid&) override {
            ADD_FAILURE() << "restoring ran task tools";
            co_return;
        }
        void startExchange(const OwnerRequest&, const QUuid&, bool) override {
            ADD_FAILURE() << "restoring started an exchange";
        }
        void passToHandoff(const QString&, const QUuid&) override { ADD_FAILURE() << "restoring passed words"; }
        bool canRestoreEffect(const TalkEffect&) const override { return false; }
        bool restoreEffect(const TalkEffect&) override { return false; }
    } roads;
};

TEST_F(ResumeAlone, TheLaunchBringsInterruptedRunsBackPausedAndWritesThemPausedOnce) {
    const QUuid working = withRun(DirectRun::Mode::openRouter, DirectRun::State::working);
    const QUuid paused = withRun(DirectRun::Mode::localModel, DirectRun::State::paused, QStringLiteral("llama3"));
    const QUuid waiting = withRun(DirectRun::Mode::openRouter, DirectRun::State::waiting);
    scheduler.advance(5);

    resumeDirectRuns(inputs());
    for (const QUuid& id : {working, paused}) {
        const std::optional<HandoffDraft> draft = handoffs->handoffDraft(id);
        ASSERT_TRUE(draft);
        EXPECT_TRUE(draft->isPaused);
        EXPECT_EQ(draft->localTurns, 6);
        EXPECT_EQ(draft->workStageChangedAt, 5) << "the draft starts on the scheduler's clock";
        EXPECT_EQ(store->task(id)->directRun()->state, DirectRun::State::paused);
    }
    EXPECT_FALSE(handoffs->handoffDraft(waiting)) << "a waiting run without a result has nothing to show";
    EXPECT_TRUE(runs->started.isEmpty()) << "nothing runs by itself after a restart";

    const QUuid token = handoffs->handoffDraft(working)->token;
    resumeDirectRuns(inputs());
    EXPECT_EQ(handoffs->handoffDraft(working)->token, token) << "a task with a draft is left alone";
}

TEST_F(ResumeAlone, APausedRunGoesOnOnlyByTheRouteItRanOn) {
    struct Case {
        const char* name;
        DirectRun::Mode mode;
        std::optional<QString> runModel;
        bool hasKey;
        std::optional<QString> chosenModel;
        bool starts;
    };
    const QString llama = QStringLiteral("llama3");
    const std::vector<Case> cases = {
        {"the key is there", DirectRun::Mode::openRouter, std::nullopt, true, std::nullopt, true},
        {"no key: it waits for a connection", DirectRun::Mode::openRouter, std::nullopt, false, llama, false},
        {"the same local model", DirectRun::Mode::localModel, llama, false, llama, true},
        {"another local model", DirectRun::Mode::localModel, llama, true, QStringLiteral("qwen"), false},
        {"no local model chosen", DirectRun::Mode::localModel, llama, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const QUuid id = withRun(c.mode, DirectRun::State::paused, c.runModel, QStringLiteral("Ask Sam first"));
        resumeDirectRuns(inputs());
        runs->started.clear();
        runs->ownerWords.clear();
        handoffs->setPendingConnectionTask(std::nullopt);
        runs->routeState.hasRouterKey = c.hasKey;
        localModel = c.chosenModel;

        resumeDirectRun(inputs(), id);
        const std::optional<HandoffDraft> draft = handoffs->handoffDraft(id);
        ASSERT_TRUE(draft) << c.name;
        if (c.starts) {
            EXPECT_EQ(runs->started, QList<QUuid>{id}) << c.name;
            EXPECT_EQ(runs->ownerWords, QStringList{QStringLiteral("Ask Sam first")}) << c.name;
            EXPECT_FALSE(draft->isPaused) << c.name << ": a fresh draft";
            EXPECT_EQ(draft->localTurns, 6) << c.name;
            EXPECT_FALSE(handoffs->pendingConnectionTask()) << c.name;
        } else {
            EXPECT_TRUE(runs->started.isEmpty()) << c.name;
            EXPECT_TRUE(draft->isPaused) << c.name;
            EXPECT_EQ(handoffs->pendingConnectionTask(), id) << c.name;
        }
    }
}

TEST_F(ResumeAlone, OnlyAPausedDraftOfAnOpenTaskGoesOn) {
    const QUuid notPaused = withRun(DirectRun::Mode::openRouter, DirectRun::State::paused);
    resumeDirectRuns(inputs());
    handoffs->modifyHandoffDraft(notPaused, [](HandoffDraft& d) { d.isPaused = false; });
    const QUuid completed = withRun(DirectRun::Mode::openRouter, DirectRun::State::paused);
    resumeDirectRuns(inputs());
    store->complete(completed);
    const QUuid withoutDraft = withRun(DirectRun::Mode::openRouter, DirectRun::State::paused);

    for (const QUuid& id : {notPaused, completed, withoutDraft})
        resumeDirectRun(inputs(), id);
    EXPECT_TRUE(runs->started.isEmpty());
    EXPECT_FALSE(handoffs->pendingConnectionTask());
}

}  // namespace
}  // namespace qiro
