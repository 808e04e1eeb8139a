#include "QiroCore/Rules/PageGrouping.h"
#include "QiroCore/Rules/PageSelection.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

using G = PageViewOptions::Grouping;

const Instant kNow = at(2024, 6, 14, 12, 0);  // a Friday

QList<TaskGroup> group(const QList<TaskItem>& tasks, G grouping, const QList<Project>& projects = {},
                       std::function<Holder(const TaskItem&)> holder = [](const TaskItem&) { return Holder::yours; }) {
    return PageViewRules::groups(tasks, grouping, projects, kNow, berlin(), holder);
}

QStringList titles(const QList<TaskGroup>& groups) {
    QStringList out;
    for (const TaskGroup& g : groups)
        out.append(g.title);
    return out;
}

QStringList groupIDs(const QList<TaskGroup>& groups) {
    QStringList out;
    for (const TaskGroup& g : groups)
        out.append(g.id);
    return out;
}

}  // namespace

TEST(PageGrouping, NoneGivesOneGroupEvenWhenEmpty) {
    const QList<TaskGroup> empty = group({}, G::none);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].id, QStringLiteral("all"));
    EXPECT_EQ(empty[0].title, QString());
    EXPECT_TRUE(empty[0].tasks.isEmpty());
    EXPECT_EQ(ids(group({task(2), task(1)}, G::none)[0].tasks), uids({2, 1}));
    EXPECT_TRUE(group({}, G::priority).isEmpty());
}

TEST(PageGrouping, DateGroupsAreDaysInOrderWithTodayAndUndatedLast) {
    const QList<TaskItem> tasks{task(1), dueTask(2, at(2024, 6, 14, 9, 0), true), dueTask(3, at(2024, 6, 13, 18, 0)),
                                dueTask(4, at(2024, 6, 14)), dueTask(5, at(2024, 6, 17, 7, 30), true)};
    const QList<TaskGroup> groups = group(tasks, G::date);
    EXPECT_EQ(titles(groups), (QStringList{QStringLiteral("Thursday, Jun 13, 2024"), QStringLiteral("Today"),
                                           QStringLiteral("Monday, Jun 17, 2024"), QStringLiteral("No date")}));
    EXPECT_EQ(ids(groups[1].tasks), uids({2, 4}));
    // Ids are the Berlin start of the day in seconds since 1970.
    EXPECT_EQ(groups[1].id, QStringLiteral("1718316000.0"));
    EXPECT_EQ(groups[3].id, QStringLiteral("none"));
}

TEST(PageGrouping, DateGroupsFollowTheShortSpringDay) {
    // 23:30 on 30 March 2025 lies on the 23-hour day; both tasks share its group.
    const QList<TaskItem> tasks{dueTask(1, at(2025, 3, 30, 0, 30)), dueTask(2, at(2025, 3, 30, 23, 30)),
                                dueTask(3, at(2025, 3, 31, 0, 0))};
    const QList<TaskGroup> groups =
        PageViewRules::groups(tasks, G::date, {}, at(2025, 3, 30, 12, 0), berlin(), [](const TaskItem&) {
            return Holder::yours;
        });
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, QStringLiteral("Today"));
    EXPECT_EQ(ids(groups[0].tasks), uids({1, 2}));
    EXPECT_EQ(groups[1].title, QStringLiteral("Monday, Mar 31, 2025"));
}

TEST(PageGrouping, PriorityGroupsOnlyForPrioritiesPresent) {
    TaskItem a = task(1);
    TaskItem b = task(2);
    b.setPriority(Priority::p2);
    const QList<TaskGroup> groups = group({a, b, task(3)}, G::priority);
    EXPECT_EQ(titles(groups), (QStringList{QStringLiteral("Priority 2"), QStringLiteral("Priority 4")}));
    EXPECT_EQ(groupIDs(groups), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(ids(groups[1].tasks), uids({1, 3}));
}

TEST(PageGrouping, ProjectGroupsInLocalizedOrderWithUnknownProjectsNamedProject) {
    auto inProject = [](int n, int project) {
        TaskItem t = task(n);
        t.setProjectID(uid(project));
        return t;
    };
    const QList<Project> projects{project(10, "Work 10"), project(9, "Work 9"), project(11, "alpha"),
                                  project(12, "Work 9")};
    const QList<TaskItem> tasks{inProject(1, 10), inProject(2, 12), inProject(3, 9), inProject(4, 50),
                                inProject(5, 11), inProject(6, 10)};
    const QList<TaskGroup> groups = group(tasks, G::project, projects);
    EXPECT_EQ(titles(groups), (QStringList{QStringLiteral("alpha"), QStringLiteral("Project"), QStringLiteral("Work 9"),
                                           QStringLiteral("Work 9"), QStringLiteral("Work 10")}));
    // Two projects of the same name stand in the order of their ids.
    EXPECT_EQ(groups[2].id, uuidString(uid(9)));
    EXPECT_EQ(groups[3].id, uuidString(uid(12)));
    EXPECT_EQ(ids(groups[4].tasks), uids({1, 6}));
}

TEST(PageGrouping, LabelGroupsPutATaskUnderEachOfItsLabels) {
    TaskItem both = task(1);
    both.setLabels({QStringLiteral("Home"), QStringLiteral("errand")});
    TaskItem lower = task(2);
    lower.setLabels({QStringLiteral("home")});
    const QList<TaskGroup> groups = group({task(3), both, lower}, G::label);
    EXPECT_EQ(groupIDs(groups), (QStringList{QStringLiteral("label.errand"), QStringLiteral("label.Home"),
                                             QStringLiteral("label.home"), QStringLiteral("none")}));
    EXPECT_EQ(groups.last().title, QStringLiteral("No label"));
    EXPECT_EQ(ids(groups[0].tasks), uids({1}));
    EXPECT_EQ(ids(groups[1].tasks), uids({1}));
}

TEST(PageGrouping, WhoGroupsFollowTheHolderOrder) {
    const QHash<QUuid, Holder> holders{{uid(1), Holder::yours}, {uid(2), Holder::waiting}, {uid(3), Holder::needsYou},
                                       {uid(4), Holder::yours}};
    const QList<TaskGroup> groups = group({task(1), task(2), task(3), task(4)}, G::who, {},
                                          [&](const TaskItem& t) { return holders.value(t.id()); });
    EXPECT_EQ(groupIDs(groups), (QStringList{QStringLiteral("Needs you"), QStringLiteral("Waiting"), QStringLiteral("Yours")}));
    EXPECT_EQ(ids(groups[2].tasks), uids({1, 4}));
}

TEST(Holder, RawValuesRoundTripExactly) {
    for (Holder h : kAllHolders)
        EXPECT_EQ(holderFromRaw(rawValue(h)), h);
    EXPECT_EQ(holderFromRaw("needs you"), std::nullopt);
    EXPECT_EQ(rawValue(Holder::needsYou), "Needs you");
}

TEST(PageTally, NeedsYouCountsForKivOnlyWhenItIsKivsWork) {
    PageTally tally;
    tally.add(Holder::needsYou, false);
    tally.add(Holder::needsYou, true);
    tally.add(Holder::yours, false);
    tally.add(Holder::working, true);
    tally.add(Holder::waiting, true);
    EXPECT_EQ(tally, (PageTally{2, 1, 1, 1}));
}
