// The outline of a list page (TaskList::entries) and the peers a row
// reorders among: context lines for unmatched ancestors, collapsed parents,
// hand-off drafts, each task once, child order under the page sort.

#include "app/support/ModelRig.h"

#include "Qiro/Lists/TaskList.h"
#include "Qiro/Model/AppModel.h"
#include "QiroCore/Store/Store.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;

QStringList outline(const QList<TaskListEntry>& entries) {
    QStringList lines;
    for (const TaskListEntry& e : entries)
        lines << QString(e.depth * 2, QLatin1Char(' ')) + e.task.content();
    return lines;
}

class TaskListEntriesTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;

    void SetUp() override { model.setDestination(Destination::fixed(Destination::Kind::inbox)); }

    QList<TaskItem> tasks(std::initializer_list<QUuid> ids) {
        QList<TaskItem> out;
        for (const QUuid& id : ids)
            out << rig.task(id);
        return out;
    }
    QSet<QUuid> set(std::initializer_list<QUuid> ids) { return QSet<QUuid>(ids); }
};

TEST_F(TaskListEntriesTest, AnEmptyDisplaySetListsNothing) {
    const QUuid a = rig.addTask("A");
    EXPECT_TRUE(TaskList::entries(model, tasks({a}), set({a}), {}).isEmpty());
}

TEST_F(TaskListEntriesTest, AnUnmatchedParentIsTheContextOfItsMatchingSubtask) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid child = rig.addTask("Child", parent);
    const QUuid other = rig.addTask("Other child", parent);
    const QList<TaskListEntry> entries =
        TaskList::entries(model, tasks({child}), set({child}), set({child, parent}));
    EXPECT_EQ(outline(entries), QStringList({"Parent", "  Child"}));
    // The sibling the page does not display is left out.
    EXPECT_FALSE(outline(entries).join(',').contains("Other"));
    Q_UNUSED(other);
}

TEST_F(TaskListEntriesTest, CollapsedParentsAndHandOffsKeepTheirSubtasksClosed) {
    struct Case {
        const char* name;
        bool collapsed;
        bool parentMatches;
        bool draft;
        QStringList expected;
    };
    const QList<Case> cases{
        {"open parent", false, true, false, {"Parent", "  Child"}},
        {"collapsed matching parent", true, true, false, {"Parent"}},
        {"collapsed ancestor only", true, false, false, {"Parent", "  Child"}},
        {"handed-off parent", false, true, true, {"Parent"}},
    };
    for (const Case& c : cases) {
        ModelRig r{test::listPageOptions()};
        const QUuid parent = r.addTask("Parent", [&](TaskItem& t) { t.setIsCollapsed(c.collapsed); });
        const QUuid child = r.addTask("Child", parent);
        if (c.draft)
            r.handoffs->drafts.insert(parent, AgentHandoff{});
        const QSet<QUuid> matches = c.parentMatches ? QSet<QUuid>{parent, child} : QSet<QUuid>{child};
        const QList<TaskItem> given{r.task(parent), r.task(child)};
        EXPECT_EQ(outline(TaskList::entries(*r.model, given, matches, {parent, child})), c.expected) << c.name;
    }
}

TEST_F(TaskListEntriesTest, EachTaskIsListedOnceAtItsFirstPlace) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid child = rig.addTask("Child", parent);
    const QUuid b = rig.addTask("B");
    const QList<TaskListEntry> entries =
        TaskList::entries(model, tasks({parent, child, b, parent}), set({parent, child, b}), set({parent, child, b}));
    EXPECT_EQ(outline(entries), QStringList({"Parent", "  Child", "B"}));
}

TEST_F(TaskListEntriesTest, OnlyTheTopLevelFollowsThePageSort) {
    const QUuid z = rig.addTask("Zulu");
    const QUuid a = rig.addTask("Alpha");
    const QUuid z2 = rig.addTask("Zebra child", z);
    const QUuid z1 = rig.addTask("Apple child", z);
    model.setPageSort(PageViewOptions::Sort::name);
    ASSERT_TRUE(model.pageAllowsSorting());
    const QSet<QUuid> all{z, a, z1, z2};
    EXPECT_EQ(outline(TaskList::entries(model, tasks({z, a}), all, all)),
              QStringList({"Alpha", "Zulu", "  Zebra child", "  Apple child"}));
}

TEST_F(TaskListEntriesTest, ARowReordersAmongTheListOrItsDisplayedSiblings) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid c1 = rig.addTask("One", parent);
    const QUuid c2 = rig.addTask("Two", parent);
    const QUuid top = rig.addTask("Top");
    const QList<TaskItem> listed = tasks({top, parent});
    EXPECT_EQ(TaskList::rowPeers(model, rig.task(top), listed), listed);
    QStringList siblings;
    for (const TaskItem& t : TaskList::rowPeers(model, rig.task(c1), listed))
        siblings << t.content();
    EXPECT_EQ(siblings, QStringList({"One", "Two"}));
    Q_UNUSED(c2);
}

TEST_F(TaskListEntriesTest, MatchingIdsKeepEntryOrder) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid child = rig.addTask("Child", parent);
    const QList<TaskListEntry> entries =
        TaskList::entries(model, tasks({child}), set({child}), set({child, parent}));
    EXPECT_EQ(TaskList::matchingIDs(entries, set({child})), QList<QUuid>({child}));
    EXPECT_TRUE(TaskList::matchingIDs(entries, {}).isEmpty());
}

}  // namespace
}  // namespace qiro
