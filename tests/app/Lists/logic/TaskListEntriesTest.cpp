// The outline of a list page (TaskList::entries) and the peers a row
// reorders among: context lines for unmatched ancestors, collapsed parents,
// hand-off drafts, each task once, child order under the page sort.

#include "app/support/ModelRig.h"

#include "Qiro/Lists/TaskList.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjection.h"
#include "Qiro/Page/PageProjector.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "Qiro/PageViews/PageViews.h"

#include <gmock/gmock.h>
#include <QSet>

namespace qiro {
namespace {

using test::ModelRig;

QStringList outline(const QList<TaskListEntry>& entries) {
    QStringList lines;
    for (const TaskListEntry& e : entries)
        lines << QString(e.depth * 2, QLatin1Char(' ')) + e.task.content();
    return lines;
}

// The outline with each context line in brackets.
QStringList marked(const QList<TaskListEntry>& entries) {
    QStringList lines;
    for (const TaskListEntry& e : entries) {
        const QString title = e.match ? e.task.content() : "(" + e.task.content() + ")";
        lines << QString(e.depth * 2, QLatin1Char(' ')) + title;
    }
    return lines;
}

class TaskListEntriesTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;

    void SetUp() override { model.page()->setDestination(Destination::fixed(Destination::Kind::inbox)); }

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
    EXPECT_TRUE(TaskList::entries(model.pageViews()->sources(), tasks({a}), set({a}), {}).isEmpty());
}

TEST_F(TaskListEntriesTest, AnUnmatchedParentIsTheContextOfItsMatchingSubtask) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid child = rig.addTask("Child", parent);
    const QUuid other = rig.addTask("Other child", parent);
    const QList<TaskListEntry> entries =
        TaskList::entries(model.pageViews()->sources(), tasks({child}), set({child}), set({child, parent}));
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
        EXPECT_EQ(outline(TaskList::entries(r.model->pageViews()->sources(), given, matches, {parent, child})), c.expected) << c.name;
    }
}

TEST_F(TaskListEntriesTest, EachTaskIsListedOnceAtItsFirstPlace) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid child = rig.addTask("Child", parent);
    const QUuid b = rig.addTask("B");
    const QList<TaskListEntry> entries =
        TaskList::entries(model.pageViews()->sources(), tasks({parent, child, b, parent}), set({parent, child, b}), set({parent, child, b}));
    EXPECT_EQ(outline(entries), QStringList({"Parent", "  Child", "B"}));
}

TEST_F(TaskListEntriesTest, ChildrenFollowChildOrderWithTiesInStoredOrderAndACycleListsEachOnce) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid late = rig.addTask("Late", [&](TaskItem& t) { t.setParentID(parent); t.setChildOrder(9); });
    const QUuid tieA = rig.addTask("Tie A", [&](TaskItem& t) { t.setParentID(parent); t.setChildOrder(1); });
    const QUuid tieB = rig.addTask("Tie B", [&](TaskItem& t) { t.setParentID(parent); t.setChildOrder(1); });
    const QSet<QUuid> family{parent, late, tieA, tieB};
    EXPECT_EQ(outline(TaskList::entries(model.pageViews()->sources(), tasks({parent}), family, family)),
              QStringList({"Parent", "  Tie A", "  Tie B", "  Late"}));

    // Two tasks that name each other as parent: each is listed once.
    const QUuid a = rig.addTask("Loop A");
    const QUuid b = rig.addTask("Loop B", a);
    store.update(a, [&](TaskItem& t) { t.setParentID(b); });
    const QSet<QUuid> loop{a, b};
    const QStringList lines = outline(TaskList::entries(model.pageViews()->sources(), tasks({a, b}), loop, loop));
    EXPECT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), 2);
}

// Families small and large (sorted by different means) list their children
// by child order, equal orders in stored order.
TEST(TaskListFamilyTest, ChildrenFollowChildOrderInFamiliesOfEverySize) {
    for (const int size : {2, 5, 16, 17, 40}) {
        SCOPED_TRACE(size);
        ModelRig rig{test::listPageOptions()};
        rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        const QUuid parent = rig.addTask("Parent");
        struct Child {
            int order;
            int stored;
        };
        QList<Child> family;
        for (int k = 0; k < size; ++k) {
            const int order = (k * 7) % 5;  // repeats: ties among them
            rig.addTask(QStringLiteral("C%1").arg(k), [&](TaskItem& t) {
                t.setParentID(parent);
                t.setChildOrder(order);
            });
            family.append({order, k});
        }
        std::stable_sort(family.begin(), family.end(), [](const Child& a, const Child& b) { return a.order < b.order; });
        QStringList expected{"Parent"};
        for (const Child& c : family)
            expected << QStringLiteral("  C%1").arg(c.stored);
        // Every task shown, the children before their parent.
        QList<TaskItem> shown = rig.store->snapshot().tasks;
        std::reverse(shown.begin(), shown.end());
        QSet<QUuid> all;
        for (const TaskItem& t : shown)
            all.insert(t.id());
        const PageSources& sources = rig.model->pageViews()->sources();
        EXPECT_EQ(outline(TaskList::shownEntries(sources, shown)), expected);
        EXPECT_EQ(outline(TaskList::entries(sources, shown, all, all)), expected);
    }
}

