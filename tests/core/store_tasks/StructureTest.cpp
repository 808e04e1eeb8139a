// The task tree: sibling order, parent changes with their refusals, indent and
// outdent, page order and the assistant's proposed subtasks.

#include "TaskOpsSupport.h"

namespace qiro::taskstest {
namespace {

class StructureTest : public TaskStoreTest {
protected:
    QUuid project = addProject(QStringLiteral("Work"));
    QUuid other = addProject(QStringLiteral("Other"));
};

TEST_F(StructureTest, SiblingsAreOpenTasksOfOnePlaceByKeyThenIdText) {
    const QUuid low(QStringLiteral("{00000000-0000-4000-8000-00000000000a}"));
    const QUuid high(QStringLiteral("{00000000-0000-4000-8000-00000000000b}"));
    TaskItem second = task(project, QStringLiteral("tie-high"), std::nullopt, 2);
    second.setId(high);
    TaskItem first = task(project, QStringLiteral("tie-low"), std::nullopt, 2);
    first.setId(low);
    addTask(second);
    addTask(first);
    const QUuid a = addTask(project, QStringLiteral("a"), std::nullopt, 1);
    addTask(completed(task(project, QStringLiteral("done"), std::nullopt, 0), at(2025, 3, 2)));
    addTask(project, QStringLiteral("child"), a, 0);
    TaskItem sectioned = task(project, QStringLiteral("sectioned"), std::nullopt, 0);
    sectioned.setSectionID(addSection(project, QStringLiteral("S")));
    addTask(sectioned);
    addTask(other, QStringLiteral("elsewhere"), std::nullopt, 0);
    open();
    EXPECT_EQ(titles(store->siblings(a)), (QStringList{"a", "tie-low", "tie-high"}));
    EXPECT_TRUE(store->siblings(QUuid::createUuid()).isEmpty());
}

TEST_F(StructureTest, SetParentRefusesWhatWouldBreakTheTree) {
    const QUuid top = addTask(project, QStringLiteral("top"));
    const QUuid child = addTask(project, QStringLiteral("child"), top);
    const QUuid grandchild = addTask(project, QStringLiteral("grandchild"), child);
    const QUuid done = addTask(completed(task(project, QStringLiteral("done")), at(2025, 3, 2)));
    const QUuid plain = addTask(project, QStringLiteral("plain"));
    open();
    const Mark start = mark();
    struct Refusal {
        const char* why;
        QUuid task;
        std::optional<QUuid> parent;
    };
    const Refusal refusals[] = {
        {"itself", top, top},
        {"its child", top, child},
        {"a deeper descendant", top, grandchild},
        {"a completed parent", plain, done},
        {"a completed task", done, plain},
        {"the same parent", child, top},
        {"top-level already", plain, std::nullopt},
        {"a missing parent", plain, QUuid::createUuid()},
        {"a missing task", QUuid::createUuid(), plain},
    };
    for (const Refusal& r : refusals)
        EXPECT_FALSE(store->setParent(r.task, r.parent)) << r.why;
    expectUnchanged(start);
}

TEST_F(StructureTest, SetParentRefusesALoopAlreadyAboveTheNewParent) {
    // A damaged tree: x and y are each other's parents.
    TaskItem x = task(project, QStringLiteral("x"));
    TaskItem y = task(project, QStringLiteral("y"), x.id());
    x.setParentID(y.id());
    addTask(x);
    addTask(y);
    const QUuid plain = addTask(project, QStringLiteral("plain"));
    open();
    EXPECT_FALSE(store->setParent(plain, x.id()));
}

TEST_F(StructureTest, MovingUnderATaskOfAnotherProjectTakesTheSubtreeAlong) {
    const QUuid targetSection = addSection(other, QStringLiteral("Target"));
    TaskItem parent = task(other, QStringLiteral("parent"));
    parent.setSectionID(targetSection);
    parent.setIsCollapsed(true);
    const QUuid p = addTask(parent);
    addTask(completed(task(other, QStringLiteral("old sub"), p, 6), at(2025, 3, 2)));
    const QUuid moved = addTask(project, QStringLiteral("moved"));
    const QUuid sub = addTask(project, QStringLiteral("sub"), moved, 3);
    const QUuid subsub = addTask(project, QStringLiteral("subsub"), sub, 4);
    open();
    ASSERT_TRUE(store->setParent(moved, p));
    EXPECT_EQ(stored(moved).parentID(), p);
    EXPECT_EQ(stored(moved).childOrder(), 7) << "after the largest sibling key, completed ones counted";
    EXPECT_FALSE(stored(p).isCollapsed()) << "the parent opens to show its new subtask";
    for (const QUuid& id : {moved, sub, subsub}) {
        EXPECT_EQ(stored(id).projectID(), other);
        EXPECT_EQ(stored(id).sectionID(), targetSection);
    }
    EXPECT_EQ(stored(subsub).parentID(), sub);
    EXPECT_EQ(stored(sub).childOrder(), 3);
    EXPECT_TRUE(treesHoldTogether());
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(StructureTest, MakingASubtaskTopLevelKeepsProjectAndSectionAndGoesLast) {
    const QUuid s = addSection(project, QStringLiteral("S"));
    TaskItem parent = task(project, QStringLiteral("parent"), std::nullopt, 2);
    parent.setSectionID(s);
    const QUuid p = addTask(parent);
    TaskItem child = task(project, QStringLiteral("child"), p, 1);
    child.setSectionID(s);
    const QUuid c = addTask(child);
    TaskItem doneTop = completed(task(project, QStringLiteral("done top"), std::nullopt, 8), at(2025, 3, 2));
    doneTop.setSectionID(s);
    addTask(doneTop);
    addTask(project, QStringLiteral("other section"), std::nullopt, 50);
    open();
    ASSERT_TRUE(store->setParent(c, std::nullopt));
    EXPECT_FALSE(stored(c).parentID());
    EXPECT_EQ(stored(c).sectionID(), s);
    EXPECT_EQ(stored(c).childOrder(), 9);
}

TEST_F(StructureTest, IndentPutsATaskUnderTheNearestOpenSiblingAbove) {
    const QUuid a = addTask(project, QStringLiteral("A"), std::nullopt, 1);
    addTask(completed(task(project, QStringLiteral("B"), std::nullopt, 2), at(2025, 3, 2)));
    const QUuid c = addTask(project, QStringLiteral("C"), std::nullopt, 3);
    const QUuid d = addTask(project, QStringLiteral("D"), std::nullopt, 4);
    addTask(project, QStringLiteral("A child"), a, 5);
    open();
    EXPECT_FALSE(store->indent(a)) << "the first sibling";
    ASSERT_TRUE(store->indent(c));
    EXPECT_EQ(stored(c).parentID(), a);
    EXPECT_EQ(stored(c).childOrder(), 6);
    EXPECT_EQ(stored(d).childOrder(), 4) << "the next sibling keeps its key";
    EXPECT_FALSE(store->indent(QUuid::createUuid()));
}

TEST_F(StructureTest, OutdentPlacesTheTaskRightAfterItsFormerParent) {
    const QUuid a = addTask(project, QStringLiteral("A"), std::nullopt, 2);
    const QUuid b = addTask(project, QStringLiteral("B"), std::nullopt, 3);
    const QUuid sub = addTask(project, QStringLiteral("sub"), a, 1);
    const QUuid subsub = addTask(project, QStringLiteral("subsub"), sub, 1);
    const QUuid sibling = addTask(project, QStringLiteral("sibling"), a, 2);
    open();
    ASSERT_TRUE(store->outdent(subsub));
    EXPECT_EQ(stored(subsub).parentID(), a) << "a sub-subtask goes to its grandparent";
    EXPECT_EQ(stored(subsub).childOrder(), 1.5) << "between sub (1) and sibling (2)";
    ASSERT_TRUE(store->outdent(sub));
    EXPECT_FALSE(stored(sub).parentID());
    EXPECT_EQ(stored(sub).childOrder(), 2.5) << "between A (2) and B (3)";
    EXPECT_EQ(titles(store->siblings(a)), (QStringList{"A", "sub", "B"}));
    EXPECT_FALSE(store->outdent(b)) << "a top-level task";
    EXPECT_EQ(stored(sibling).parentID(), a);
}

TEST_F(StructureTest, OutdentUnderACompletedGrandparentIsRefusedAndUnderACompletedParentGoesLast) {
    const QUuid doneTop =
        addTask(completed(task(project, QStringLiteral("done top"), std::nullopt, 1), at(2025, 3, 2)));
    const QUuid openChild = addTask(project, QStringLiteral("open child"), doneTop, 1);
    const QUuid leaf = addTask(project, QStringLiteral("leaf"), openChild, 1);
    const QUuid doneParent =
        addTask(completed(task(project, QStringLiteral("done parent"), std::nullopt, 5), at(2025, 3, 2)));
    const QUuid orphan = addTask(project, QStringLiteral("orphan"), doneParent, 1);
    addTask(project, QStringLiteral("top"), std::nullopt, 9);
    open();
    EXPECT_FALSE(store->outdent(leaf)) << "its new parent would be completed";
    ASSERT_TRUE(store->outdent(orphan));
    EXPECT_EQ(stored(orphan).childOrder(), 10) << "the former parent is no sibling: last place";
}

TEST_F(StructureTest, PageOrderIsStorageOrder) {
    const QUuid a = addTask(project, QStringLiteral("A"));
    const QUuid b = addTask(project, QStringLiteral("B"));
    const QUuid c = addTask(project, QStringLiteral("C"));
    open();
    EXPECT_EQ(titles(store->tasksInPageOrder({c, a, QUuid::createUuid(), b})), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(titles(store->tasksInPageOrder({a, a})), (QStringList{"A", "A"}));
}

TEST_F(StructureTest, ProposedSubtasksAreTrimmedCappedAndMarked) {
    const QUuid parent = addTask(project, QStringLiteral("parent"));
    const QUuid child = addTask(project, QStringLiteral("child"), parent);
    open();
    const Mark start = mark();
    EXPECT_EQ(store->addSubtasks({QStringLiteral("  first  "), QStringLiteral("   "), QStringLiteral("second")},
                                 parent),
              2);
    EXPECT_EQ(saves, start.saves + 1) << "one change step for the call";
    const QList<TaskItem> added = store->children(parent);
    ASSERT_EQ(titles(added), (QStringList{"child", "first", "second"}));
    EXPECT_EQ(added[1].origin(), QStringLiteral("agent"));
    EXPECT_EQ(added[1].priority(), Priority::p4);
    EXPECT_EQ(added[2].childOrder(), added[1].childOrder() + 1);
    EXPECT_EQ(added[2].dayOrder(), added[1].dayOrder() + 1);

    const QStringList seven{"1", "2", "3", "4", "5", "6", "7"};
    EXPECT_EQ(store->addSubtasks(seven, parent), 5);
    EXPECT_EQ(store->addSubtasks(seven, child), 0) << "one level deep only";
    EXPECT_EQ(store->addSubtasks({QStringLiteral(" ")}, parent), 0);
    EXPECT_TRUE(indexIsFresh());
}

}  // namespace
}  // namespace qiro::taskstest
