// Sections: reading order, the placeholder, adding, renaming, reordering,
// moving with tasks, deleting with or without tasks, archiving and collapsing.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class SectionsTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"));
    Project work = project(QStringLiteral("Work"));
    Project shelf = archived(project(QStringLiteral("Shelf")));
    ProjectSection a = section(home.id, QStringLiteral("A"), 0);
    ProjectSection b = section(home.id, QStringLiteral("B"), 1);
    ProjectSection c = section(home.id, QStringLiteral("C"), 2);
    ProjectSection d = section(home.id, QStringLiteral("D"), 3);
    ProjectSection gone = section(home.id, QStringLiteral("Gone"), 1);
    ProjectSection desk = section(work.id, QStringLiteral("Desk"), 0);

    void SetUp() override {
        gone.archived = true;
        doc.projects = {home, work, shelf};
        doc.sections = {a, b, c, d, gone, desk};
        open();
    }
    QList<double> orders(const QUuid& projectID, bool withArchived) const {
        QList<double> out;
        for (const ProjectSection& s : store->sections(projectID, withArchived))
            out.append(s.order);
        return out;
    }
};

TEST_F(SectionsTest, ReadingOrdersByKeyThenIdText) {
    ProjectSection x = section(work.id, QStringLiteral("X"), 2);
    ProjectSection y = section(work.id, QStringLiteral("Y"), 0);
    ProjectSection z = section(work.id, QStringLiteral("Z"), 0);
    y.id = QUuid(QStringLiteral("{BBBBBBBB-0000-4000-8000-000000000000}"));
    z.id = QUuid(QStringLiteral("{AAAAAAAA-0000-4000-8000-000000000000}"));
    doc.sections = {x, y, z};
    store.reset();
    open();
    EXPECT_EQ(names(store->sections(work.id, false)), (QStringList{"Z", "Y", "X"}));
}

TEST_F(SectionsTest, ArchivedSectionsOnlyWhenAsked) {
    EXPECT_EQ(names(store->sections(home.id, false)), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(names(store->sections(home.id, true)).contains(QStringLiteral("Gone")));
}

// A section is found by id whatever its project or state; an unknown id or a
// project's id finds none.
TEST_F(SectionsTest, ASectionIsFoundByItsID) {
    ASSERT_TRUE(store->section(desk.id));
    EXPECT_EQ(store->section(desk.id)->name, QStringLiteral("Desk"));
    ASSERT_TRUE(store->section(gone.id));
    EXPECT_TRUE(store->section(gone.id)->archived.value_or(false));
    EXPECT_FALSE(store->section(QUuid::createUuid()));
    EXPECT_FALSE(store->section(home.id));
}

TEST_F(SectionsTest, PlaceholderComesFirst) {
    const QList<ProjectSection> all = store->sectionsIncludingNone(home.id, false);
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.first().id, home.id);
    EXPECT_EQ(all.first().projectID, home.id);
    EXPECT_EQ(all.first().name, QStringLiteral("No section"));
    EXPECT_EQ(all.first().order, -1);
    EXPECT_FALSE(all.first().archived);
}

TEST_F(SectionsTest, AddingPlacesAndRenumbers) {
    struct Case {
        const char* name;
        std::optional<qsizetype> position;
        QStringList expected;
    };
    const Case cases[] = {
        {"no position: the end", std::nullopt, {"A", "B", "C", "D", "New"}},
        {"first", 0, {"New", "A", "B", "C", "D"}},
        {"negative", -5, {"New", "A", "B", "C", "D"}},
        {"past the end", 50, {"A", "B", "C", "D", "New"}},
        {"between", 2, {"A", "B", "New", "C", "D"}},
    };
    for (const Case& k : cases) {
        store.reset();
        open();
        const std::optional<ProjectSection> added = store->addSection(home.id, QStringLiteral("  New "), k.position);
        ASSERT_TRUE(added) << k.name;
        EXPECT_EQ(added->name, QStringLiteral("New")) << k.name;
        EXPECT_EQ(names(store->sections(home.id, false)), k.expected) << k.name;
        EXPECT_EQ(orders(home.id, false), (QList<double>{0, 1, 2, 3, 4})) << k.name;
        EXPECT_EQ(storedSection(gone.id).order, 1) << k.name << ": archived sections keep their key";
        EXPECT_EQ(saves, 1) << k.name;
    }
}