TEST_F(TaskListEntriesTest, AnOutlineAskedAgainFollowsEveryChangeItDependsOn) {
    const QUuid b = rig.addTask("Bravo");
    const QUuid a = rig.addTask("Alpha");
    const QUuid child = rig.addTask("Child", b);
    const auto ask = [&](ModelRig& r, const QList<QUuid>& ids) {
        QList<TaskItem> given;
        for (const QUuid& id : ids)
            given << r.task(id);
        const QSet<QUuid> all(ids.begin(), ids.end());
        return outline(TaskList::entries(r.model->pageViews()->sources(), given, all, all));
    };
    EXPECT_EQ(ask(rig, {b, a, child}), QStringList({"Bravo", "  Child", "Alpha"}));
    EXPECT_EQ(ask(rig, {b, a, child}), QStringList({"Bravo", "  Child", "Alpha"}));

    // A hand-off draft changes nothing in the store, yet closes the parent.
    rig.handoffs->drafts.insert(b, AgentHandoff{});
    EXPECT_EQ(ask(rig, {b, a, child}), QStringList({"Bravo", "Alpha"}));
    rig.handoffs->drafts.remove(b);
    EXPECT_EQ(ask(rig, {b, a, child}), QStringList({"Bravo", "  Child", "Alpha"}));

    // A new subtask is found through the store, not through the tasks given.
    const QUuid second = rig.addTask("Second child", b);
    EXPECT_EQ(ask(rig, {b, a, child, second}), QStringList({"Bravo", "  Child", "  Second child", "Alpha"}));
    // A changed title comes through at once.
    store.update(child, [](TaskItem& t) { t.setContent(QStringLiteral("Renamed")); });
    EXPECT_EQ(ask(rig, {b, a, child, second}), QStringList({"Bravo", "  Renamed", "  Second child", "Alpha"}));
    // So does the page's sort.
    model.page()->setPageSort(PageViewOptions::Sort::name);
    ASSERT_TRUE(model.page()->pageAllowsSorting());
    EXPECT_EQ(ask(rig, {b, a, child, second}), QStringList({"Alpha", "Bravo", "  Renamed", "  Second child"}));

    // Another store of the same shape gives its own outline.
    ModelRig other{test::listPageOptions()};
    other.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    const QUuid ob = other.addTask("Other B");
    const QUuid oa = other.addTask("Other A");
    const QUuid oc = other.addTask("Other child", ob);
    EXPECT_EQ(ask(other, {ob, oa, oc}), QStringList({"Other B", "  Other child", "Other A"}));
}

TEST_F(TaskListEntriesTest, OnlyTheTopLevelFollowsThePageSort) {
    const QUuid z = rig.addTask("Zulu");
    const QUuid a = rig.addTask("Alpha");
    const QUuid z2 = rig.addTask("Zebra child", z);
    const QUuid z1 = rig.addTask("Apple child", z);
    model.page()->setPageSort(PageViewOptions::Sort::name);
    ASSERT_TRUE(model.page()->pageAllowsSorting());
    const QSet<QUuid> all{z, a, z1, z2};
    EXPECT_EQ(outline(TaskList::entries(model.pageViews()->sources(), tasks({z, a}), all, all)),
              QStringList({"Alpha", "Zulu", "  Zebra child", "  Apple child"}));
}

