// Task sets, projects, sections and on/off values resolved against a store, and
// the guard that refuses stale or invented ids.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using namespace TalkResolution;

TalkOperation named(A action, const QString& target) {
    return TalkOperation(action, TalkOperation::Scope::named, target, QString());
}

class Resolution : public TalkStore {
protected:
    QUuid work, home, archived, homeGarden;
    QUuid report, reportDone, callMom, callMomLater, archivedTask;

    void SetUp() override {
        work = addProject(QStringLiteral("Work"));
        home = addProject(QStringLiteral("Home"));
        homeGarden = addProject(QStringLiteral("Garden"), home);
        archived = addProject(QStringLiteral("Old"), std::nullopt, true);
        report = addTask(QStringLiteral("Quarterly report"), work);
        reportDone = addTask(QStringLiteral("Quarterly report"), work);
        task(reportDone).setCompletedAt(at(2025, 3, 10));
        callMom = addTask(QStringLiteral("Call mom"), homeGarden);
        callMomLater = addTask(QStringLiteral("Call mom"), home);
        task(callMomLater).setChildOrder(0.5);  // before the first one
        archivedTask = addTask(QStringLiteral("Archived thing"), archived);
        open();
    }
};

TEST_F(Resolution, ExplicitIdsPassTheGuardOrFail) {
    TalkToolContext ctx = context();
    ctx.resolvedToolIDs = {report, callMom};
    TalkOperation op = named(A::taskDue, QStringLiteral("Call mom"));
    op.ids = QList<QUuid>{report};
    EXPECT_EQ(resolveTaskSet(op, TalkIntent(), std::nullopt, std::nullopt, ctx), QList<QUuid>{report});

    const QString stale = QString::fromUtf16(kStaleIDs);
    op.ids = QList<QUuid>{report, report};
    EXPECT_EQ(failureOf([&] { resolveTaskSet(op, TalkIntent(), std::nullopt, std::nullopt, ctx); }), stale);
    op.ids = QList<QUuid>{callMomLater};  // never read this turn
    EXPECT_EQ(failureOf([&] { resolveTaskSet(op, TalkIntent(), std::nullopt, std::nullopt, ctx); }), stale);
    ctx.resolvedToolIDs.insert(archivedTask);
    op.ids = QList<QUuid>{archivedTask};
    EXPECT_EQ(failureOf([&] { resolveTaskSet(op, TalkIntent(), std::nullopt, std::nullopt, ctx); }), stale);
    ctx.pendingCompletions = {report};
    op.ids = QList<QUuid>{report};
    EXPECT_EQ(failureOf([&] { resolveTaskSet(op, TalkIntent(), std::nullopt, std::nullopt, ctx); }), stale);
    ctx.pendingCompletions.clear();

    QList<QUuid> many;
    for (int i = 0; i < 101; ++i)
        many.append(QUuid::createUuid());
    EXPECT_EQ(failureOf([&] { requireFreshSet(many, std::nullopt, ctx); }), stale);
    EXPECT_EQ(failureOf([&] { requireFreshSet({}, std::nullopt, ctx); }), stale);
}

TEST_F(Resolution, NamedLookupByStateThenWholePool) {
    const TalkToolContext ctx = context();
    EXPECT_EQ(resolveTaskSet(named(A::taskComplete, QStringLiteral("quarterly report")), TalkIntent(), std::nullopt,
                             std::nullopt, ctx),
              QList<QUuid>{report});
    EXPECT_EQ(resolveTaskSet(named(A::taskUncomplete, QStringLiteral("Quarterly report")), TalkIntent(), std::nullopt,
                             std::nullopt, ctx),
              QList<QUuid>{reportDone});
    // Two alike come in childOrder order; `first` takes the lower key.
    EXPECT_EQ(resolveTaskSet(named(A::taskDue, QStringLiteral("Call mom")), TalkIntent(), std::nullopt, std::nullopt, ctx),
              (QList<QUuid>{callMomLater, callMom}));
    TalkIntent first;
    first.selection = TalkIntent::Selection::first;
    EXPECT_EQ(resolveTaskSet(named(A::taskDue, QStringLiteral("Call mom")), first, std::nullopt, std::nullopt, ctx),
              QList<QUuid>{callMomLater});
    // A project narrows to it and its sub-projects; an empty name takes every open task there.
    TalkOperation inHome = named(A::taskDue, QString());
    inHome.project = QStringLiteral("home");
    EXPECT_EQ(resolveTaskSet(inHome, TalkIntent(), std::nullopt, std::nullopt, ctx), (QList<QUuid>{callMomLater, callMom}));
    TalkIntent third;
    third.selection = TalkIntent::Selection::index;
    third.index = 3;
    EXPECT_THROW(resolveTaskSet(inHome, third, std::nullopt, std::nullopt, ctx), TalkIntent::Failure);
}