TEST_F(SectionsTest, AddingRefusesBlankNamesAndMissingProjects) {
    const auto before = mark();
    EXPECT_FALSE(store->addSection(home.id, QStringLiteral(" \n ")));
    EXPECT_FALSE(store->addSection(QUuid::createUuid(), QStringLiteral("X")));
    expectUnchanged(before);
    EXPECT_TRUE(store->addSection(home.id, QStringLiteral("A")));  // a second "A" is allowed
    EXPECT_EQ(names(store->sections(home.id, false)).count(QStringLiteral("A")), 2);
}

TEST_F(SectionsTest, RenamingTrims) {
    store->renameSection(a.id, QStringLiteral("  Alpha  "));
    EXPECT_EQ(storedSection(a.id).name, QStringLiteral("Alpha"));
    const auto before = mark();
    store->renameSection(a.id, QStringLiteral("   "));
    store->renameSection(QUuid::createUuid(), QStringLiteral("X"));
    expectUnchanged(before);
}

TEST_F(SectionsTest, ReorderingClampsAndRenumbersActiveSections) {
    store->reorderSection(b.id, 10);
    EXPECT_EQ(names(store->sections(home.id, false)), (QStringList{"A", "C", "D", "B"}));
    store->reorderSection(d.id, -3);
    EXPECT_EQ(names(store->sections(home.id, false)), (QStringList{"D", "A", "C", "B"}));
    EXPECT_EQ(orders(home.id, false), (QList<double>{0, 1, 2, 3}));
    EXPECT_EQ(storedSection(gone.id).order, 1);
}

