// The derived members of a projection: the count line, the display set, the
// holder and the tally, completed tasks and visible tasks by day.

#include "ProjectionTestSupport.h"
#include "app/support/ModelRig.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <gmock/gmock.h>
#include <QSet>

namespace qiro {
namespace {

using test::ModelRig;
using projectiontest::kInbox;
using Kind = Destination::Kind;

// MARK: Count words

struct CountCase {
    qsizetype shown;
    qsizetype total;
    bool filtered;
    const char* expected;
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
};

TEST(ProjectionCountWords, Table) {
    const CountCase cases[] = {
        {0, 0, false, ""},           {0, 4, false, ""},          {0, 0, true, ""},
        {0, 4, true, "0 of 4 tasks"}, {1, 1, true, "1 of 1 task"}, {3, 12, true, "3 of 12 tasks"},
        {1, 1, false, "1 task"},     {7, 9, false, "7 tasks"},   {1234, 5000, true, "1,234 of 5,000 tasks"},
        {10000, 10000, false, "10,000 tasks"},
        {10000, 10000, false, "10.000 tasks", QLocale(QLocale::German, QLocale::Germany)},
        // No locale chosen: grouped as the English words are.
        {10000, 10000, false, "10,000 tasks", QLocale::c()},
    };
    const QLocale before;
    for (const CountCase& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(PageProjection::countWords(c.shown, c.total, c.filtered), QString::fromUtf8(c.expected))
            << c.shown << "/" << c.total << (c.filtered ? " filtered" : "") << " " << c.locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

class ProjectionRows : public ::testing::Test {
protected:
    void SetUp() override { rig.model->page()->setDestination(kInbox); }
    std::shared_ptr<PageProjection> inbox() {
        EXPECT_EQ(rig.model->page()->destination(), kInbox);
        return rig.model->projector().currentProjection();
    }
    QUuid dueTask(const QString& title, double secondsSince2001, bool completed = false) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setDue(Due(Instant{secondsSince2001}, true, QStringLiteral("then"), false));
            if (completed)
                t.setCompletedAt(rig.clock);
        });
    }
    ModelRig rig;
};

// MARK: Count line

TEST_F(ProjectionRows, TheCountLineFollowsFiltersCompletedAndPendingTasks) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    rig.addTask(QStringLiteral("b"));
    rig.addTask(QStringLiteral("c"));
    rig.addTask(QStringLiteral("done"), [](TaskItem& t) { t.setCompletedAt(Instant{1}); });
    EXPECT_EQ(inbox()->countText(), QStringLiteral("3 tasks"));

    rig.model->page()->setPagePriorities({Priority::p1});  // hides every task
    EXPECT_EQ(inbox()->countText(), QStringLiteral("0 of 3 tasks"));

    rig.model->page()->setPageCompleted(true);
    EXPECT_EQ(inbox()->countText(), QStringLiteral("0 of 4 tasks")) << "with Completed on, every task counts";

    rig.model->page()->resetPageFilters();
    rig.model->completion()->completeTask(a);
    EXPECT_EQ(inbox()->countText(), QStringLiteral("2 tasks")) << "a pending task leaves the total";
    rig.model->page()->setPagePriorities({Priority::p1});
    rig.model->page()->setPageRetained({a});
    EXPECT_EQ(inbox()->countText(), QStringLiteral("1 of 3 tasks")) << "unless it is retained, which also shows it";
}

TEST_F(ProjectionRows, AnEmptyUnfilteredPageHasNoCountLine) {
    EXPECT_EQ(inbox()->countText(), QString());
}

// MARK: Display set

TEST_F(ProjectionRows, AVisibleGrandchildBringsItsAncestorsIntoTheDisplaySet) {
    const QUuid parent = rig.addTask(QStringLiteral("parent"));
    const QUuid child = rig.addTask(QStringLiteral("child"), parent);
    const QUuid grandchild = rig.addTask(QStringLiteral("grandchild"), child);
    const QUuid other = rig.addTask(QStringLiteral("other"));
    rig.store->update(grandchild, [](TaskItem& t) { t.setPriority(Priority::p1); });
    rig.model->page()->setPagePriorities({Priority::p1});
    const auto p = inbox();
    EXPECT_EQ(p->matches(), QSet<QUuid>{grandchild});
    EXPECT_EQ(p->display(), (QSet<QUuid>{grandchild, child, parent}));
    EXPECT_EQ(p->subtasks().size(), 1);
    EXPECT_EQ(p->displaySet({other}), QSet<QUuid>{other}) << "only visible subtasks bring ancestors";
}

TEST_F(ProjectionRows, AParentThatNoLongerExistsEndsTheWalk) {
    const QUuid parent = rig.addTask(QStringLiteral("parent"));
    const QUuid child = rig.addTask(QStringLiteral("child"), parent);
    const QUuid grandchild = rig.addTask(QStringLiteral("grandchild"), child);
    const auto p = inbox();
    rig.store->deleteTasks(child);  // the walk reads the live store
    EXPECT_EQ(p->displaySet({grandchild}), (QSet<QUuid>{grandchild, child}));
}

