// Project edits: adding, renaming, the guarded project update, moving,
// archiving and restoring, deleting with everything inside, and duplicating.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class ProjectEditsTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"), std::nullopt, 5);
    Project work = project(QStringLiteral("Work"), std::nullopt, 1);
    Project oldHome = archived(project(QStringLiteral("Garden"), std::nullopt, 9));

    void SetUp() override {
        doc.projects = {home, work, oldHome};
        open();
    }
};

// MARK: Adding

TEST_F(ProjectEditsTest, AddingMakesNamesFree) {
    EXPECT_EQ(store->addProject(QStringLiteral("Inbox"), ProjectColor::sage).name, QStringLiteral("Inbox (2)"));
    EXPECT_EQ(store->addProject(QStringLiteral("  "), ProjectColor::sage).name, QStringLiteral("Untitled project"));
    EXPECT_EQ(store->addProject(QStringLiteral("garden"), ProjectColor::sage).name, QStringLiteral("garden (2)"));
}

TEST_F(ProjectEditsTest, AddingAppendsLastAmongSiblings) {
    const auto before = mark();
    const Project created = store->addProject(QStringLiteral("New"), ProjectColor::lilac);
    EXPECT_EQ(created.childOrder, 10);  // after the archived Garden's 9
    EXPECT_FALSE(created.parentID);
    EXPECT_EQ(created.color, ProjectColor::lilac);
    EXPECT_EQ(snap().projects.last(), created);
    EXPECT_EQ(store->revision(), before.revision + 1);
    EXPECT_EQ(saves, before.saves + 1);

    const Project first = store->addProject(QStringLiteral("A"), ProjectColor::sage, home.id);
    const Project second = store->addProject(QStringLiteral("B"), ProjectColor::sage, home.id);
    EXPECT_EQ(first.parentID, home.id);
    EXPECT_EQ(first.childOrder, 1);  // whatever the parent's own key
    EXPECT_EQ(second.childOrder, 2);
}

TEST_F(ProjectEditsTest, AddingUnderInboxArchivedOrMissingGoesToTheTop) {
    for (const QUuid& parent : {store->inbox().id, oldHome.id, QUuid::createUuid()})
        EXPECT_FALSE(store->addProject(QStringLiteral("X"), ProjectColor::sage, parent).parentID);
}

// MARK: Renaming and the update

TEST_F(ProjectEditsTest, RenamingTrimsAndRefuses) {
    EXPECT_TRUE(store->renameProject(home.id, QStringLiteral("  HOME ")));
    EXPECT_EQ(storedProject(home.id).name, QStringLiteral("HOME"));

    const auto before = mark();
    EXPECT_FALSE(store->renameProject(home.id, QStringLiteral(" work ")));
    EXPECT_FALSE(store->renameProject(home.id, QStringLiteral("   ")));
    EXPECT_FALSE(store->renameProject(store->inbox().id, QStringLiteral("Tray")));
    EXPECT_FALSE(store->renameProject(QUuid::createUuid(), QStringLiteral("Tray")));
    expectUnchanged(before);
    EXPECT_EQ(storedProject(home.id).name, QStringLiteral("HOME"));
}

TEST_F(ProjectEditsTest, UpdateDropsTheWholeEditOnARefusedName) {
    const Project inbox = store->inbox();
    const auto before = mark();
    store->updateProject(inbox.id, [](Project& p) {
        p.color = ProjectColor::rose;
        p.name = QStringLiteral("Tray");
    });
    store->updateProject(home.id, [](Project& p) {
        p.color = ProjectColor::rose;
        p.name = QStringLiteral("WORK");
    });
    expectUnchanged(before);
    EXPECT_EQ(store->inbox(), inbox);
    EXPECT_EQ(storedProject(home.id).color, ProjectColor::blue);
}