TEST_F(SectionsTest, MovingTakesTasksAndTheirSubtasks) {
    TaskItem inB = task(home.id, QStringLiteral("In B"));
    TaskItem child = task(home.id, QStringLiteral("Child in C"), inB.id());
    TaskItem stays = task(home.id, QStringLiteral("Stays"));
    inB.setSectionID(b.id);
    child.setSectionID(c.id);
    doc.tasks = {inB, child, stays};
    store.reset();
    open();

    EXPECT_TRUE(store->moveSectionToProject(b.id, work.id, 0));
    EXPECT_EQ(storedSection(b.id).projectID, work.id);
    EXPECT_EQ(stored(inB.id()).projectID(), work.id);
    EXPECT_EQ(stored(inB.id()).sectionID(), b.id);
    EXPECT_EQ(stored(child.id()).projectID(), work.id);
    EXPECT_EQ(stored(child.id()).sectionID(), c.id);  // keeps its own section id
    EXPECT_EQ(stored(stays.id()).projectID(), home.id);
    EXPECT_EQ(names(store->sections(work.id, true)), (QStringList{"B", "Desk"}));
    // The old project's list (archived included) closes the gap.
    EXPECT_EQ(orders(home.id, true), (QList<double>{0, 1, 2, 3}));
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(SectionsTest, MovingRefusesArchivedOrMissingTargets) {
    const auto before = mark();
    EXPECT_FALSE(store->moveSectionToProject(b.id, shelf.id));
    EXPECT_FALSE(store->moveSectionToProject(b.id, QUuid::createUuid()));
    EXPECT_FALSE(store->moveSectionToProject(QUuid::createUuid(), work.id));
    expectUnchanged(before);
}

TEST_F(SectionsTest, DeletingWithoutTasksKeepsThemWithoutSection) {
    TaskItem inB = task(home.id, QStringLiteral("In B"));
    TaskItem child = task(home.id, QStringLiteral("Child"), inB.id());
    TaskItem doneInB = completed(task(home.id, QStringLiteral("Done in B")), at(2025, 3, 2));
    inB.setSectionID(b.id);
    child.setSectionID(b.id);
    doneInB.setSectionID(b.id);
    doc.tasks = {inB, child, doneInB};
    store.reset();
    open();

    store->deleteSection(b.id, false);
    EXPECT_FALSE(hasSection(b.id));
    for (const TaskItem& t : {inB, child, doneInB}) {
        EXPECT_FALSE(stored(t.id()).sectionID()) << t.content().toStdString();
        EXPECT_EQ(stored(t.id()).projectID(), home.id);
    }
    EXPECT_EQ(stored(child.id()).parentID(), inB.id());
    // The gap is not closed.
    EXPECT_EQ(orders(home.id, false), (QList<double>{0, 2, 3}));
}

TEST_F(SectionsTest, DeletingWithTasksTakesSubtasksAndTheirData) {
    TaskItem inB = task(home.id, QStringLiteral("In B"));
    TaskItem child = task(home.id, QStringLiteral("Child elsewhere"), inB.id());
    TaskItem other = task(home.id, QStringLiteral("Other"));
    inB.setSectionID(b.id);
    child.setSectionID(c.id);
    doc.tasks = {inB, child, other};
    doc.comments = {comment(child.id(), QStringLiteral("note"), at(2025, 3, 2))};
    doc.reminders = {Reminder(QUuid::createUuid(), child.id(), Reminder::Kind::relative(5))};
    doc.dayBlocks = {DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{540, 600},
                              DayBlock::Kind::task(child.id()))};
    doc.reminderSettings.excludedTaskIDs = {child.id()};
    store.reset();
    open();

    store->deleteSection(b.id, true);
    EXPECT_FALSE(exists(inB.id()));
    EXPECT_FALSE(exists(child.id()));
    EXPECT_TRUE(exists(other.id()));
    EXPECT_TRUE(snap().comments.isEmpty());
    EXPECT_TRUE(snap().reminders.isEmpty());
    EXPECT_TRUE(snap().dayBlocks.isEmpty());
    EXPECT_TRUE(snap().reminderSettings.excludedTaskIDs.isEmpty());
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(SectionsTest, DeletingAMissingSectionChangesNothing) {
    const auto before = mark();
    store->deleteSection(QUuid::createUuid(), true);
    expectUnchanged(before);
}

TEST_F(SectionsTest, ArchivingCompletesOpenTasksForGood) {
    TaskItem repeating = task(home.id, QStringLiteral("Water plants"));
    repeating.setDue(Due(at(2025, 3, 14), false, QStringLiteral("every day"), true));
    repeating.setSectionID(b.id);
    doc.tasks = {repeating};
    store.reset();
    open();

    store->setSectionArchived(b.id, true);
    EXPECT_TRUE(storedSection(b.id).isArchived());
    const TaskItem done = stored(repeating.id());
    EXPECT_EQ(done.completedAt(), clockNow);
    EXPECT_EQ(done.due(), repeating.due());  // did not move on

    store->setSectionArchived(b.id, false);
    EXPECT_EQ(storedSection(b.id).archived, false);
    EXPECT_TRUE(stored(repeating.id()).isCompleted());
}

TEST_F(SectionsTest, ArchivingInTheSameStateChangesNothing) {
    const auto before = mark();
    store->setSectionArchived(gone.id, true);
    store->setSectionArchived(a.id, false);  // archived is absent
    expectUnchanged(before);
}

TEST_F(SectionsTest, CollapsingWritesEveryTime) {
    const auto before = mark();
    store->setSectionCollapsed(a.id, true);
    store->setSectionCollapsed(a.id, true);
    EXPECT_EQ(storedSection(a.id).collapsed, true);
    EXPECT_EQ(store->revision(), before.revision + 2);
    EXPECT_EQ(saves, before.saves + 2);
}

}  // namespace
}  // namespace qiro
