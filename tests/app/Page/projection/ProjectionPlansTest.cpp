// Day plans and board columns read from the current projection and cached in it.

#include "ProjectionTestSupport.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "app/support/ModelRig.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;
using projectiontest::idsOf;
using Kind = Destination::Kind;

constexpr double kDay = 86400;

QList<QUuid> blockTasks(const TodayPlan& plan) {
    QList<QUuid> ids;
    for (const DayBlock& b : plan.blocks)
        ids << b.taskID().value_or(QUuid());  // a null id for a placeholder
    return ids;
}

class DayPlans : public ::testing::Test {
protected:
    void SetUp() override {
        today = Instant{std::floor(rig.clock.secondsSince2001 / kDay) * kDay};
        tomorrow = today.adding(kDay);
    }

    QUuid due(const QString& title, Instant day, std::optional<QUuid> project = std::nullopt) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setDue(Due(day, false, QStringLiteral("that day"), false));
            if (project)
                t.setProjectID(*project);
        });
    }
    void place(const QUuid& task, Instant day, std::int64_t start) {
        ASSERT_TRUE(rig.store->placeBlock(DayBlock(QUuid::createUuid(), day, DaySpan{start, start + 60},
                                                   DayBlock::Kind::task(task))));
    }
    void placeGhost(Instant day) {
        ASSERT_TRUE(rig.store->placeBlock(DayBlock(QUuid::createUuid(), day, DaySpan{600, 630},
                                                   DayBlock::Kind::ghost(QStringLiteral("Lunch")))));
    }

    ModelRig rig;
    Instant today;
    Instant tomorrow;
};

TEST_F(DayPlans, TheTodayPlanListsBlocksWaitingOverdueAndDueTasks) {
    const QUuid overdue = due(QStringLiteral("overdue"), today.adding(-kDay));
    const QUuid dueToday = due(QStringLiteral("due today"), today);
    const QUuid placed = due(QStringLiteral("placed"), today);
    const QUuid needsMe = due(QStringLiteral("needs me"), today);
    const QUuid placedNeedsMe = due(QStringLiteral("placed, needs me"), today);
    const QUuid hidden = due(QStringLiteral("p1 only"), today);
    rig.store->update(hidden, [](TaskItem& t) { t.setPriority(Priority::p2); });
    place(placed, today, 540);
    place(placedNeedsMe, today, 660);
    place(hidden, today, 720);
    placeGhost(today);
    rig.inputs->needsYou = {needsMe, placedNeedsMe};
    rig.model->page()->setDestination(Destination::fixed(Kind::today));
    rig.model->page()->setPagePriorities({Priority::p4});  // the page no longer shows `hidden`

    const TodayPlan plan = rig.model->projector().todayPlan(today);
    EXPECT_EQ(blockTasks(plan), (QList<QUuid>{placed, QUuid(), placedNeedsMe})) << "ghosts stay, hidden tasks go";
    EXPECT_EQ(idsOf(plan.waiting), (QList<QUuid>{needsMe, placedNeedsMe})) << "placed, yet still waiting";
    EXPECT_EQ(idsOf(plan.overdue), QList<QUuid>{overdue});
    EXPECT_EQ(idsOf(plan.due), QList<QUuid>{dueToday}) << "placed and needs-you tasks are not listed again";
    EXPECT_EQ(rig.model->projector().dayPlan(today), plan) << "the Today page's day plan is its Today plan";
}

TEST_F(DayPlans, EachDayAskedOfTheTodayPageGetsItsOwnPlan) {
    // Regression: the Today plan was cached once per projection, so asking for
    // tomorrow after today showed today's blocks.
    const QUuid a = due(QStringLiteral("a"), today);
    const QUuid b = due(QStringLiteral("b"), tomorrow);
    place(a, today, 540);
    place(b, tomorrow, 540);
    rig.inputs->needsYou = {b};  // on the Today page although due tomorrow
    rig.model->page()->setDestination(Destination::fixed(Kind::today));
    const auto projection = rig.model->projector().currentProjection();
    EXPECT_EQ(blockTasks(rig.model->projector().todayPlan(today)), QList<QUuid>{a});
    EXPECT_EQ(blockTasks(rig.model->projector().todayPlan(tomorrow.adding(3600))), QList<QUuid>{b});
    EXPECT_EQ(projection->todayPlans().size(), 2);
    EXPECT_EQ(rig.model->projector().currentProjection().get(), projection.get()) << "both from one projection";
}