TEST_F(ProjectEditsTest, UpdateKeepsTheTreeValid) {
    const Project child = store->addProject(QStringLiteral("Child"), ProjectColor::sage, home.id);
    const auto before = mark();
    // Loops, missing parents and a parent that is the Inbox are all refused; the
    // last keeps the stored list acceptable to the project tree.
    for (const QUuid& parent : {child.id, home.id, QUuid::createUuid(), store->inbox().id})
        store->updateProject(home.id, [&](Project& p) { p.parentID = parent; });
    store->updateProject(home.id, [](Project& p) { p.isInbox = true; });
    expectUnchanged(before);
    EXPECT_FALSE(storedProject(home.id).parentID);

    store->updateProject(work.id, [&](Project& p) { p.parentID = oldHome.id; });
    EXPECT_EQ(storedProject(work.id).parentID, oldHome.id);
    EXPECT_EQ(saves, before.saves + 1);
}

TEST_F(ProjectEditsTest, UpdateRebuildsTheIndexOnlyWhenArchivingChanges) {
    TaskItem due = task(work.id, QStringLiteral("Due"));
    due.setDue(Due(at(2025, 3, 20), false, QStringLiteral("mar 20"), false));
    doc.tasks = {due};
    store.reset();
    open();
    store->updateProject(work.id, [](Project& p) { p.archived = true; });
    EXPECT_TRUE(store->isProjectArchived(work.id));
    EXPECT_TRUE(store->index().dueOn(at(2025, 3, 20)).isEmpty());
    EXPECT_TRUE(indexIsFresh());
}

// MARK: Moving

TEST_F(ProjectEditsTest, MovingRenumbersTheListedSiblings) {
    const Project a = store->addProject(QStringLiteral("A"), ProjectColor::sage, home.id);
    const Project b = store->addProject(QStringLiteral("B"), ProjectColor::sage, home.id);
    const Project c = store->addProject(QStringLiteral("C"), ProjectColor::sage, home.id);
    store->updateProject(home.id, [](Project& p) { p.collapsed = true; });

    EXPECT_TRUE(store->moveProject(work.id, home.id, 99));
    EXPECT_EQ(storedProject(work.id).parentID, home.id);
    EXPECT_EQ(storedProject(work.id).childOrder, 3);
    EXPECT_EQ(storedProject(a.id).childOrder, 0);
    EXPECT_EQ(storedProject(b.id).childOrder, 1);
    EXPECT_EQ(storedProject(c.id).childOrder, 2);
    EXPECT_EQ(storedProject(home.id).collapsed, false);

    EXPECT_TRUE(store->moveProject(c.id, std::nullopt, -4));
    EXPECT_EQ(storedProject(c.id).childOrder, 0);
    EXPECT_EQ(storedProject(home.id).childOrder, 1);
    // The Inbox and archived top-level projects keep their keys.
    EXPECT_EQ(store->inbox().childOrder, 0);
    EXPECT_EQ(storedProject(oldHome.id).childOrder, 9);
}

TEST_F(ProjectEditsTest, MovingRefusesCyclesAndClosedTargets) {
    const Project child = store->addProject(QStringLiteral("Child"), ProjectColor::sage, home.id);
    const Project grandchild = store->addProject(QStringLiteral("Grandchild"), ProjectColor::sage, child.id);
    const auto before = mark();
    EXPECT_FALSE(store->moveProject(home.id, grandchild.id, 0));
    EXPECT_FALSE(store->moveProject(home.id, home.id, 0));
    EXPECT_FALSE(store->moveProject(home.id, store->inbox().id, 0));
    EXPECT_FALSE(store->moveProject(home.id, oldHome.id, 0));
    EXPECT_FALSE(store->moveProject(oldHome.id, std::nullopt, 0));
    EXPECT_FALSE(store->moveProject(store->inbox().id, std::nullopt, 0));
    expectUnchanged(before);
}

// MARK: Archiving and restoring

