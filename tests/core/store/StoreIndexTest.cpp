// The store index: building, filing and unfiling one task.

#include "StoreTestSupport.h"

#include "QiroCore/Store/StoreIndex.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace storetest;

class StoreIndexTest : public ::testing::Test {
protected:
    Project home = project(QStringLiteral("Home"));
    Project archived = [] {
        Project p = project(QStringLiteral("Old"));
        p.archived = true;
        return p;
    }();
    Project archivedInbox = [] {
        Project p(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
        p.archived = true;
        return p;
    }();
    CivilCalendar cal = calendar();

    Snapshot document(QList<TaskItem> tasks) {
        Snapshot s;
        s.projects = {archivedInbox, home, archived};
        s.tasks = std::move(tasks);
        return s;
    }
    // The index after a task changed in place, patched like the store does.
    StoreIndex patched(StoreIndex index, Snapshot& s, qsizetype pos, const std::function<void(TaskItem&)>& edit) {
        edit(s.tasks[pos]);
        index.refresh(s.tasks.at(pos), cal);
        return index;
    }
};

TEST_F(StoreIndexTest, EmptyDocumentGivesEmptyIndex) {
    const StoreIndex index = StoreIndex::build(Snapshot(), cal);
    EXPECT_TRUE(index.position.isEmpty());
    EXPECT_TRUE(index.byDay.isEmpty());
    EXPECT_TRUE(index.filed.empty());
    EXPECT_EQ(index.maxChildOrder, 0);
    EXPECT_EQ(index.maxDayOrder, 0);
}

TEST_F(StoreIndexTest, CompletingATopLevelDatedTaskLeavesOnlyEveryInProject) {
    TaskItem t = dueTask(home.id, QStringLiteral("Pay"), at(2025, 3, 14));
    t.setUnread(true);
    Snapshot s = document({t});
    StoreIndex index = StoreIndex::build(s, cal);
    EXPECT_TRUE(index.dueOn(at(2025, 3, 14)).contains(0));
    EXPECT_TRUE(index.awaitingAnswer.contains(0));
    index.awaitingInOrder = QList<qsizetype>{0};
    index = patched(index, s, 0, [&](TaskItem& x) { x.setCompletedAt(at(2025, 3, 14, 10)); });
    EXPECT_TRUE(index.byDay.isEmpty()) << "the emptied day key is removed";
    EXPECT_TRUE(index.byProject.isEmpty());
    EXPECT_TRUE(index.awaitingAnswer.isEmpty());
    EXPECT_FALSE(index.awaitingInOrder) << "the cache is cleared";
    EXPECT_TRUE(index.inProject(home.id).contains(0));
}

TEST_F(StoreIndexTest, CompletedSubtaskStaysUnderItsParent) {
    TaskItem parent = task(home.id, QStringLiteral("Parent"));
    TaskItem child = task(home.id, QStringLiteral("Child"), parent.id());
    child.setCompletedAt(at(2025, 3, 2));
    const StoreIndex index = StoreIndex::build(document({parent, child}), cal);
    EXPECT_TRUE(index.childrenOf(parent.id()).contains(1));
    EXPECT_TRUE(index.inProject(home.id).contains(1));
    EXPECT_FALSE(index.topLevelOpen(home.id).contains(1));
}

TEST_F(StoreIndexTest, ArchivedProjectsAreNotFiledByDayButAnArchivedInboxIs) {
    const TaskItem inArchived = dueTask(archived.id, QStringLiteral("A"), at(2025, 3, 14));
    const TaskItem inInbox = dueTask(Project::inboxID(), QStringLiteral("B"), at(2025, 3, 14));
    const StoreIndex index = StoreIndex::build(document({inArchived, inInbox}), cal);
    EXPECT_EQ(index.dueOn(at(2025, 3, 14)), (StoreIndex::Positions{1}));
    EXPECT_TRUE(index.topLevelOpen(archived.id).contains(0));
    EXPECT_TRUE(index.inProject(archived.id).contains(0));
    EXPECT_EQ(index.archivedProjects, (QSet<QUuid>{archived.id}));
}

TEST_F(StoreIndexTest, DayKeysFollowTheStoreZone) {
    const TaskItem late = dueTask(home.id, QStringLiteral("Late"), at(2025, 3, 14, 23, 59), true);
    const TaskItem early = dueTask(home.id, QStringLiteral("Early"), at(2025, 3, 15, 0, 0), true);
    const TaskItem morning = dueTask(home.id, QStringLiteral("Morning"), at(2025, 3, 14, 8, 0), true);
    const StoreIndex index = StoreIndex::build(document({late, early, morning}), cal);
    EXPECT_EQ(index.dueOn(at(2025, 3, 14)), (StoreIndex::Positions{0, 2}));
    EXPECT_EQ(index.dueOn(at(2025, 3, 15)), (StoreIndex::Positions{1}));
}

TEST_F(StoreIndexTest, DayCacheAgreesWithTheCalendarAcrossDaylightSaving) {
    // Berlin moves its clocks on 30 March 2025 and 26 October 2025; the build's cache
    // must give the same keys as the calendar for every quarter hour around them.
    QList<TaskItem> tasks;
    for (Instant t = at(2025, 3, 29, 20); t < at(2025, 3, 31, 4); t = t.adding(450))
        tasks.append(dueTask(home.id, QStringLiteral("spring"), t, true));
    for (Instant t = at(2025, 10, 25, 20); t < at(2025, 10, 27, 4); t = t.adding(450))
        tasks.append(dueTask(home.id, QStringLiteral("autumn"), t, true));
    const Snapshot s = document(tasks);
    const StoreIndex index = StoreIndex::build(s, cal);
    for (qsizetype p = 0; p < s.tasks.size(); ++p) {
        const Instant expected = cal.startOfDay(s.tasks[p].due()->date);
        ASSERT_EQ(index.keysAt(p)->day, expected) << s.tasks[p].due()->date.isoString().toStdString();
    }
}

TEST_F(StoreIndexTest, UnfilingTheLastTaskOfAProjectRemovesItsKeys) {
    Snapshot s = document({task(home.id, QStringLiteral("Only"))});
    StoreIndex index = StoreIndex::build(s, cal);
    index.unfile(s.tasks[0].id());
    EXPECT_FALSE(index.byProject.contains(home.id));
    EXPECT_FALSE(index.everyInProject.contains(home.id));
    const StoreIndex once = index;
    index.unfile(s.tasks[0].id());
    EXPECT_TRUE(index.sameLookups(once)) << "unfiling twice changes nothing";
}

TEST_F(StoreIndexTest, MaximaOnlyGrowUntilTheNextBuild) {
    TaskItem high = task(home.id, QStringLiteral("High"));
    high.setChildOrder(50);
    high.setDayOrder(7);
    Snapshot s = document({task(home.id, QStringLiteral("Low")), high});
    StoreIndex index = StoreIndex::build(s, cal);
    EXPECT_EQ(index.maxChildOrder, 50);
    index.unfile(high.id());
    EXPECT_EQ(index.maxChildOrder, 50);
    EXPECT_EQ(index.maxDayOrder, 7);
}

TEST_F(StoreIndexTest, InsertBeyondTheSlotsLeavesGapsAbsent) {
    Snapshot s = document({task(home.id, "a"), task(home.id, "b"), task(home.id, "c")});
    StoreIndex index = StoreIndex::build(s, cal);
    const TaskItem added = task(home.id, QStringLiteral("late"));
    index.insert(added, 5, cal);
    ASSERT_EQ(index.filed.size(), 6u);
    EXPECT_FALSE(index.keysAt(3));
    EXPECT_FALSE(index.keysAt(4));
    EXPECT_TRUE(index.keysAt(5));
    EXPECT_EQ(index.positionOf(added.id()), 5);
}

TEST_F(StoreIndexTest, GainingNeedsYouClearsTheAwaitingCache) {
    Snapshot s = document({task(home.id, QStringLiteral("Ask"))});
    StoreIndex index = StoreIndex::build(s, cal);
    index.awaitingInOrder = QList<qsizetype>{};
    index = patched(index, s, 0, [](TaskItem& t) { t.setStatus(TaskStatus::needsApproval); });
    EXPECT_TRUE(index.awaitingAnswer.contains(0));
    EXPECT_FALSE(index.awaitingInOrder);
}

TEST_F(StoreIndexTest, CommentsKeepStoredOrderPerTask) {
    const TaskItem a = task(home.id, "a");
    const TaskItem b = task(home.id, "b");
    Snapshot s = document({a, b});
    auto comment = [](const QUuid& taskID) {
        return Comment(QUuid::createUuid(), taskID, QStringLiteral("note"), Comment::Author::user, at(2025, 3, 1));
    };
    s.comments = {comment(a.id()), comment(b.id()), comment(a.id())};
    StoreIndex index = StoreIndex::build(s, cal);
    EXPECT_EQ(index.comments.value(a.id()), (QList<qsizetype>{0, 2}));
    index.addComment(comment(b.id()), 3);
    EXPECT_EQ(index.comments.value(b.id()), (QList<qsizetype>{1, 3}));
}

TEST_F(StoreIndexTest, NonFiniteDueIsFiledUnderNoDay) {
    TaskItem t = dueTask(home.id, QStringLiteral("Broken"), Instant{std::numeric_limits<double>::quiet_NaN()});
    const StoreIndex index = StoreIndex::build(document({t}), cal);
    EXPECT_TRUE(index.byDay.isEmpty());
    EXPECT_TRUE(index.topLevelOpen(home.id).contains(0));
}

}  // namespace
}  // namespace qiro