TEST_F(Resolution, WhenOnlyACompletedTaskHasTheTitleCompleteStillFindsIt) {
    TearDown();
    task(report).setContent(QStringLiteral("Draft"));
    open();
    EXPECT_EQ(resolveTaskSet(named(A::taskComplete, QStringLiteral("Quarterly report")), TalkIntent(), std::nullopt,
                             std::nullopt, context()),
              QList<QUuid>{reportDone});
}

TEST_F(Resolution, LastOpenAndQueryScopes) {
    TalkToolContext ctx = context();
    const TalkOperation last(A::taskDue, TalkOperation::Scope::last, QString(), QString());
    EXPECT_EQ(failureOf([&] { resolveTaskSet(last, TalkIntent(), std::nullopt, std::nullopt, ctx); }),
              QString::fromUtf16(kNoList));
    ctx.lastResultIDs = QList<QUuid>{report, callMom};
    EXPECT_EQ(resolveTaskSet(last, TalkIntent(), std::nullopt, std::nullopt, ctx), (QList<QUuid>{report, callMom}));
    ctx.lastResultIDs = QList<QUuid>{report, archivedTask};
    EXPECT_EQ(failureOf([&] { resolveTaskSet(last, TalkIntent(), std::nullopt, std::nullopt, ctx); }),
              QString::fromUtf16(kSetChanged));

    const TalkOperation open(A::taskDue, TalkOperation::Scope::open, QString(), QString());
    EXPECT_TRUE(resolveTaskSet(open, TalkIntent(), std::nullopt, std::nullopt, ctx).isEmpty());
    ctx.openTask = callMom;
    EXPECT_EQ(resolveTaskSet(open, TalkIntent(), std::nullopt, std::nullopt, ctx), QList<QUuid>{callMom});

    TalkOperation query(A::taskDue, TalkOperation::Scope::query, QString(), QString());
    TalkIntent intent;
    intent.project = QStringLiteral("Work");
    EXPECT_EQ(resolveTaskSet(query, intent, std::nullopt, std::nullopt, ctx),
              TalkQueries::matchingTaskIDs(intent, ctx));
    // Candidates decide alone, through the selection.
    TalkIntent second;
    second.selection = TalkIntent::Selection::index;
    second.index = 2;
    EXPECT_EQ(resolveTaskSet(last, second, QList<QUuid>{report, callMom}, std::nullopt, ctx), QList<QUuid>{callMom});
}

TEST_F(Resolution, ProjectsSectionsAndOnOff) {
    const Store& s = *store;
    EXPECT_EQ(resolveProject(QStringLiteral("INBOX"), false, s).id, Project::inboxID());
    EXPECT_EQ(resolveProject(QStringLiteral("old"), true, s).id, archived);
    EXPECT_EQ(failureOf([&] { resolveProject(QStringLiteral("Old"), false, s); }),
              QStringLiteral("No project named Old; which project do you mean?"));
    EXPECT_EQ(failureOf([&] { resolveProject(QStringLiteral(" Work"), false, s); }),
              QStringLiteral("No project named  Work; which project do you mean?"));

    struct Row {
        const char* value;
        std::optional<bool> answer;
    };
    const Row rows[] = {{"ON", true},    {"Enabled", true}, {"yes", true},  {"off", false},
                        {"Disable", false}, {" on", std::nullopt}, {"", std::nullopt}, {"maybe", std::nullopt}};
    for (const Row& r : rows)
        EXPECT_EQ(onOffValue(QString::fromUtf8(r.value)), r.answer) << r.value;
    EXPECT_EQ(failureOf([] { resolveOnOff(QStringLiteral("sure")); }), QStringLiteral("Should that be on or off?"));

    EXPECT_TRUE(asksForAll(QStringLiteral("ALL-in")));
    EXPECT_TRUE(asksForAll(QStringLiteral("both2")));
    EXPECT_FALSE(asksForAll(QStringLiteral("tall eachother")));
    EXPECT_TRUE(refersToThem(QStringLiteral("move them")));
    EXPECT_FALSE(refersToThem(QStringLiteral("the theme")));
}

