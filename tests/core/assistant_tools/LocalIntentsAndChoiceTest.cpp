// Plain requests read as intents without a model, and answers to "Which task do
// you mean?".

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkChoice.h"
#include "QiroCore/Assistant/TalkLocalIntents.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using S = TalkOperation::Scope;
using namespace TalkLocalIntents;

class LocalIntents : public TalkStore {
protected:
    QUuid buyMilk, callMom, callMomBack, emailBoss, report;
    void SetUp() override {
        buyMilk = addTask(QStringLiteral("Buy milk"));
        callMom = addTask(QStringLiteral("Call mom"));
        callMomBack = addTask(QStringLiteral("Call mom back"));
        emailBoss = addTask(QStringLiteral("Email boss"));
        report = addTask(QStringLiteral("Quarterly report"));
        open();
    }
    struct Read {
        A action;
        S scope;
        QString target;
        TalkIntent::Selection selection = TalkIntent::Selection::all;
    };
    std::optional<Read> read(const QString& words, const TalkToolContext& ctx) {
        const std::optional<TalkIntent> intent = localIntent(ownerWords(words, ctx), ctx);
        if (!intent)
            return std::nullopt;
        EXPECT_EQ(intent->kind, TalkIntent::Kind::tools);
        EXPECT_EQ(intent->origin, TalkIntent::Origin::app);
        EXPECT_EQ(intent->operations.size(), 1);
        const TalkOperation& op = intent->operations.front();
        return Read{op.action, op.scope, op.target, intent->selection};
    }
};

TEST_F(LocalIntents, CompletionAndPriority) {
    const TalkToolContext ctx = context();
    auto r = read(QStringLiteral("mark it done"), ctx);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->action, A::taskComplete);
    EXPECT_EQ(r->scope, S::last);
    r = read(QStringLiteral("mark the first one done"), ctx);
    EXPECT_EQ(r->selection, TalkIntent::Selection::first);
    EXPECT_EQ(read(QStringLiteral("mark it done forever"), ctx)->action, A::taskCompleteForever);
    EXPECT_EQ(read(QStringLiteral("mark it as not done"), ctx)->action, A::taskUncomplete);
    r = read(QStringLiteral("mark \"Buy milk\" done"), ctx);
    EXPECT_EQ(r->scope, S::named);
    EXPECT_EQ(r->target, QStringLiteral("Buy milk"));
    r = read(QStringLiteral("mark buy milk done"), ctx);
    EXPECT_EQ(r->target, QStringLiteral("Buy milk"));
    r = read(QStringLiteral("mark \u201CBuy milk\u201D done"), ctx);  // typographic quotes: only the title lookup binds
    EXPECT_EQ(r->target, QStringLiteral("Buy milk"));
    EXPECT_EQ(read(QStringLiteral("complete call mom back"), ctx)->target, QStringLiteral("Call mom back"));
    EXPECT_FALSE(read(QStringLiteral("complete call mom and email boss"), ctx));
    EXPECT_FALSE(read(QStringLiteral("complete"), ctx));
    r = read(QStringLiteral("make it p2"), ctx);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->action, A::taskPriority);
    const std::optional<TalkIntent> p2 = localIntent(ownerWords(QStringLiteral("make it p2"), ctx), ctx);
    EXPECT_EQ(p2->operations.front().number, 2);
    EXPECT_FALSE(read(QStringLiteral("p2"), ctx));
    EXPECT_EQ(read(QStringLiteral("plan my day"), ctx)->action, A::daySchedule);
}

TEST_F(LocalIntents, ControlWordsDependOnWhatWaits) {
    TalkToolContext ctx = context();
    EXPECT_FALSE(read(QStringLiteral("yes"), ctx));
    EXPECT_FALSE(read(QStringLiteral("no"), ctx));
    EXPECT_FALSE(read(QStringLiteral("cancel"), ctx));
    ctx.pendingConfirmation = false;  // a pick waits
    EXPECT_FALSE(read(QStringLiteral("yes"), ctx));
    EXPECT_EQ(read(QStringLiteral("no"), ctx)->action, A::cancel);
    ctx.pendingConfirmation = true;
    EXPECT_EQ(read(QStringLiteral("yes"), ctx)->action, A::confirm);
    EXPECT_EQ(read(QStringLiteral("redo"), ctx)->action, A::redo);
    EXPECT_EQ(read(QStringLiteral("undo"), ctx)->action, A::undo);
    EXPECT_EQ(read(QStringLiteral("restore the task I just deleted"), ctx)->action, A::undo);
}

TEST_F(LocalIntents, StopNamesTheHandedOffTask) {
    TalkToolContext ctx = context();
    EXPECT_FALSE(read(QStringLiteral("stop"), ctx));
    EXPECT_EQ(read(QStringLiteral("stop it"), ctx)->action, A::agentStop);
    EXPECT_FALSE(stopTarget(QStringLiteral("stop working on the quarterly report"), ctx));  // not handed off
    ctx.handoffDrafts.insert(report, working());
    const auto r = read(QStringLiteral("stop working on the quarterly report"), ctx);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->scope, S::named);
    EXPECT_EQ(r->target, QStringLiteral("Quarterly report"));
    ctx.handoffDrafts.insert(report, finished(AgentHandoff::Outcome::done()));
    EXPECT_FALSE(stopTarget(QStringLiteral("stop working on the quarterly report"), ctx));
}