// MARK: Holder and tally

TEST_F(ProjectionRows, HolderAndTallySplitThePageBetweenOwnerAndAssistant) {
    const QUuid mine = rig.addTask(QStringLiteral("mine"));
    const QUuid working = rig.addTask(QStringLiteral("working"));
    const QUuid waiting = rig.addTask(QStringLiteral("waiting"));
    const QUuid needsKiv = rig.addTask(QStringLiteral("question from Kiv"));
    const QUuid needsOwner = rig.addTask(QStringLiteral("needs me, not Kiv's"));
    const QUuid doneByKiv = rig.addTask(QStringLiteral("done"), [](TaskItem& t) { t.setCompletedAt(Instant{5}); });
    rig.inputs->agents = {working, waiting, needsKiv, doneByKiv};
    rig.inputs->asleep = {waiting};
    rig.inputs->needsYou = {needsKiv, needsOwner};
    rig.model->page()->setPageCompleted(true);
    const auto p = inbox();

    EXPECT_EQ(p->holder(rig.task(mine)), Holder::yours);
    EXPECT_EQ(p->holder(rig.task(working)), Holder::working);
    EXPECT_EQ(p->holder(rig.task(waiting)), Holder::waiting);
    EXPECT_EQ(p->holder(rig.task(needsKiv)), Holder::needsYou);
    EXPECT_EQ(p->holder(rig.task(needsOwner)), Holder::needsYou) << "the needs-you ids are tested first";
    EXPECT_EQ(p->holder(rig.task(doneByKiv)), Holder::yours) << "a completed task is the owner's";

    // The scope is the page under default options: the completed task is out.
    PageTally expected;
    expected.mine = 2;  // mine, and needsOwner (needs the owner but is not Kiv's work)
    expected.needsYou = 1;
    expected.working = 1;
    expected.waiting = 1;
    EXPECT_EQ(p->tally(), expected);
    EXPECT_EQ(p->agentCount(), 3);
    EXPECT_TRUE(p->hasAgents());
    EXPECT_EQ(p->needsYouCount(), 2);
    EXPECT_EQ(p->waitingCount(), 1);
}

TEST_F(ProjectionRows, APageWithoutKivsWorkHasNoAgentsUnlessATaskNeedsTheOwner) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    EXPECT_FALSE(inbox()->hasAgents());
    rig.inputs->needsYou = {a};
    rig.model->rows()->raiseAgentRevision();
    EXPECT_EQ(inbox()->agentCount(), 0);
    EXPECT_TRUE(inbox()->hasAgents());
}

TEST_F(ProjectionRows, OnASavedFilterOfKivsWorkTheScopeIgnoresItsCriteria) {
    rig.addTask(QStringLiteral("p4 task"));
    SavedFilter work;
    work.id = QUuid::createUuid();
    work.name = QStringLiteral("Kiv, urgent");
    work.options.who = PageViewOptions::Who::work;
    work.options.priorities = {Priority::p1};
    SavedFilter plain = work;
    plain.id = QUuid::createUuid();
    plain.options.who = PageViewOptions::Who::all;
    rig.model->page()->setSavedFilters({work, plain});
    rig.model->page()->setDestination(Destination::savedFilter(work.id));
    EXPECT_EQ(rig.model->projector().currentProjection()->scope().size(), 1);
    rig.model->page()->setDestination(Destination::savedFilter(plain.id));
    EXPECT_EQ(rig.model->projector().currentProjection()->scope().size(), 0)
        << "an ordinary filter keeps its priorities";
}

// MARK: By day

TEST_F(ProjectionRows, CompletedAndVisibleTasksByTheirDueDay) {
    const double day = 86400;
    const double today = std::floor(rig.clock.secondsSince2001 / day) * day;
    const QUuid morning = dueTask(QStringLiteral("morning"), today + 9 * 3600);
    const QUuid evening = dueTask(QStringLiteral("evening"), today + 21 * 3600);
    const QUuid tomorrow = dueTask(QStringLiteral("tomorrow"), today + day + 60);
    const QUuid doneToday = dueTask(QStringLiteral("done"), today + 3600, true);
    rig.addTask(QStringLiteral("undated"));
    rig.addTask(QStringLiteral("undated done"), [](TaskItem& t) { t.setCompletedAt(Instant{9}); });
    rig.model->page()->setPageCompleted(true);
    const auto p = inbox();

    const QMap<Instant, QSet<QUuid>> expected{{Instant{today}, {morning, evening, doneToday}},
                                              {Instant{today + day}, {tomorrow}}};
    EXPECT_EQ(p->matchesByDay(), expected);
    EXPECT_EQ(p->completed().size(), 2);
    ASSERT_EQ(p->completedByDay().size(), 1) << "undated tasks are in neither map";
    EXPECT_EQ(p->completedByDay().value(Instant{today}).size(), 1);
}