TEST_F(Resolution, CaseOnlyNamesAreSeveralProjects) {
    TearDown();
    addProject(QStringLiteral("work"));
    addProject(QStringLiteral("Caf\u00E9"));
    open();
    EXPECT_EQ(failureOf([&] { resolveProject(QStringLiteral("Work"), false, *store); }),
              QStringLiteral("Several projects have that name; please choose a unique project name."));
    EXPECT_EQ(failureOf([&] { resolveProject(QStringLiteral("Cafe"), false, *store); }),
              QStringLiteral("No project named Cafe; which project do you mean?"));
    EXPECT_EQ(resolveProject(QStringLiteral("CAF\u00C9"), false, *store).name, QStringLiteral("Caf\u00E9"));
}

class Sections : public TalkStore {
protected:
    QUuid work, home, workBills, homeBills, homeOld;
    QUuid inBills, noSection;
    void SetUp() override {
        work = addProject(QStringLiteral("Work"));
        home = addProject(QStringLiteral("Home"));
        workBills = addSection(work, QStringLiteral("Bills"));
        homeBills = addSection(home, QStringLiteral("bills"));
        homeOld = addSection(home, QStringLiteral("Old"), true);
        inBills = addTask(QStringLiteral("Pay"), home);
        task(inBills).setSectionID(homeBills);
        noSection = addTask(QStringLiteral("Pay twice"), home);
        open();
    }
};

TEST_F(Sections, SectionsOfAnyProjectNarrowedByProject) {
    TalkOperation op(A::sectionRename, TalkOperation::Scope::named, QStringLiteral("Bills"), QString());
    EXPECT_THROW(resolveSection(op, *store), TalkToolFailure);  // two projects have one
    op.project = QStringLiteral("HOME");
    EXPECT_EQ(resolveSection(op, *store).id, homeBills);
    op.target = QStringLiteral("old");
    EXPECT_EQ(resolveSection(op, *store).id, homeOld);  // archived sections count
    TalkOperation bySection(A::taskSection, TalkOperation::Scope::named, QString(), QString());
    bySection.section = QStringLiteral("Bills");
    bySection.project = QStringLiteral("Work");
    EXPECT_EQ(resolveSection(bySection, *store).id, workBills);

    // Section narrowing of a task set: tasks without a section drop out.
    TalkOperation pay(A::taskDue, TalkOperation::Scope::named, QStringLiteral("Pay"), QString());
    pay.section = QStringLiteral("BILLS");
    EXPECT_EQ(resolveTaskSet(pay, TalkIntent(), std::nullopt, std::nullopt, context()), QList<QUuid>{inBills});
}

TEST(BatchTests, ActionClassesComeFromTheCatalogue) {
    EXPECT_EQ(standaloneActions(), (QList<A>{A::undo, A::confirm, A::cancel, A::dataImport, A::dataExport, A::backupOpen,
                                             A::redo}));
    const QList<TalkOperation> ops{TalkOperation(A::taskCreate, TalkOperation::Scope::last, {}, {}),
                                   TalkOperation(A::labelRename, TalkOperation::Scope::last, {}, {})};
    EXPECT_TRUE(containsCopyOrMove(ops));
    EXPECT_FALSE(onlyCreates(ops));
    EXPECT_TRUE(onlyCreates({}));
    EXPECT_TRUE(containsAction(ops, {A::taskCreate}));
    const QUuid a = QUuid::createUuid();
    const QList<DayBlock> blocks{DayBlock(QUuid::createUuid(), Instant{}, DaySpan{480, 495}, DayBlock::Kind::ghost(QStringLiteral("Lunch"))),
                                 DayBlock(QUuid::createUuid(), Instant{}, DaySpan{495, 510}, DayBlock::Kind::task(a))};
    EXPECT_EQ(plannedTaskIDs(blocks), QList<QUuid>{a});
}

}  // namespace
}  // namespace qiro::talktest