TEST_F(ProjectEditsTest, ArchivingTakesTheSubtreeRestoringOneProject) {
    const Project child = store->addProject(QStringLiteral("Child"), ProjectColor::sage, home.id);
    const Project grandchild = store->addProject(QStringLiteral("Grandchild"), ProjectColor::sage, child.id);
    store->setProjectArchived(home.id, true);
    for (const QUuid& id : {home.id, child.id, grandchild.id})
        EXPECT_TRUE(store->isProjectArchived(id));

    store->setProjectArchived(child.id, false);
    const Project restored = storedProject(child.id);
    EXPECT_FALSE(restored.isArchived());
    EXPECT_FALSE(restored.parentID);
    EXPECT_EQ(restored.childOrder, 10);  // after the archived Garden's 9
    EXPECT_TRUE(store->isProjectArchived(grandchild.id));
    EXPECT_EQ(storedProject(grandchild.id).parentID, child.id);
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(ProjectEditsTest, TheInboxIsNeverArchivedOrDeleted) {
    const auto before = mark();
    store->setProjectArchived(store->inbox().id, true);
    store->deleteProject(store->inbox().id);
    store->deleteProject(QUuid::createUuid());
    expectUnchanged(before);
}

// MARK: Deleting

class ProjectDeletionTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"));
    Project sub = project(QStringLiteral("Sub"), home.id);
    Project keep = project(QStringLiteral("Keep"));
    ProjectSection subSection = section(sub.id, QStringLiteral("Shelf"));
    TaskItem homeTask = task(home.id, QStringLiteral("Home task"));
    TaskItem subTask = task(sub.id, QStringLiteral("Sub task"));
    TaskItem subChild = task(sub.id, QStringLiteral("Sub child"), subTask.id());
    // Inconsistent links a store can still meet: a subtask filed in another
    // project, and a task of another project naming the deleted section.
    TaskItem strayChild = task(keep.id, QStringLiteral("Stray child"), homeTask.id());
    TaskItem keepTask = task(keep.id, QStringLiteral("Keep task"));

    void SetUp() override {
        keepTask.setSectionID(subSection.id);
        doc.projects = {home, sub, keep};
        doc.sections = {subSection};
        doc.tasks = {homeTask, subTask, subChild, strayChild, keepTask};
        doc.comments = {comment(subChild.id(), QStringLiteral("note"), at(2025, 3, 2)),
                        comment(strayChild.id(), QStringLiteral("stray"), at(2025, 3, 2)),
                        comment(keepTask.id(), QStringLiteral("kept"), at(2025, 3, 2))};
        doc.reminders = {Reminder(QUuid::createUuid(), subChild.id(), Reminder::Kind::relative(10)),
                         Reminder(QUuid::createUuid(), keepTask.id(), Reminder::Kind::relative(10))};
        doc.dayBlocks = {DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{540, 600},
                                  DayBlock::Kind::task(subTask.id())),
                         DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{600, 660},
                                  DayBlock::Kind::ghost(QStringLiteral("Lunch")))};
        doc.completions = {CompletionRecord{QUuid::createUuid(), subTask.id(), QStringLiteral("Sub task"), sub.id,
                                            at(2025, 3, 2)},
                           CompletionRecord{QUuid::createUuid(), keepTask.id(), QStringLiteral("Keep task"),
                                            keep.id, at(2025, 3, 2)}};
        doc.reminderSettings.excludedTaskIDs = {subTask.id(), keepTask.id()};
        doc.labels = {QStringLiteral("errand")};
        open();
    }
};