TEST_F(ProjectionRows, AFewDaysByDueDayAreThoseDaysOfTheWholeMaps) {
    const double day = 86400;
    const double today = std::floor(rig.clock.secondsSince2001 / day) * day;
    for (int d = -2; d < 5; ++d) {
        dueTask(QStringLiteral("open %1").arg(d), today + d * day + 9 * 3600);
        dueTask(QStringLiteral("done %1").arg(d), today + d * day + 23 * 3600, d % 2 == 0);
        dueTask(QStringLiteral("midnight %1").arg(d), today + d * day);
    }
    rig.addTask(QStringLiteral("undated"));
    rig.model->page()->setPageCompleted(true);
    const auto p = inbox();
    struct Range {
        const char* name;
        double from;
        double to;
    };
    const QList<Range> ranges = {
        {"one day", today, today + day},
        {"three days ahead", today + day, today + 4 * day},
        {"from before the first due", today - 9 * day, today + 2 * day},
        {"past the last due", today + 3 * day, today + 30 * day},
        {"none", today + 40 * day, today + 41 * day},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.name);
        QMap<Instant, QSet<QUuid>> matches;
        for (auto it = p->matchesByDay().cbegin(); it != p->matchesByDay().cend(); ++it)
            if (it.key().secondsSince2001 >= range.from && it.key().secondsSince2001 < range.to)
                matches.insert(it.key(), it.value());
        EXPECT_EQ(p->matchesByDayIn(Instant{range.from}, Instant{range.to}), matches);
        QMap<Instant, QList<QUuid>> completed;
        for (auto it = p->completedByDay().cbegin(); it != p->completedByDay().cend(); ++it)
            if (it.key().secondsSince2001 >= range.from && it.key().secondsSince2001 < range.to)
                completed.insert(it.key(), projectiontest::idsOf(it.value()));
        QMap<Instant, QList<QUuid>> completedIn;
        const QMap<Instant, QList<TaskItem>> in = p->completedByDayIn(Instant{range.from}, Instant{range.to});
        for (auto it = in.cbegin(); it != in.cend(); ++it)
            completedIn.insert(it.key(), projectiontest::idsOf(it.value()));
        EXPECT_EQ(completedIn, completed);
    }
    EXPECT_EQ(p->matchesByDayIn(Instant{today}, Instant{today + day}).value(Instant{today}).size(), 3);
    EXPECT_EQ(p->completedByDayIn(Instant{today}, Instant{today + day}).value(Instant{today}).size(), 1);
}

TEST_F(ProjectionRows, DuesJustBeforeAndAfter2001TakeTheirOwnDays) {
    // Regression: the quarter-hour memo truncated toward zero, so a due 100
    // seconds before 2001 shared a bucket with one 100 seconds after it and
    // both took the first one's day.
    const QUuid before = dueTask(QStringLiteral("before"), -100);
    const QUuid after = dueTask(QStringLiteral("after"), 100);
    const QUuid beforeAgain = dueTask(QStringLiteral("before again"), -200);
    const auto p = inbox();
    const QMap<Instant, QSet<QUuid>> expected{{Instant{-86400}, {before, beforeAgain}}, {Instant{0}, {after}}};
    EXPECT_EQ(p->matchesByDay(), expected);
}

// MARK: Source of special pages

TEST_F(ProjectionRows, PagesThatListTheirOwnRowsHaveOnlyRetainedTasks) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    for (Kind kind : {Kind::labels, Kind::completed, Kind::search, Kind::start}) {
        rig.model->page()->setDestination(Destination::fixed(kind));
        EXPECT_TRUE(rig.model->projector().currentProjection()->source().isEmpty());
        rig.model->page()->setPageRetained({a});
        EXPECT_EQ(rig.model->projector().currentProjection()->visible().size(), 1)
            << "a retained task passes the rules";
    }
}

TEST_F(ProjectionRows, TasksOfArchivedProjectsAppearOnlyOnTheirProjectsPage) {
    const QUuid project = rig.addProject(QStringLiteral("Old"));
    const QUuid task = rig.addTask(QStringLiteral("filed away"), [&](TaskItem& t) {
        t.setProjectID(project);
        t.setLabels({QStringLiteral("home")});
        t.setDue(Due(rig.clock, false, QStringLiteral("today"), false));
    });
    rig.store->setProjectArchived(project, true);
    SavedFilter everything;
    everything.id = QUuid::createUuid();
    everything.name = QStringLiteral("All");
    rig.model->page()->setSavedFilters({everything});
    for (const Destination& page : {Destination::fixed(Kind::today), Destination::fixed(Kind::upcoming),
                                    Destination::labelPage(QStringLiteral("home")),
                                    Destination::savedFilter(everything.id)}) {
        rig.model->page()->setDestination(page);
        rig.model->page()->setPageRetained({task});
        EXPECT_FALSE(rig.model->projector().currentProjection()->matches().contains(task))
            << page.kindName().toStdString();
    }
    rig.model->page()->setDestination(Destination::project(project));
    EXPECT_TRUE(rig.model->projector().currentProjection()->matches().contains(task));
}

}  // namespace
}  // namespace qiro
