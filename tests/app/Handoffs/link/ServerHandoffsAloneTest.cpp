// The server hand-offs on their own: a store in memory, the real hand-offs,
// hand-off state, completion, briefs and conversation, recording run routes,
// counting preferences, a navigator over fields and no words being edited,
// without the application model.

#include "app/Handoffs/model/HandoffsAlone.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Handoffs/ServerHandoffs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Roles/AgentWordsEditing.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace qiro {
namespace {

using Outcome = AgentHandoff::Outcome;

class ServerHandoffsAlone : public ::testing::Test, public test::StoreAlone {
public:
    ServerHandoffsAlone() : StoreAlone(QStringLiteral("/server/alone.json")) {}

    QUuid handedOff(const QString& title) {
        const QUuid id = addTask(title);
        handoffs->storeHandoffDraft(id, HandoffDraft(QString(), QString(), scheduler.now()));
        return id;
    }
    void speakOf(const QUuid& id) {
        TalkMessage line = TalkMessage::reply(QStringLiteral("On it"));
        line.tasks = {id};
        talk->modifyArchive([&line](TalkArchive& archive) { archive.messages.append(line); });
    }
    QStringList talkLines() const {
        QStringList lines;
        for (const TalkMessage& m : talk->archive().messages)
            lines << m.text;
        return lines;
    }

    std::unique_ptr<TalkState> talk = std::make_unique<TalkState>(clock, nullptr);
    // Goes before the conversation, after the briefs and the server hand-offs.
    test::HandoffsAlone alone{*store, scheduler, [] {
                                  auto made = std::make_shared<test::FakeRuns>();
                                  made->routeState = HandoffRoute{};
                                  return made;
                              }()};
    std::shared_ptr<DelayScheduler>& shared = alone.shared;
    std::shared_ptr<test::FakeRuns>& runs = alone.runs;
    std::unique_ptr<Completion>& completion = alone.completion;
    std::shared_ptr<HandoffState>& state = alone.state;
    std::unique_ptr<Handoffs>& handoffs = alone.handoffs;
    std::unique_ptr<Briefs> briefs =
        std::make_unique<Briefs>(*store, scheduler, Briefs::Routes{}, nullptr);
    // No task's words are being edited for the assistant.
    struct NoEdits final : AgentWordsEditing {
        bool isAgentEditing(const QUuid&) const override { return false; }
    } noEdits;
    std::shared_ptr<ServerHandoffs> server = make();

private:
    std::shared_ptr<ServerHandoffs> make() {
        return std::make_shared<ServerHandoffs>(ServerHandoffs::Inputs{*store, *handoffs, *state, *runs, *completion,
                                                                       *briefs, *talk, alone.preferences,
                                                                       alone.navigator, noEdits, shared});
    }
};

TEST_F(ServerHandoffsAlone, AnEndingOutcomeIsUnreadUnlessItsTaskIsOpen) {
    struct Case {
        const char* name;
        Outcome outcome;
        bool open;
        bool draftStays;
        std::optional<bool> unread;
    };
    const Outcome question =
        Outcome::question({QStringLiteral("Which day?"), {QStringLiteral("Mon"), QStringLiteral("Tue")}, 0});
    const std::vector<Case> cases = {
        {"done, elsewhere", Outcome::done(), false, false, true},
        {"done, open", Outcome::done(), true, false, std::nullopt},
        {"yours, elsewhere", Outcome::yours(QStringLiteral("Over to you")), false, false, true},
        {"a question waits for the owner", question, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const QUuid id = handedOff(QString::fromUtf8(c.name));
        alone.navigator.openInPane(c.open ? std::optional(id) : std::nullopt);
        server->applyHandoffUpdate(id, c.outcome, QStringLiteral("Said"), std::nullopt, std::nullopt, false, false,
                                   std::nullopt);
        const TaskItem task = *store->task(id);
        ASSERT_TRUE(task.result()) << c.name;
        EXPECT_EQ(*task.result()->handoff, c.outcome) << c.name;
        EXPECT_EQ(handoffs->handoffDraft(id).has_value(), c.draftStays) << c.name;
        EXPECT_EQ(task.unread(), c.unread) << c.name;
        EXPECT_EQ(task.status(), c.draftStays ? TaskStatus::needsApproval : TaskStatus::open) << c.name;
    }
}

TEST_F(ServerHandoffsAlone, TheConversationHearsAnOutcomeOnlyOfATaskItSpokeOf) {
    const QUuid quiet = handedOff(QStringLiteral("Water the plants"));
    server->applyHandoffUpdate(quiet, Outcome::done(), QStringLiteral("Watered"), std::nullopt, std::nullopt, false,
                               false, std::nullopt);
    EXPECT_TRUE(talkLines().isEmpty());
    EXPECT_EQ(alone.preferences.saves, 0);

    const QUuid spoken = handedOff(QStringLiteral("Pay rent"));
    speakOf(spoken);
    server->applyHandoffUpdate(spoken, Outcome::done(), QStringLiteral("Paid"), std::nullopt, std::nullopt, false,
                               false, std::nullopt);
    const QStringList lines = talkLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Pay rent · "))) << lines.last().toStdString();
    EXPECT_EQ(alone.preferences.saves, 1) << "the new line is remembered";
}

TEST_F(ServerHandoffsAlone, TheOutcomeWaitsForTheWakeOnTheSchedulersClock) {
    const QUuid id = handedOff(QStringLiteral("Call the plumber"));
    handoffs->modifyHandoffDraft(id, [this](HandoffDraft& d) { d.revealAfter = scheduler.now() + 0.5; });
    server->applyHandoffUpdate(id, Outcome::done(), QStringLiteral("Called"), std::nullopt, std::nullopt, false,
                               false, std::nullopt);
    EXPECT_FALSE(store->task(id)->result());
    scheduler.advance(0.5);
    ASSERT_TRUE(store->task(id)->result());
    EXPECT_FALSE(handoffs->handoffDraft(id));
}

TEST_F(ServerHandoffsAlone, APausedDirectRunIsAskedBackThroughTheHandoffs) {
    const QUuid id = addTask(QStringLiteral("Book the hall"));
    QSignalSpy asked(handoffs.get(), &Handoffs::directRunResumeAsked);
    server->continuePausedDirectRun(id);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().value<QUuid>(), id);
}

}  // namespace
}  // namespace qiro
