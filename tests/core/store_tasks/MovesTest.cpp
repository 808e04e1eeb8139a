// Moving and reordering: fractional keys between neighbours, renumbering when
// no key fits, board columns with their subtrees, and moves between projects
// that keep every tree in one project.

#include "TaskOpsSupport.h"

#include <cmath>

namespace qiro::taskstest {
namespace {

class MoveTaskTest : public TaskStoreTest {
protected:
    QUuid project = addProject(QStringLiteral("Work"));
    QUuid a, b, c;

    void openList(double ka, double kb, double kc) {
        a = addTask(project, QStringLiteral("A"), std::nullopt, ka);
        b = addTask(project, QStringLiteral("B"), std::nullopt, kb);
        c = addTask(project, QStringLiteral("C"), std::nullopt, kc);
        open();
    }
    QList<TaskItem> list() const { return {stored(a), stored(b), stored(c)}; }
    double key(const QUuid& id) const { return stored(id).childOrder(); }
};

struct SingleMove {
    const char* name;
    char mover;
    qsizetype toIndex;
    double expected;
};

void PrintTo(const SingleMove& m, std::ostream* out) {
    *out << m.name << ": " << m.mover << " to " << m.toIndex << " -> key " << m.expected;
}

class SingleMoveTest : public MoveTaskTest, public ::testing::WithParamInterface<SingleMove> {};

TEST_P(SingleMoveTest, WritesOnlyTheMovedTask) {
    openList(1, 2, 3);
    const SingleMove& m = GetParam();
    const QUuid mover = m.mover == 'A' ? a : m.mover == 'B' ? b : c;
    const Snapshot before = snap();
    const Mark start = mark();
    store->moveTask({mover}, list(), m.toIndex, &TaskFields::childOrder);
    EXPECT_EQ(key(mover), m.expected);
    ASSERT_EQ(snap().tasks.size(), before.tasks.size()) << "a move keeps every task";
    for (qsizetype i = 0; i < before.tasks.size(); ++i) {
        if (before.tasks[i].id() != mover) {
            EXPECT_TRUE(snap().tasks[i].sharesFieldsWith(before.tasks[i])) << "only the moved task is written";
        }
    }
    EXPECT_EQ(store->revision(), start.revision + 1) << "one observed change";
    EXPECT_EQ(saves, start.saves + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SingleMoveTest,
                         ::testing::Values(SingleMove{"lastToFront", 'C', 0, 0},
                                           SingleMove{"firstToEnd", 'A', 3, 4},
                                           SingleMove{"firstBetweenTheOthers", 'A', 2, 2.5},
                                           SingleMove{"ontoItsOwnPlace", 'B', 1, 2},
                                           SingleMove{"ontoItsOwnPlaceFromBelow", 'B', 2, 2},
                                           SingleMove{"negativeIndexCountsAsFront", 'C', -5, 0},
                                           SingleMove{"indexPastTheEndCountsAsEnd", 'A', 99, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveTaskTest, SeveralMoversKeepTheirShownOrderAndShareTheGap) {
    openList(1, 2, 3);
    store->moveTask({c, b}, list(), 0, &TaskFields::childOrder);
    EXPECT_EQ(key(b), 0);
    EXPECT_EQ(key(c), 0.5);
    EXPECT_EQ(key(a), 1);
}

struct Renumbering {
    const char* name;
    double ka, kb, kc;
    char mover;
    qsizetype toIndex;
    QList<double> expected;  // A, B, C
};

void PrintTo(const Renumbering& r, std::ostream* out) {
    *out << r.name << ": keys " << r.ka << ", " << r.kb << ", " << r.kc << ", " << r.mover << " to " << r.toIndex;
}

class RenumberTest : public MoveTaskTest, public ::testing::WithParamInterface<Renumbering> {};

TEST_P(RenumberTest, RenumbersTheWholeListInItsNewOrder) {
    const Renumbering& r = GetParam();
    openList(r.ka, r.kb, r.kc);
    const QUuid mover = r.mover == 'A' ? a : r.mover == 'B' ? b : c;
    store->moveTask({mover}, list(), r.toIndex, &TaskFields::childOrder);
    EXPECT_EQ((QList<double>{key(a), key(b), key(c)}), r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenumberTest,
    ::testing::Values(
        Renumbering{"adjacentDoubles", 0, std::numeric_limits<double>::denorm_min(), 3, 'C', 1, {0, 2, 1}},
        Renumbering{"equalNeighbours", 5, 5, 9, 'C', 1, {0, 2, 1}},
        Renumbering{"neighboursOutOfOrder", 5, 4, 9, 'C', 1, {0, 2, 1}},
        Renumbering{"endKeyTooLargeForPlusOne", 1, 2, 1e300, 'A', 3, {2, 0, 1}},
        Renumbering{"frontKeyTooSmallForMinusOne", -1e300, 2, 3, 'C', 0, {1, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveTaskTest, RenumberingLeavesTasksWhoseNumberIsAlreadyRightUnwritten) {
    openList(0, std::numeric_limits<double>::denorm_min(), 3);
    const Snapshot before = snap();
    store->moveTask({c}, list(), 1, &TaskFields::childOrder);
    ASSERT_EQ(snap().tasks.size(), before.tasks.size()) << "a move keeps every task";
    EXPECT_TRUE(snap().tasks[0].sharesFieldsWith(before.tasks[0])) << "A keeps 0 and is not written";
    EXPECT_FALSE(snap().tasks[1].sharesFieldsWith(before.tasks[1]));
}

TEST_F(MoveTaskTest, IdsNotInTheListChangeNothing) {
    openList(1, 2, 3);
    const Mark start = mark();
    store->moveTask({QUuid::createUuid()}, list(), 0, &TaskFields::childOrder);
    store->moveTask({a}, {stored(b), stored(c)}, 0, &TaskFields::childOrder);
    expectUnchanged(start);
}

TEST_F(MoveTaskTest, TheDayOrderKeyIsWrittenWhenAsked) {
    openList(1, 2, 3);  // dayOrder equals childOrder in the fixture
    store->moveTask({a}, list(), 3, &TaskFields::dayOrder);
    EXPECT_EQ(stored(a).dayOrder(), 4);
    EXPECT_EQ(stored(a).childOrder(), 1) << "the other key stays";
}

TEST_F(MoveTaskTest, ANeighbourNoLongerStoredMakesTheListRenumberInsteadOfFailing) {
    openList(1, 2, 3);
    const TaskItem ghost = task(project, QStringLiteral("gone"), std::nullopt, 1.5);
    QList<TaskItem> shown = list();
    shown.insert(1, ghost);  // A, ghost, B, C
    store->moveTask({c}, shown, 1, &TaskFields::childOrder);  // between A and the ghost
    EXPECT_EQ((QList<double>{key(a), key(c), key(b)}), (QList<double>{0, 1, 2}));
}

TEST_F(MoveTaskTest, KeysWrittenRaiseTheMaximaSoANewTaskStillSortsLast) {
    openList(1, 2, 3);
    store->moveTask({a}, list(), 3, &TaskFields::childOrder);
    store->moveTask({b}, list(), 3, &TaskFields::dayOrder);
    const std::optional<TaskItem> added = store->quickAdd(QStringLiteral("New"), project);
    ASSERT_TRUE(added);
    EXPECT_GT(added->childOrder(), key(a));
    EXPECT_GT(added->dayOrder(), stored(b).dayOrder());
}

// MARK: Board columns

class SectionMoveTest : public TaskStoreTest {
protected:
    QUuid project = addProject(QStringLiteral("Home"));
    QUuid other = addProject(QStringLiteral("Other"));
    QUuid kitchen = addSection(project, QStringLiteral("Kitchen"), 0);
    QUuid garden = addSection(project, QStringLiteral("Garden"), 1);
    QUuid foreign = addSection(other, QStringLiteral("Foreign"), 0);

    QUuid inSection(const QString& title, std::optional<QUuid> section, double key) {
        TaskItem t = task(project, title, std::nullopt, key);
        t.setSectionID(section);
        return addTask(t);
    }
};

TEST_F(SectionMoveTest, DropPositionsTakeKeysAroundTheirNeighbours) {
    const QUuid t1 = inSection(QStringLiteral("first"), kitchen, 3);
    const QUuid t2 = inSection(QStringLiteral("last"), kitchen, 7);
    const QUuid moverFront = inSection(QStringLiteral("m1"), std::nullopt, 1);
    const QUuid moverEnd = inSection(QStringLiteral("m2"), std::nullopt, 2);
    const QUuid moverEmpty = inSection(QStringLiteral("m3"), std::nullopt, 5);
    open();
    ASSERT_TRUE(store->moveTaskToSection(moverFront, kitchen, 0));
    EXPECT_EQ(stored(moverFront).childOrder(), 2);
    ASSERT_TRUE(store->moveTaskToSection(moverEnd, kitchen, 99));
    EXPECT_EQ(stored(moverEnd).childOrder(), 8);
    ASSERT_TRUE(store->moveTaskToSection(moverEmpty, garden, 0));
    EXPECT_EQ(stored(moverEmpty).childOrder(), 0);
    EXPECT_EQ(stored(moverEmpty).sectionID(), garden);
    EXPECT_EQ(stored(t1).childOrder(), 3);
    EXPECT_EQ(stored(t2).childOrder(), 7);
}

TEST_F(SectionMoveTest, PositionsCountTheColumnWithoutTheMovedTask) {
    const QUuid first = inSection(QStringLiteral("A"), kitchen, 1);
    const QUuid moved = inSection(QStringLiteral("T"), kitchen, 2);
    const QUuid b = inSection(QStringLiteral("B"), kitchen, 3);
    const QUuid c = inSection(QStringLiteral("C"), kitchen, 4);
    open();
    ASSERT_TRUE(store->moveTaskToSection(moved, kitchen, 2));
    EXPECT_EQ(stored(moved).childOrder(), 3.5) << "between B and C";
    EXPECT_EQ(stored(first).childOrder(), 1);
    EXPECT_EQ(stored(b).childOrder(), 3);
    EXPECT_EQ(stored(c).childOrder(), 4);
}

TEST_F(SectionMoveTest, NoRoomRenumbersTheColumnWithTheTaskInPlace) {
    const QUuid a = inSection(QStringLiteral("A"), kitchen, 1);
    const QUuid b = inSection(QStringLiteral("B"), kitchen, std::nextafter(1.0, 2.0));
    const QUuid moved = inSection(QStringLiteral("T"), std::nullopt, 9);
    open();
    ASSERT_TRUE(store->moveTaskToSection(moved, kitchen, 1));
    EXPECT_EQ(stored(a).childOrder(), 0);
    EXPECT_EQ(stored(moved).childOrder(), 1);
    EXPECT_EQ(stored(b).childOrder(), 2);
    EXPECT_EQ(stored(moved).sectionID(), kitchen);
}

TEST_F(SectionMoveTest, TheSubtreeFollowsIntoTheColumnAndKeepsItsKeysAndParents) {
    const QUuid parent = inSection(QStringLiteral("P"), kitchen, 1);
    TaskItem child = task(project, QStringLiteral("child"), parent, 4);
    child.setSectionID(kitchen);
    const QUuid childID = addTask(child);
    TaskItem grandchild = completed(task(project, QStringLiteral("grandchild"), childID, 6), at(2025, 3, 2));
    grandchild.setSectionID(kitchen);
    const QUuid grandchildID = addTask(grandchild);
    open();
    ASSERT_TRUE(store->moveTaskToSection(parent, garden, 0));
    for (const QUuid& id : {parent, childID, grandchildID})
        EXPECT_EQ(stored(id).sectionID(), garden);
    EXPECT_EQ(stored(childID).childOrder(), 4);
    EXPECT_EQ(stored(grandchildID).parentID(), childID);

    ASSERT_TRUE(store->moveTaskToSection(parent, project, 0)) << "the project's id is the No section column";
    for (const QUuid& id : {parent, childID, grandchildID})
        EXPECT_FALSE(stored(id).sectionID());
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(SectionMoveTest, RefusedColumnMovesChangeNothing) {
    const QUuid parent = inSection(QStringLiteral("P"), kitchen, 1);
    const QUuid child = addTask(project, QStringLiteral("child"), parent, 1);
    ProjectSection shelved = section(project, QStringLiteral("Shelved"), 2);
    shelved.archived = true;
    doc.sections.append(shelved);
    open();
    const Mark start = mark();
    EXPECT_FALSE(store->moveTaskToSection(child, garden, 0)) << "a subtask";
    EXPECT_FALSE(store->moveTaskToSection(parent, foreign, 0)) << "another project's section";
    EXPECT_FALSE(store->moveTaskToSection(parent, shelved.id, 0)) << "an archived section";
    EXPECT_FALSE(store->moveTaskToSection(QUuid::createUuid(), garden, 0)) << "a missing task";
    expectUnchanged(start);
}

// MARK: Projects

class ProjectMoveTest : public TaskStoreTest {
protected:
    QUuid from = addProject(QStringLiteral("From"));
    QUuid to = addProject(QStringLiteral("To"));
    QUuid oldSection = addSection(from, QStringLiteral("Old"));
    QUuid targetSection = addSection(to, QStringLiteral("Target"));

    // A task filed in `section`.
    QUuid addInSection(const QUuid& project, const QString& title, const QUuid& section,
                       std::optional<QUuid> parent = std::nullopt) {
        TaskItem t = task(project, title, parent);
        t.setSectionID(section);
        return addTask(std::move(t));
    }
};

TEST_F(ProjectMoveTest, AParentTakesItsWholeSubtreeAndLeavesTheOldSection) {
    const QUuid p = addInSection(from, QStringLiteral("P"), oldSection);
    const QUuid ch = addInSection(from, QStringLiteral("child"), oldSection, p);
    const QUuid done = addTask(completed(task(from, QStringLiteral("done"), ch), at(2025, 3, 2)));
    open();
    const Mark start = mark();
    store->moveTasksToProject({p}, to);
    for (const QUuid& id : {p, ch, done}) {
        EXPECT_EQ(stored(id).projectID(), to);
        EXPECT_FALSE(stored(id).sectionID());
    }
    EXPECT_EQ(stored(ch).parentID(), p) << "moving the parent along keeps the link";
    EXPECT_EQ(stored(done).parentID(), ch);
    EXPECT_TRUE(treesHoldTogether());
    EXPECT_EQ(store->revision(), start.revision + 1) << "one observed change: no split tree is ever shown";
    EXPECT_EQ(saves, start.saves + 1);
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(ProjectMoveTest, ASubtaskMovedWithoutItsParentBecomesTopLevel) {
    const QUuid p = addTask(from, QStringLiteral("P"));
    const QUuid ch = addTask(from, QStringLiteral("child"), p);
    const QUuid grand = addTask(from, QStringLiteral("grand"), ch);
    open();
    store->moveTasksToProject({ch}, to);
    EXPECT_FALSE(stored(ch).parentID());
    EXPECT_EQ(stored(grand).parentID(), ch);
    EXPECT_EQ(stored(p).projectID(), from);
    EXPECT_TRUE(treesHoldTogether());
}

TEST_F(ProjectMoveTest, ATaskAlreadyInTheTargetIsTreatedLikeAnyOther) {
    const QUuid id = addInSection(to, QStringLiteral("there"), targetSection);
    const QUuid parent = addInSection(to, QStringLiteral("parent"), targetSection);
    const QUuid sub = addInSection(to, QStringLiteral("sub"), targetSection, parent);
    open();
    const Mark start = mark();
    store->moveTasksToProject({id, sub}, to);
    EXPECT_FALSE(stored(id).sectionID()) << "it loses its section as well";
    EXPECT_FALSE(stored(sub).sectionID());
    EXPECT_FALSE(stored(sub).parentID()) << "its parent was not moved along";
    EXPECT_EQ(stored(parent).sectionID(), targetSection) << "a task not moved keeps its place";
    EXPECT_EQ(stored(id).projectID(), to);
    EXPECT_TRUE(treesHoldTogether());
    EXPECT_EQ(saves, start.saves + 1);
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(ProjectMoveTest, ArchivedProjectsRefuseButAnArchivedInboxTakesTasks) {
    Project shelf = qiro::taskstest::project(QStringLiteral("Shelf"));
    shelf.archived = true;
    doc.projects.append(shelf);
    Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    inbox.archived = true;
    doc.projects.append(inbox);
    const QUuid t = addTask(from, QStringLiteral("T"));
    open();
    const Mark start = mark();
    store->moveTasksToProject({t}, shelf.id);
    store->moveTasksToProject({t}, QUuid::createUuid());
    expectUnchanged(start);
    store->moveTasksToProject({t}, Project::inboxID());
    EXPECT_EQ(stored(t).projectID(), Project::inboxID());
}

}  // namespace
}  // namespace qiro::taskstest
