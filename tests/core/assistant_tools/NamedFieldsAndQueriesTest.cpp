// Fields named in the owner's words (labels, dates, priorities, titles,
// destinations) and the task queries and predicates.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkNamedFields.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using S = TalkOperation::Scope;
using namespace TalkNamedFields;

TEST(NamedLabels, PlainLabelRequests) {
    struct Row {
        const char* words;
        std::optional<A> action;
        S scope;
        QStringList values;
        QString target;
    };
    const Row rows[] = {
        {"add the urgent label to this task", A::taskLabelsAdd, S::open, {QStringLiteral("urgent")}, {}},
        {"remove tags from them", A::taskLabelsRemove, S::last, {}, {}},
        {"add a label to Pay rent", A::taskLabelsAdd, S::named, {}, QStringLiteral("Pay rent")},
        {"tag it", A::taskLabelsAdd, S::last, {}, {}},
        {"tag these tasks as errands and home", A::taskLabelsAdd, S::last, {QStringLiteral("errands"), QStringLiteral("home")}, {}},
        {"set labels to work, home", A::taskLabelsAdd, S::last, {QStringLiteral("work"), QStringLiteral("home")}, {}},
        {"please add some labels", A::taskLabelsAdd, S::last, {}, {}},
        {"drop the @home tag from \u201CBills\u201D", A::taskLabelsRemove, S::named, {QStringLiteral("home")}, QStringLiteral("Bills")},
        {"remove all labels", std::nullopt, S::last, {}, {}},
        {"label it urgent and then move it to Work", std::nullopt, S::last, {}, {}},
        {"move it to Work", std::nullopt, S::last, {}, {}},
    };
    for (const Row& r : rows) {
        const std::optional<TalkOperation> op = namedLabelChanges(QString::fromUtf8(r.words));
        ASSERT_EQ(op.has_value(), r.action.has_value()) << r.words;
        if (!op)
            continue;
        EXPECT_EQ(op->action, *r.action) << r.words;
        EXPECT_EQ(op->scope, r.scope) << r.words;
        EXPECT_EQ(op->values, r.values) << r.words;
        EXPECT_EQ(op->target, r.target) << r.words;
    }
}

TEST(NamedPriority, Words) {
    EXPECT_EQ(priorityNumber(QStringLiteral("Three")), 3);
    EXPECT_EQ(priorityNumber(QStringLiteral("4")), 4);
    EXPECT_FALSE(priorityNumber(QStringLiteral("5")));
    EXPECT_FALSE(priorityNumber(QStringLiteral("five")));
}

class NamedFields : public TalkStore {
protected:
    QUuid work, laundry;
    void SetUp() override {
        work = addProject(QStringLiteral("Work"));
        addProject(QStringLiteral("Errands"));
        addSection(work, QStringLiteral("Meetings"));
        laundry = addTask(QStringLiteral("Laundry"));
        doc.labels = {QStringLiteral("Deep Work"), QStringLiteral("home")};
        open();
    }
    TalkOperation complete(A action, const QString& words, const std::function<void(TalkOperation&)>& edit = {}) {
        TalkOperation op(action, S::last, QString(), QString());
        if (edit)
            edit(op);
        return completeNamedFields(op, words, *store);
    }
};

TEST_F(NamedFields, LabelsAreTheOwnersAndResolvedToStoredNames) {
    // The store keeps "Deep Work" as "Deep_Work"; the stored spelling comes back.
    const TalkOperation deep = complete(A::taskLabelsAdd, QStringLiteral("tag it with deep work"));
    EXPECT_EQ(deep.values, QStringList{QStringLiteral("Deep_Work")});
    const TalkOperation fresh = complete(A::taskLabelsAdd, QStringLiteral("tag it with garden beds"));
    EXPECT_EQ(fresh.values, QStringList{QStringLiteral("garden_beds")});
    EXPECT_EQ(failureOf([&] { complete(A::taskLabelsAdd, QStringLiteral("add a label")); }),
              QStringLiteral("Which label should I use?"));
    EXPECT_EQ(failureOf([&] { complete(A::taskLabelsAdd, QStringLiteral("organise this for me"),
                                       [](TalkOperation& op) { op.value = QStringLiteral("Deep"); }); }),
              QStringLiteral("Which label should I use?"));
    const TalkOperation clear = complete(A::taskLabelsClear, QStringLiteral("clear its labels"));
    EXPECT_EQ(clear.action, A::taskLabelsClear);
}

TEST_F(NamedFields, DatesPrioritiesAndTitlesFromTheWords) {
    auto due = [](TalkOperation& op) { op.value = QStringLiteral("next monday"); };
    EXPECT_EQ(complete(A::taskDue, QStringLiteral("please move it to friday, thanks"), due).value, QStringLiteral("friday"));
    EXPECT_EQ(complete(A::taskDue, QStringLiteral("move it to someday soon"), due).value, QStringLiteral("next monday"));
    const TalkOperation start = complete(A::taskDue, QStringLiteral("Laundry starts tomorrow"), due);
    EXPECT_EQ(start.action, A::taskStartDate);
    EXPECT_EQ(start.scope, S::named);
    EXPECT_EQ(start.target, QStringLiteral("Laundry"));
    EXPECT_EQ(start.value, QStringLiteral("tomorrow"));

    EXPECT_EQ(complete(A::taskPriority, QStringLiteral("make it p1")).number, 1);
    EXPECT_EQ(complete(A::taskPriority, QStringLiteral("priority to three")).number, 3);
    auto two = [](TalkOperation& op) { op.number = 2; };
    EXPECT_EQ(complete(A::taskPriority, QStringLiteral("p1 or p2?"), two).number, 2);
    EXPECT_EQ(complete(A::taskPriority, QStringLiteral("make top1 p12"), two).number, 2);
    EXPECT_EQ(complete(A::taskRename, QStringLiteral("rename buy milk to \u201CBuy oat milk\u201D")).value,
              QStringLiteral("Buy oat milk"));
}