TEST_F(ProjectDeletionTest, RemovesTheSubtreeAndEverythingPointingAtIt) {
    store->deleteProject(home.id);

    EXPECT_FALSE(store->project(home.id));
    EXPECT_FALSE(store->project(sub.id));
    EXPECT_TRUE(store->project(keep.id));
    EXPECT_FALSE(hasSection(subSection.id));
    for (const QUuid& gone : {homeTask.id(), subTask.id(), subChild.id(), strayChild.id()})
        EXPECT_FALSE(exists(gone));
    ASSERT_TRUE(exists(keepTask.id()));
    EXPECT_FALSE(stored(keepTask.id()).sectionID()) << "a task must not keep a deleted section";

    ASSERT_EQ(snap().comments.size(), 1);
    EXPECT_EQ(snap().comments.first().taskID, keepTask.id());
    ASSERT_EQ(snap().reminders.size(), 1);
    EXPECT_EQ(snap().reminders.first().taskID, keepTask.id());
    ASSERT_EQ(snap().dayBlocks.size(), 1);
    EXPECT_FALSE(snap().dayBlocks.first().taskID());
    ASSERT_EQ(snap().completions.size(), 1);
    EXPECT_EQ(snap().completions.first().taskID, keepTask.id());
    EXPECT_EQ(snap().reminderSettings.excludedTaskIDs, QSet<QUuid>{keepTask.id()});
    EXPECT_EQ(snap().labels, QStringList{QStringLiteral("errand")});
    EXPECT_TRUE(indexIsFresh());
    EXPECT_EQ(store->comments(keepTask.id()).size(), 1);
}

// Regression: a task left naming a missing task or section made the next export
// unimportable.
TEST_F(ProjectDeletionTest, LeavesNoReferenceToAnythingRemoved) {
    store->deleteProject(home.id);
    QSet<QUuid> tasks;
    QSet<QUuid> projects;
    QSet<QUuid> sections;
    for (const TaskItem& t : snap().tasks)
        tasks.insert(t.id());
    for (const Project& p : snap().projects)
        projects.insert(p.id);
    for (const ProjectSection& s : snap().sections)
        sections.insert(s.id);
    for (const TaskItem& t : snap().tasks) {
        EXPECT_TRUE(projects.contains(t.projectID()));
        EXPECT_TRUE(!t.parentID() || tasks.contains(*t.parentID()));
        EXPECT_TRUE(!t.sectionID() || sections.contains(*t.sectionID()));
    }
    for (const Comment& c : snap().comments)
        EXPECT_TRUE(tasks.contains(c.taskID));
    for (const Reminder& r : snap().reminders)
        EXPECT_TRUE(tasks.contains(r.taskID));
    for (const CompletionRecord& r : snap().completions)
        EXPECT_TRUE(tasks.contains(r.taskID) && projects.contains(r.projectID));
}

// MARK: Duplicating

class ProjectDuplicateTest : public StoreFixture {
protected:
    Project parent = project(QStringLiteral("Parent"), std::nullopt, 1);
    Project shelf = archived(project(QStringLiteral("Shelf"), std::nullopt, 2));
    Project home = project(QStringLiteral("Home"), parent.id, 4);
    Project sibling = project(QStringLiteral("Sibling"), parent.id, 7);
    Project shelved = project(QStringLiteral("Shelved"), shelf.id, 1);
    ProjectSection active = section(home.id, QStringLiteral("Active"), 0);
    ProjectSection closed = section(home.id, QStringLiteral("Closed"), 1);
    TaskItem open1 = task(home.id, QStringLiteral("Open"));
    TaskItem openChild = task(home.id, QStringLiteral("Open child"), open1.id());
    TaskItem done = completed(task(home.id, QStringLiteral("Done")), at(2025, 3, 2));
    TaskItem orphaned = task(home.id, QStringLiteral("Child of done"), done.id());
    TaskItem inClosed = task(home.id, QStringLiteral("In closed section"));