// The outline of a page's shown tasks is the outline of their ids with every
// ancestor of a shown subtask displayed, whatever shape the store has.
TEST(ShownEntriesTest, TheShownTasksGiveTheOutlineOfTheirIdsAndTheirAncestors) {
    struct Shape {
        Snapshot document;        // what the store opens with
        QList<TaskItem> shown;    // in page order
    };
    const auto stored = [](Snapshot& document, const QString& title, std::optional<QUuid> parent = {},
                           std::optional<QUuid> id = {}) {
        document.tasks.append(TaskItem(id.value_or(QUuid::createUuid()), title, QString(), Priority::p4,
                                       Project::inboxID(), parent, {}, std::nullopt, Instant{790'000'000},
                                       double(document.tasks.size()), 0));
        return document.tasks.last();
    };
    struct Case {
        const char* name;
        std::function<Shape()> make;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"a subtask under a parent not shown",
         [&] {
             Shape s;
             const TaskItem parent = stored(s.document, "Parent");
             s.shown = {stored(s.document, "Child", parent.id())};
             stored(s.document, "Sibling", parent.id());
             return s;
         },
         {"(Parent)", "  Child"}},
        {"a grandchild",
         [&] {
             Shape s;
             const TaskItem top = stored(s.document, "Top");
             const TaskItem middle = stored(s.document, "Middle", top.id());
             s.shown = {stored(s.document, "Leaf", middle.id())};
             return s;
         },
         {"(Top)", "  (Middle)", "    Leaf"}},
        {"a child shown before its parent",
         [&] {
             Shape s;
             const TaskItem parent = stored(s.document, "Parent");
             const TaskItem child = stored(s.document, "Child", parent.id());
             stored(s.document, "Sibling", parent.id());
             s.shown = {child, stored(s.document, "Other"), parent};
             return s;
         },
         {"Parent", "  Child", "Other"}},
        {"a collapsed parent shown",
         [&] {
             Shape s;
             TaskItem parent = stored(s.document, "Parent");
             s.document.tasks.last().setIsCollapsed(true);
             s.shown = {s.document.tasks.last(), stored(s.document, "Child", parent.id())};
             return s;
         },
         {"Parent"}},
        {"a collapsed parent not shown",
         [&] {
             Shape s;
             TaskItem parent = stored(s.document, "Parent");
             s.document.tasks.last().setIsCollapsed(true);
             s.shown = {stored(s.document, "Child", parent.id())};
             return s;
         },
         {"(Parent)", "  Child"}},
        {"a task shown twice",
         [&] {
             Shape s;
             const TaskItem a = stored(s.document, "A");
             s.shown = {a, stored(s.document, "B"), a};
             return s;
         },
         {"A", "B"}},
        {"two tasks that name each other as parent",
         [&] {
             Shape s;
             const QUuid a = QUuid::createUuid();
             const QUuid b = QUuid::createUuid();
             s.shown = {stored(s.document, "A", b, a), stored(s.document, "B", a, b)};
             return s;
         },
         {"B", "  A"}},
        {"a parent that is gone",
         [&] {
             Shape s;
             s.shown = {stored(s.document, "Orphan", QUuid::createUuid())};
             return s;
         },
         {"Orphan"}},
        {"a task the store does not hold",
         [&] {
             Shape s;
             Snapshot elsewhere;
             s.shown = {stored(elsewhere, "Stray"), stored(s.document, "Kept")};
             return s;
         },
         {"Stray", "Kept"}},
        {"an id the document repeats",
         [&] {
             Shape s;
             const TaskItem parent = stored(s.document, "Parent");
             const QUuid twice = QUuid::createUuid();
             stored(s.document, "First copy", parent.id(), twice);
             s.shown = {stored(s.document, "Second copy", parent.id(), twice)};
             return s;
         },
         {"(Parent)", "  First copy", "  Second copy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape = c.make();
        shape.document.projects.append(Project(Project::inboxID(), "Inbox", ProjectColor::slate, 0, true, false));
        ModelRig rig{test::listPageOptions(shape.document)};
        rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        const PageSources& sources = rig.model->pageViews()->sources();
        QSet<QUuid> ids;
        for (const TaskItem& task : shape.shown)
            ids.insert(task.id());
        const QSet<QUuid> display = rig.model->pageViews()->projector().currentProjection()->displaySet(ids);
        EXPECT_EQ(marked(TaskList::entries(sources, shape.shown, ids, display)), c.expected) << "from the sets";
        EXPECT_EQ(marked(TaskList::shownEntries(sources, shape.shown)), c.expected);
    }
}

TEST_F(TaskListEntriesTest, MatchingIdsKeepEntryOrder) {
    const QUuid parent = rig.addTask("Parent");
    const QUuid child = rig.addTask("Child", parent);
    const QList<TaskListEntry> entries =
        TaskList::entries(model.pageViews()->sources(), tasks({child}), set({child}), set({child, parent}));
    EXPECT_EQ(TaskList::matchingIDs(entries, set({child})), QList<QUuid>({child}));
    EXPECT_TRUE(TaskList::matchingIDs(entries, {}).isEmpty());
}

}  // namespace
}  // namespace qiro