TEST_F(NamedFields, DestinationsTheOwnerNamed) {
    auto errands = [](TalkOperation& op) { op.destination = QStringLiteral("Errands"); };
    EXPECT_EQ(failureOf([&] { complete(A::taskProject, QStringLiteral("put it somewhere"), errands); }),
              QStringLiteral("Which project should I use?"));
    EXPECT_EQ(complete(A::taskProject, QStringLiteral("move it to the Work project"), errands).destination,
              QStringLiteral("Work"));
    EXPECT_EQ(complete(A::taskSection, QStringLiteral("move it to no section"),
                       [](TalkOperation& op) { op.destination = QStringLiteral("Meetings"); })
                  .destination,
              QString());
    // A second request after the destination: the words are ignored and the model's destination checked.
    EXPECT_EQ(failureOf([&] { complete(A::taskSection, QStringLiteral("move it to Home and then mark it done"),
                                       [](TalkOperation& op) { op.destination = QStringLiteral("Meetings"); }); }),
              QStringLiteral("Which section should I use?"));
    EXPECT_EQ(complete(A::taskSection, QStringLiteral("put it in meetings")).destination, QStringLiteral("Meetings"));
}

class Queries : public TalkStore {
protected:
    QUuid mom, momBack, boss, done, archivedTask, ready, sample;
    void SetUp() override {
        const QUuid old = addProject(QStringLiteral("Old"), std::nullopt, true);
        mom = addTask(QStringLiteral("Call mom"));
        momBack = addTask(QStringLiteral("Call mom back"));
        boss = addTask(QStringLiteral("Email boss"));
        done = addTask(QStringLiteral("Pay rent"));
        task(done).setCompletedAt(at(2025, 3, 2));
        archivedTask = addTask(QStringLiteral("Pay rent later"), old);
        ready = addTask(QStringLiteral("Research flights"));
        TaskResult result;
        result.handoff = AgentHandoff::Outcome::ready(QStringLiteral("Book"), QStringLiteral("Flights"));
        task(ready).setResult(result);
        sample = addTask(QStringLiteral("Sample"));
        doc.dayBlocks = {DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{540, 600}, DayBlock::Kind::task(mom)),
                         DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{600, 615}, DayBlock::Kind::ghost(QStringLiteral("Lunch")))};
        open();
    }
};

TEST_F(Queries, TaskNamedInTheWords) {
    auto named = [&](const char* words, A action = A::taskComplete) {
        const std::optional<TaskItem> t = TalkQueries::taskNamedIn(QString::fromUtf8(words), action, *store);
        return t ? t->id() : QUuid();
    };
    EXPECT_EQ(named("complete call mom back"), momBack);
    EXPECT_EQ(named("complete call mom and email boss"), QUuid());
    EXPECT_EQ(named("reopen pay rent", A::taskUncomplete), done);
    EXPECT_EQ(named("reopen email boss", A::taskUncomplete), boss);  // only an open one: found all the same
    // The longer title is in an archived project, so the completed "Pay rent" is all that fits.
    EXPECT_EQ(named("complete pay rent later"), done);
    EXPECT_EQ(named("complete CALL MOM!"), mom);
    EXPECT_EQ(named("complete call mommy"), QUuid());
}

TEST_F(Queries, PredicatesAndReadiness) {
    EXPECT_TRUE(TalkQueries::isLiveTask(mom, *store));
    EXPECT_FALSE(TalkQueries::isLiveTask(archivedTask, *store));
    EXPECT_EQ(TalkQueries::dayBlocksOfTasks({mom, momBack}, store->snapshot()).size(), 1);
    EXPECT_TRUE(TalkQueries::dayBlocksOfTasks({}, store->snapshot()).isEmpty());
    TalkToolContext ctx = context();
    EXPECT_TRUE(TalkQueries::taskIsReady(*store->task(ready), ctx));
    ctx.handoffDrafts.insert(ready, working());  // a draft decides first
    EXPECT_FALSE(TalkQueries::taskIsReady(*store->task(ready), ctx));
    ctx.sampleRowReady.insert(sample, true);
    EXPECT_TRUE(TalkQueries::taskIsReady(*store->task(sample), ctx));
    ctx.sampleRowReady.insert(ready, true);
    EXPECT_FALSE(TalkQueries::taskIsReady(*store->task(ready), ctx));

    TalkIntent readyQuery;
    readyQuery.status = TalkIntent::Status::ready;
    ctx.handoffDrafts.clear();
    ctx.sampleRowReady.clear();
    EXPECT_EQ(TalkQueries::matchingTaskIDs(readyQuery, ctx), QList<QUuid>{ready});
    TalkIntent withAgent;
    withAgent.status = TalkIntent::Status::withAgent;
    ctx.handoffDrafts.insert(boss, working());
    ctx.handoffDrafts.insert(momBack, finished(AgentHandoff::Outcome::done()));
    EXPECT_EQ(TalkQueries::matchingTaskIDs(withAgent, ctx), QList<QUuid>{boss});
}

}  // namespace
}  // namespace qiro::talktest