TEST_F(DayPlans, AnotherPagesPlanWorksFromItsOwnVisibleTasks) {
    const QUuid elsewhere = rig.addProject(QStringLiteral("Elsewhere"));
    const QUuid overdue = due(QStringLiteral("overdue"), today.adding(-2 * kDay));
    const QUuid dueToday = due(QStringLiteral("due today"), today);
    const QUuid placed = due(QStringLiteral("placed"), today);
    const QUuid later = due(QStringLiteral("later"), tomorrow);
    const QUuid needsMe = due(QStringLiteral("needs me"), today);
    const QUuid notHere = due(QStringLiteral("needs me, other project"), today, elsewhere);
    const QUuid otherBlock = due(QStringLiteral("other block"), today, elsewhere);
    rig.addTask(QStringLiteral("undated"));
    place(placed, today, 540);
    place(otherBlock, today, 660);
    rig.inputs->needsYou = {needsMe, notHere};
    rig.model->page()->setDestination(Destination::fixed(Kind::inbox));

    const TodayPlan plan = rig.model->projector().dayPlan(today.adding(7200));
    EXPECT_EQ(blockTasks(plan), QList<QUuid>{placed});
    EXPECT_EQ(idsOf(plan.waiting), QList<QUuid>{needsMe});
    EXPECT_EQ(idsOf(plan.overdue), QList<QUuid>{overdue});
    EXPECT_EQ(idsOf(plan.due), QList<QUuid>{dueToday});
    EXPECT_EQ(rig.model->projector().currentProjection()->calendarPlans().size(), 1);
    EXPECT_EQ(idsOf(rig.model->projector().dayPlan(tomorrow).due), QList<QUuid>{later});
    EXPECT_EQ(rig.model->projector().currentProjection()->calendarPlans().size(), 2);
}

// MARK: Board columns

class BoardColumns : public ::testing::Test {
protected:
    void SetUp() override {
        project = rig.addProject(QStringLiteral("Garden"));
        beds = *rig.store->addSection(project, QStringLiteral("Beds"));
        paths = *rig.store->addSection(project, QStringLiteral("Paths"));
        rig.model->page()->setDestination(Destination::project(project));
        rig.model->page()->setPageLayout(ProjectLayout::board);
    }

    QUuid card(const QString& title, const ProjectSection& section, Priority priority = Priority::p4) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setProjectID(project);
            t.setSectionID(section.id);
            t.setPriority(priority);
        });
    }

    ModelRig rig;
    QUuid project;
    ProjectSection beds;
    ProjectSection paths;
};

TEST_F(BoardColumns, TheFirstColumnFillsTheBoardAndShownTasksAreNumberedInOrder) {
    const QUuid a = card(QStringLiteral("a"), beds, Priority::p1);
    card(QStringLiteral("b"), beds);
    const QUuid c = card(QStringLiteral("c"), beds, Priority::p1);
    const QUuid d = card(QStringLiteral("d"), paths);
    rig.model->page()->setPagePriorities({Priority::p1});

    const BoardColumnTasks column = rig.model->projector().boardColumn(beds);
    EXPECT_EQ(column.all().size(), 3);
    EXPECT_EQ(idsOf(column.shown()), (QList<QUuid>{a, c}));
    ASSERT_EQ(column.entries().size(), 2);
    EXPECT_EQ(column.entries().at(1).index, 1) << "positions in `shown`, not in `all`";
    EXPECT_EQ(column.entries().at(1).task.id(), c);
    const auto projection = rig.model->projector().currentProjection();
    EXPECT_EQ(projection->board().size(), 3) << "No section, Beds and Paths at once";
    EXPECT_EQ(idsOf(rig.model->projector().boardColumn(paths).all()), QList<QUuid>{d});
}

TEST_F(BoardColumns, ASectionWithoutAColumnIsEmptyAndAStoreChangeRecomputes) {
    card(QStringLiteral("a"), beds);
    rig.store->setSectionArchived(paths.id, true);
    EXPECT_TRUE(rig.model->projector().boardColumn(paths).all().isEmpty()) << "archived sections are left out";
    EXPECT_EQ(rig.model->projector().boardColumn(beds).all().size(), 1);
    card(QStringLiteral("b"), beds);
    EXPECT_EQ(rig.model->projector().boardColumn(beds).all().size(), 2);
}

}  // namespace
}  // namespace qiro