TEST_F(LocalIntents, LabelChangesAndQuestions) {
    TalkToolContext ctx = context();
    auto r = read(QStringLiteral("add the urgent label to this task"), ctx);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->action, A::taskLabelsAdd);
    EXPECT_EQ(r->scope, S::last);  // nothing open in the side pane
    ctx.openTask = buyMilk;
    EXPECT_EQ(read(QStringLiteral("add the urgent label to this task"), ctx)->scope, S::open);
    EXPECT_FALSE(read(QStringLiteral("what's due today?"), ctx));
    EXPECT_EQ(wordSet(QStringLiteral("Call mom, ASAP!")), (QSet<QString>{QStringLiteral("call"), QStringLiteral("mom"),
                                                                          QStringLiteral("asap")}));
}

class Choice : public TalkStore {
protected:
    QUuid mom, dad, bags, aid;
    void SetUp() override {
        mom = addTask(QStringLiteral("Call mom"));
        dad = addTask(QStringLiteral("Call dad"));
        bags = addTask(QStringLiteral("Plastic bags"));
        aid = addTask(QStringLiteral("First aid kit"));
        open();
    }
    TalkPending pickOf(const QList<QUuid>& ids) const {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::action;
        intent.action = TalkIntent::Action::complete;
        return TalkChoice::makePick(intent, ids, *store);
    }
    std::optional<QUuid> chosen(const TalkPending& pick, const QString& reply) const {
        const TalkChoice::Reply r = TalkChoice::resolveChoiceReply(pick, TalkIntent(), reply, *store);
        if (r.kind != TalkChoice::Reply::Kind::chosen)
            return std::nullopt;
        return r.task->id();
    }
};

TEST_F(Choice, RepliesChooseByNumberOrdinalOrTitle) {
    const TalkPending pick = pickOf({mom, dad});
    for (const char* reply : {"the second one", "second", "2", "call dad", "the call dad one", "Call Dad!", "-2", "last"})
        EXPECT_EQ(chosen(pick, QString::fromUtf8(reply)), dad) << reply;
    EXPECT_EQ(chosen(pick, QStringLiteral("First")), mom);
    EXPECT_EQ(TalkChoice::resolveChoiceReply(pick, TalkIntent(), QStringLiteral("yes"), *store).kind,
              TalkChoice::Reply::Kind::notAnswer);
    EXPECT_EQ(TalkChoice::resolveChoiceReply(pick, TalkIntent(), QStringLiteral("0"), *store).kind,
              TalkChoice::Reply::Kind::notAnswer);
    EXPECT_EQ(TalkChoice::resolveChoiceReply(pick, TalkIntent(), QStringLiteral("6"), *store).kind,
              TalkChoice::Reply::Kind::changed);
    const TalkChoice::Reply r = TalkChoice::resolveChoiceReply(pick, TalkIntent(), QStringLiteral("2"), *store);
    EXPECT_EQ(r.resultLine, QStringLiteral("Chosen: Call dad"));
}

TEST_F(Choice, TitlesWithOrdinalsInsideThemPickThemselves) {
    const TalkPending pick = pickOf({bags, aid, mom});
    EXPECT_EQ(chosen(pick, QStringLiteral("plastic bags")), bags);  // not the last candidate
    EXPECT_EQ(chosen(pick, QStringLiteral("First aid kit")), aid);  // not the first candidate
    EXPECT_EQ(chosen(pick, QStringLiteral("the first one")), bags);
    EXPECT_EQ(chosen(pick, QStringLiteral("last")), mom);
}

TEST_F(Choice, ChangedTasksAndConfirmationsAreNoChoice) {
    TalkPending pick = pickOf({mom, dad});
    store->update(dad, [](TaskItem& t) { t.setContent(QStringLiteral("Call father")); });
    EXPECT_EQ(TalkChoice::resolveChoiceReply(pick, TalkIntent(), QStringLiteral("2"), *store).kind,
              TalkChoice::Reply::Kind::changed);
    pick.confirmation = true;
    EXPECT_EQ(TalkChoice::resolveChoiceReply(pick, TalkIntent(), QStringLiteral("1"), *store).kind,
              TalkChoice::Reply::Kind::notAnswer);
    pick.confirmation = false;
    EXPECT_EQ(TalkChoice::candidateReply(pick, dad), QStringLiteral("2"));
    EXPECT_FALSE(TalkChoice::candidateReply(pick, bags));
}

TEST_F(Choice, TheChosenIntentRuns) {
    TalkPending pick = pickOf({mom, dad});
    pick.intent.selection = TalkIntent::Selection::first;
    pick.intent.date = QStringLiteral("2025-03-20");
    TalkChoice::Run run = TalkChoice::runFor(pick);
    EXPECT_FALSE(run.opens);
    EXPECT_EQ(run.intent.kind, TalkIntent::Kind::tools);
    EXPECT_EQ(run.intent.selection, TalkIntent::Selection::all);
    ASSERT_EQ(run.intent.operations.size(), 1);
    EXPECT_EQ(run.intent.operations.front().action, A::taskComplete);
    pick.intent.action = TalkIntent::Action::reschedule;
    EXPECT_EQ(TalkChoice::runFor(pick).intent.operations.front().value, QStringLiteral("2025-03-20"));
    pick.intent.action = TalkIntent::Action::open;
    EXPECT_TRUE(TalkChoice::runFor(pick).opens);
}

}  // namespace
}  // namespace qiro::talktest
