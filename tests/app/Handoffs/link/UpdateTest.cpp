// Applying an outcome: the reveal wait, comments, results, flows and notes.

#include "LinkRig.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Model/DirectRun.h"
#include "QiroCore/Model/SpendLines.h"

namespace qiro::test {
namespace {

using UpdateTest = LinkRigTest;
using Outcome = AgentHandoff::Outcome;

TEST_F(UpdateTest, NothingHappensWithoutAWorkingDraft) {
    const QUuid id = rig.addTask(QStringLiteral("No draft"));
    server.applyHandoffUpdate(id, Outcome::done(), QStringLiteral("x"), std::nullopt, std::nullopt, false, false,
                             std::nullopt);
    EXPECT_TRUE(comments(id).isEmpty());
    EXPECT_FALSE(rig.task(id).result().has_value());
}

TEST_F(UpdateTest, RevealWaitDelaysAndDropsAReplacedDraft) {
    const QUuid id = handedOff();
    const double at = model.uptime() + 0.5;
    model.handoffs()->modifyHandoffDraft(id, [at](HandoffDraft& d) { d.revealAfter = at; });
    server.applyHandoffUpdate(id, Outcome::yours(QStringLiteral("over to you")), std::nullopt, std::nullopt,
                             std::nullopt, false, false, std::nullopt);
    server.applyHandoffUpdate(id, Outcome::done(), QStringLiteral("second"), std::nullopt, std::nullopt, false, false,
                             std::nullopt);
    EXPECT_FALSE(rig.task(id).result().has_value());
    rig.advance(0.5);
    // The first applied; the second found the draft gone.
    ASSERT_TRUE(rig.task(id).result().has_value());
    EXPECT_EQ(rig.task(id).result()->note, QStringLiteral("Back with you · over to you"));
    EXPECT_FALSE(comments(id).contains(QStringLiteral("second")));

    // Replaced meanwhile: the delayed update is dropped.
    const QUuid other = handedOff(QStringLiteral("Other"));
    const double later = model.uptime() + 0.5;
    model.handoffs()->modifyHandoffDraft(other, [later](HandoffDraft& d) { d.revealAfter = later; });
    server.applyHandoffUpdate(other, Outcome::done(), QStringLiteral("late"), std::nullopt, std::nullopt, false, false,
                             std::nullopt);
    model.handoffs()->storeHandoffDraft(other, HandoffDraft(QString(), QString(), model.uptime()));
    rig.advance(0.5);
    EXPECT_FALSE(comments(other).contains(QStringLiteral("late")));
}

TEST_F(UpdateTest, OutcomesTable) {
    struct Case {
        const char* name;
        Outcome outcome;
        bool looked;
        bool draftStays;
        std::optional<QString> action;
        TaskStatus status;
    };
    const std::vector<Case> cases{
        {"done, looked", Outcome::done(), true, false, QStringLiteral("Keep watching"), TaskStatus::open},
        {"done", Outcome::done(), false, false, std::nullopt, TaskStatus::open},
        {"ready", Outcome::ready(QStringLiteral("Copy"), QStringLiteral("Draft")), false, true, std::nullopt,
         TaskStatus::needsApproval},
        {"question, bad index", Outcome::question({QStringLiteral("Q"), {"A", "B"}, 5}), false, true, std::nullopt,
         TaskStatus::needsApproval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = handedOff(QString::fromLatin1(c.name));
        server.applyHandoffUpdate(id, c.outcome, QStringLiteral("words"), std::nullopt, std::nullopt, c.looked, false,
                                 std::nullopt);
        const TaskItem task = rig.task(id);
        ASSERT_TRUE(task.result().has_value());
        EXPECT_EQ(task.result()->primaryAction.value_or(QString()), c.action.value_or(QString()));
        EXPECT_EQ(model.handoffs()->handoffDraft(id).has_value(), c.draftStays);
        EXPECT_EQ(task.status(), c.status);
        EXPECT_EQ(comments(id).last(), QStringLiteral("words"));
        if (!c.draftStays) {
            EXPECT_TRUE(task.unread().value_or(false));
        }
    }
}

TEST_F(UpdateTest, EmptySourcesStillCleanLinks) {
    const QUuid id = handedOff();
    server.applyHandoffUpdate(id, Outcome::done(), QStringLiteral("See [the site](https://example.com)."),
                             std::nullopt, std::nullopt, false, false, OpenRouterSources{});
    EXPECT_EQ(rig.task(id).result()->body, QStringLiteral("See the site."));
}

TEST_F(UpdateTest, AuthenticationFailureKeepsTheKeyAndMarksItRefused) {
    const QUuid id = handedOff();
    server.applyHandoffUpdate(id, Outcome::yours(QStringLiteral("key refused")), std::nullopt,
                             OpenRouterFailure::authentication, std::nullopt, false, false, std::nullopt);
    EXPECT_TRUE(server.routerSignInRefused());
    EXPECT_TRUE(env.direct->savedKeys.isEmpty());
    const Comment last = rig.store->comments(id).last();
    EXPECT_TRUE(last.system.value_or(false));
    EXPECT_FALSE(rig.task(id).result()->used.has_value());
}


TEST_F(UpdateTest, TheConversationHearsTheOutcomeOnlyOfATaskItSpokeOf) {
    const QUuid spoken = handedOff(QStringLiteral("Book the flights"));
    const QUuid silent = handedOff(QStringLiteral("Renew the passport"));
    TalkMessage mention = TalkMessage::reply(QStringLiteral("Handed it to Kiv."));
    mention.tasks = {spoken};
    // The owner naming a task does not count: only the assistant's messages do.
    TalkMessage ownerWords = TalkMessage::fromOwner(QStringLiteral("and the passport"));
    ownerWords.tasks = {silent};
    model.talk()->modifyArchive([&](TalkArchive& archive) { archive.messages << mention << ownerWords; });

    server.applyHandoffUpdate(spoken, Outcome::done(), QStringLiteral("Booked."), std::nullopt, std::nullopt, false,
                             false, OpenRouterSources{OpenRouterSource{QUrl(QStringLiteral("https://a.example")), QStringLiteral("A")},
                                                      OpenRouterSource{QUrl(QStringLiteral("https://b.example")), QStringLiteral("B")}});
    server.applyHandoffUpdate(silent, Outcome::yours(QStringLiteral("needs you")), std::nullopt, std::nullopt,
                             std::nullopt, false, false, std::nullopt);

    const QList<TalkMessage>& messages = model.talk()->archive().messages;
    ASSERT_EQ(messages.size(), 3);
    const TalkMessage& line = messages.last();
    EXPECT_EQ(line.text, QStringLiteral("Book the flights · Done · 2 sources"));
    EXPECT_FALSE(line.owner);
    EXPECT_EQ(line.tasks, QList<QUuid>{spoken});
    EXPECT_EQ(line.resultKind.value_or(QString()), QStringLiteral("outcome"));
    EXPECT_NE(line.id, mention.id);

    // Without sources the outcome's own summary line is used.
    const QUuid again = handedOff(QStringLiteral("Call the bank"));
    TalkMessage second = TalkMessage::reply(QStringLiteral("On it."));
    second.tasks = {again};
    model.talk()->modifyArchive([&](TalkArchive& archive) { archive.messages << second; });
    server.applyHandoffUpdate(again, Outcome::yours(QStringLiteral("they want you in person")), std::nullopt,
                             std::nullopt, std::nullopt, false, false, std::nullopt);
    EXPECT_EQ(model.talk()->archive().messages.last().text,
              QStringLiteral("Call the bank · Back with you · they want you in person"));
}

TEST_F(UpdateTest, ARunAtItsLimitHandsBackWithTheSpendLine) {
    struct Case {
        const char* name;
        std::optional<bool> atLimit;
        std::optional<std::int64_t> spent;
        std::optional<std::int64_t> limit;
        QString note;
    };
    const std::vector<Case> cases{
        {"at the default limit", true, 510'000, std::nullopt, QStringLiteral("Back with you · Used this task's $0.50 limit")},
        {"stopped close to its own limit", true, 120'000, 2'000'000,
         QStringLiteral("Back with you · Close to this task's $2.00 limit: $0.12 spent")},
        {"not at the limit", false, 510'000, std::nullopt, QStringLiteral("Back with you · over to you")},
        {"never marked", std::nullopt, 510'000, std::nullopt, QStringLiteral("Back with you · over to you")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = handedOff(QString::fromLatin1(c.name));
        rig.store->update(id, [&](TaskItem& t) {
            DirectRun run(QUuid::createUuid(), id, DirectRun::Mode::openRouter, QStringLiteral("model"));
            run.state = DirectRun::State::paused;
            run.atLimit = c.atLimit;
            run.spentMicros = c.spent;
            run.limitMicros = c.limit;
            t.setDirectRun(run);
        });
        server.applyHandoffUpdate(id, Outcome::yours(QStringLiteral("over to you")), std::nullopt, std::nullopt,
                                 std::nullopt, false, false, std::nullopt);
        ASSERT_TRUE(rig.task(id).result().has_value());
        EXPECT_EQ(rig.task(id).result()->note, c.note);
    }
}

TEST(SpendLines, LimitAndHandBackTexts) {
    struct Case {
        bool run;
        std::optional<std::int64_t> spent;
        std::optional<std::int64_t> limit;
        const char* limitLine;
        const char* handBack;
    };
    const std::vector<Case> cases{
        {false, std::nullopt, std::nullopt, "Close to this task's $0.50 limit: $0.00 spent.",
         "Back with you · Close to this task's $0.50 limit: $0.00 spent"},
        {true, std::nullopt, std::nullopt, "Close to this task's $0.50 limit: $0.00 spent.",
         "Back with you · Close to this task's $0.50 limit: $0.00 spent"},
        {true, 500'000, std::nullopt, "I've used this task's $0.50 limit.", "Back with you · Used this task's $0.50 limit"},
        {true, 510'000, 500'000, "I've used this task's $0.50 limit.", "Back with you · Used this task's $0.50 limit"},
        {true, 120'000, 2'000'000, "Close to this task's $2.00 limit: $0.12 spent.",
         "Back with you · Close to this task's $2.00 limit: $0.12 spent"},
        {true, 1'234'567, 1'000'000, "I've used this task's $1.00 limit.", "Back with you · Used this task's $1.00 limit"},
    };
    for (const Case& c : cases) {
        TaskItem task;
        if (c.run) {
            DirectRun run(QUuid::createUuid(), task.id(), DirectRun::Mode::openRouter, std::nullopt);
            run.spentMicros = c.spent;
            run.limitMicros = c.limit;
            task.setDirectRun(run);
        }
        EXPECT_EQ(spendLimitLine(task), QString::fromUtf8(c.limitLine));
        EXPECT_EQ(handBackSpendLine(task), QString::fromUtf8(c.handBack));
    }
}

}  // namespace
}  // namespace qiro::test
