// The list page queries: a label's tasks, the upcoming days, the completion
// history, every task of a project and the tasks awaiting the owner.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class ListQueriesTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"));
    Project shelf = archived(project(QStringLiteral("Shelf")));

    TaskItem add(const QUuid& projectID, const QString& title, std::optional<Instant> due = std::nullopt,
                 Priority priority = Priority::p4, double order = 1) {
        TaskItem t = task(projectID, title, std::nullopt, order);
        if (due)
            t.setDue(Due(*due, false, QStringLiteral("words"), false));
        t.setPriority(priority);
        doc.tasks.append(t);
        return t;
    }
    void SetUp() override { doc.projects = {home, shelf}; }
};

TEST_F(ListQueriesTest, LabelTasksMatchByKeyInLabelOrder) {
    const auto labelled = [&](const QString& label) { doc.tasks.last().setLabels({label}); };
    add(home.id, QStringLiteral("Undated p3"), std::nullopt, Priority::p3);
    labelled(QStringLiteral("deep_work"));
    add(home.id, QStringLiteral("Next week"), at(2025, 3, 21));
    labelled(QStringLiteral("Deep_Work"));
    add(home.id, QStringLiteral("Undated p1"), std::nullopt, Priority::p1);
    labelled(QStringLiteral("deep_work"));
    add(home.id, QStringLiteral("Tomorrow"), at(2025, 3, 15));
    labelled(QStringLiteral("deep_work"));
    add(home.id, QStringLiteral("One word"));
    labelled(QStringLiteral("deepwork"));
    add(shelf.id, QStringLiteral("Archived project"));
    labelled(QStringLiteral("deep_work"));
    add(home.id, QStringLiteral("Done"));
    labelled(QStringLiteral("deep_work"));
    doc.tasks.last() = completed(doc.tasks.last(), at(2025, 3, 2));
    open();
    EXPECT_EQ(titles(store->labelTasks(QStringLiteral("Deep  Work"))),
              (QStringList{"Tomorrow", "Next week", "Undated p1", "Undated p3"}));
}

TEST_F(ListQueriesTest, UpcomingDaysStartTomorrow) {
    add(home.id, QStringLiteral("Tomorrow p2"), at(2025, 3, 15), Priority::p2);
    add(home.id, QStringLiteral("Tomorrow p1"), at(2025, 3, 15), Priority::p1);
    add(home.id, QStringLiteral("Today"), at(2025, 3, 14));
    open();

    const QList<Store::UpcomingDay> days = store->upcomingDays(14);
    ASSERT_EQ(days.size(), 14);
    EXPECT_EQ(days.first().day, at(2025, 3, 15));
    EXPECT_EQ(titles(days.first().tasks), (QStringList{"Tomorrow p1", "Tomorrow p2"}));
    EXPECT_TRUE(days.at(1).tasks.isEmpty());
    // Across the change to summer time (30 March in Berlin) days stay whole.
    EXPECT_EQ(days.at(13).day, at(2025, 3, 28));

    EXPECT_EQ(store->upcomingDays(3, at(2025, 1, 1)).first().day, at(2025, 3, 15));
    const QList<Store::UpcomingDay> later = store->upcomingDays(2, at(2025, 4, 10, 15, 0));
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(later.first().day, at(2025, 4, 10));
    EXPECT_EQ(later.last().day, at(2025, 4, 11));
    EXPECT_TRUE(store->upcomingDays(0).isEmpty());
}

TEST_F(ListQueriesTest, CompletionHistoryNewestFirstStable) {
    const auto record = [](const QString& title, Instant when) {
        return CompletionRecord{QUuid::createUuid(), QUuid::createUuid(), title, QUuid::createUuid(), when};
    };
    doc.completions = {record(QStringLiteral("old"), at(2025, 3, 1)), record(QStringLiteral("tie 1"), at(2025, 3, 5)),
                       record(QStringLiteral("new"), at(2025, 3, 9)), record(QStringLiteral("tie 2"), at(2025, 3, 5))};
    open();
    QStringList order;
    for (const CompletionRecord& r : store->completionHistory())
        order.append(r.content);
    EXPECT_EQ(order, (QStringList{"new", "tie 1", "tie 2", "old"}));
}

TEST_F(ListQueriesTest, EveryTaskInProjectInStoredOrder) {
    const TaskItem parent = add(home.id, QStringLiteral("Parent"), std::nullopt, Priority::p4, 5);
    add(home.id, QStringLiteral("Other"), std::nullopt, Priority::p4, 1);
    doc.tasks.append(task(home.id, QStringLiteral("Sub"), parent.id()));
    doc.tasks.append(completed(task(home.id, QStringLiteral("Done")), at(2025, 3, 2)));
    open();
    EXPECT_EQ(titles(store->everyTaskInProject(home.id)), (QStringList{"Parent", "Other", "Sub", "Done"}));
    EXPECT_TRUE(store->everyTaskInProject(QUuid::createUuid()).isEmpty());
}

TEST_F(ListQueriesTest, AwaitingTasksWithFurtherIds) {
    add(home.id, QStringLiteral("Plain"));
    const TaskItem tracked = add(home.id, QStringLiteral("Tracked"));
    add(home.id, QStringLiteral("Unread"));
    doc.tasks.last().setUnread(true);
    add(home.id, QStringLiteral("Approve"));
    doc.tasks.last().setStatus(TaskStatus::needsApproval);
    open();
    EXPECT_EQ(titles(store->awaitingTasks()), (QStringList{"Unread", "Approve"}));
    EXPECT_TRUE(store->index().awaitingInOrder.has_value());
    EXPECT_EQ(titles(store->awaitingTasks({tracked.id(), QUuid::createUuid(), doc.tasks.last().id()})),
              (QStringList{"Tracked", "Unread", "Approve"}));
    EXPECT_EQ(titles(store->awaitingTasks({QUuid::createUuid()})), (QStringList{"Unread", "Approve"}));
}

}  // namespace
}  // namespace qiro