    void SetUp() override {
        closed.archived = true;
        home.brief = QStringLiteral("Be tidy.");
        home.isFavorite = true;
        open1.setSectionID(active.id);
        open1.setDue(Due(at(2025, 3, 20), false, QStringLiteral("every friday"), true));
        open1.setLabels({QStringLiteral("errand")});
        open1.setPriority(Priority::p1);
        open1.setStartDate(at(2025, 3, 18));
        open1.setResult(result(QStringLiteral("answer")));
        open1.setUnread(true);
        open1.setOrigin(QStringLiteral("agent"));
        inClosed.setSectionID(closed.id);
        doc.projects = {parent, shelf, home, sibling, shelved};
        doc.sections = {active, closed};
        doc.tasks = {open1, openChild, done, orphaned, inClosed};
        doc.labels = {QStringLiteral("errand")};
        doc.comments = {comment(open1.id(), QStringLiteral("hi"), at(2025, 3, 2))};
        doc.reminderSettings.excludedTaskIDs = {open1.id()};
        open();
    }
    QList<TaskItem> tasksOf(const QUuid& projectID) const {
        QList<TaskItem> out;
        for (const TaskItem& t : snap().tasks) {
            if (t.projectID() == projectID)
                out.append(t);
        }
        return out;
    }
    const TaskItem* titled(const QList<TaskItem>& tasks, const QString& title) const {
        for (const TaskItem& t : tasks) {
            if (t.content() == title)
                return &t;
        }
        return nullptr;
    }
};

TEST_F(ProjectDuplicateTest, CopiesOpenTasksAndActiveSectionsUnderNewIds) {
    clockNow = at(2025, 3, 15, 12, 0);
    const std::optional<Project> copy = store->duplicateProject(home.id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, QStringLiteral("Home (copy)"));
    EXPECT_EQ(copy->parentID, parent.id);
    EXPECT_EQ(copy->childOrder, 8);  // after Sibling's 7
    EXPECT_FALSE(copy->isFavorite);
    EXPECT_EQ(copy->archived, false);
    EXPECT_EQ(copy->brief, home.brief);

    QList<ProjectSection> copiedSections = store->sections(copy->id, true);
    ASSERT_EQ(names(copiedSections), QStringList{QStringLiteral("Active")});
    EXPECT_NE(copiedSections.first().id, active.id);

    const QList<TaskItem> copied = tasksOf(copy->id);
    EXPECT_EQ(titles(copied), (QStringList{"Open", "Open child", "Child of done", "In closed section"}));
    const TaskItem* first = titled(copied, QStringLiteral("Open"));
    const TaskItem* child = titled(copied, QStringLiteral("Open child"));
    ASSERT_TRUE(first && child);
    EXPECT_NE(first->id(), open1.id());
    EXPECT_EQ(first->sectionID(), copiedSections.first().id);
    EXPECT_EQ(first->due(), open1.due());
    EXPECT_EQ(first->labels(), open1.labels());
    EXPECT_EQ(first->priority(), Priority::p1);
    EXPECT_EQ(first->startDate(), open1.startDate());
    EXPECT_EQ(first->createdAt(), clockNow);
    EXPECT_FALSE(first->result());
    EXPECT_FALSE(first->unread());
    EXPECT_FALSE(first->origin());
    EXPECT_EQ(child->parentID(), first->id());
    EXPECT_FALSE(titled(copied, QStringLiteral("Child of done"))->parentID());
    EXPECT_FALSE(titled(copied, QStringLiteral("In closed section"))->sectionID());
    EXPECT_TRUE(snap().reminderSettings.excludedTaskIDs.contains(first->id()));
    EXPECT_TRUE(store->comments(first->id()).isEmpty());
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(ProjectDuplicateTest, PlacementAndNames) {
    const std::optional<Project> underArchived = store->duplicateProject(shelved.id);
    ASSERT_TRUE(underArchived);
    EXPECT_FALSE(underArchived->parentID);

    const std::optional<Project> again1 = store->duplicateProject(home.id);
    const std::optional<Project> again2 = store->duplicateProject(home.id);
    ASSERT_TRUE(again1 && again2);
    EXPECT_EQ(again1->name, QStringLiteral("Home (copy)"));
    EXPECT_EQ(again2->name, QStringLiteral("Home (copy) (2)"));

    const auto before = mark();
    EXPECT_FALSE(store->duplicateProject(store->inbox().id));
    EXPECT_FALSE(store->duplicateProject(QUuid::createUuid()));
    expectUnchanged(before);
}

}  // namespace
}  // namespace qiro
