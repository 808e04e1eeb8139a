// Updating one task: the project, parent and section rules, subtasks following
// a project move, label registration, and what an update announces.

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace storetest;

class StoreUpdateTest : public ::testing::Test {
protected:
    StoreRig rig;
    Project home = project(QStringLiteral("Home"));
    Project work = project(QStringLiteral("Work"));
    Project other = project(QStringLiteral("Other"));
    ProjectSection homeSection = section(home.id, QStringLiteral("Kitchen"));
    ProjectSection workSection = section(work.id, QStringLiteral("Desk"));
    ProjectSection otherSection = section(other.id, QStringLiteral("Shelf"));
    TaskItem parent = task(home.id, QStringLiteral("Parent"));
    TaskItem child = task(home.id, QStringLiteral("Child"), parent.id());
    TaskItem grandchild = task(home.id, QStringLiteral("Grandchild"), child.id());
    TaskItem workTask = task(work.id, QStringLiteral("Work task"));
    std::unique_ptr<Store> store;
    int changes = 0;
    int announcements = 0;

    void SetUp() override {
        Snapshot doc;
        doc.projects = {home, work, other};
        doc.sections = {homeSection, workSection, otherSection};
        parent.setSectionID(homeSection.id);
        child.setSectionID(homeSection.id);
        grandchild.setSectionID(homeSection.id);
        doc.tasks = {parent, child, grandchild, workTask};
        doc.labels = {QStringLiteral("errand")};
        rig.disk->put(kFile, doc);
        store = rig.open();
        store->setOnChange([this] { ++changes; });
        QObject::connect(store.get(), &Store::snapshotChanged, [this] { ++announcements; });
    }
    void TearDown() override {
        store.reset();
        drain();
    }
    TaskItem stored(const TaskItem& t) const { return *store->task(t.id()); }
    void expectIndexFresh() const {
        EXPECT_TRUE(store->index().sameLookups(StoreIndex::build(store->snapshot(), store->calendar())));
    }
};

TEST_F(StoreUpdateTest, UnknownIdChangesNothing) {
    const quint64 revision = store->revision();
    bool called = false;
    EXPECT_FALSE(store->update(QUuid::createUuid(), [&](TaskItem&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(store->revision(), revision);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(store->saveScheduled());
}

TEST_F(StoreUpdateTest, EmptyChangeStillCountsAndSchedules) {
    const quint64 revision = store->revision();
    const TaskItem before = stored(parent);
    EXPECT_TRUE(store->update(parent.id(), [](TaskItem&) {}));
    EXPECT_EQ(store->revision(), revision + 1);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(store->saveScheduled());
    EXPECT_EQ(stored(parent), before);
}

struct SectionCase {
    const char* name;
    int target;  // 0 keep, 1 section of the new project, 2 section of a third project
    bool keepsSection;
};

class StoreUpdateSection : public StoreUpdateTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(StoreUpdateSection, ProjectMoveKeepsOnlyASectionOfTheNewProject) {
    const SectionCase& c = GetParam();
    store->update(workTask.id(), [&](TaskItem& t) { t.setSectionID(workSection.id); });
    store->update(workTask.id(), [&](TaskItem& t) {
        t.setProjectID(home.id);
        if (c.target == 1)
            t.setSectionID(homeSection.id);
        if (c.target == 2)
            t.setSectionID(otherSection.id);
    });
    const TaskItem after = stored(workTask);
    EXPECT_EQ(after.projectID(), home.id);
    EXPECT_EQ(after.sectionID().has_value(), c.keepsSection);
    if (c.keepsSection) {
        EXPECT_EQ(after.sectionID(), homeSection.id);
    }
    expectIndexFresh();
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUpdateSection,
                         ::testing::Values(SectionCase{"UntouchedSectionIsDropped", 0, false},
                                           SectionCase{"SectionOfNewProjectIsKept", 1, true},
                                           SectionCase{"SectionOfThirdProjectIsDropped", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreUpdateTest, SubtaskMovedAwayFromItsParentsProjectBecomesTopLevel) {
    store->update(child.id(), [&](TaskItem& t) { t.setProjectID(work.id); });
    EXPECT_FALSE(stored(child).parentID());
    EXPECT_TRUE(store->index().topLevelOpen(work.id).contains(1));
    expectIndexFresh();
}

TEST_F(StoreUpdateTest, NewParentInTheNewProjectIsKept) {
    store->update(child.id(), [&](TaskItem& t) {
        t.setProjectID(work.id);
        t.setParentID(workTask.id());
    });
    EXPECT_EQ(stored(child).parentID(), workTask.id());
    EXPECT_EQ(stored(child).projectID(), work.id);
}

TEST_F(StoreUpdateTest, ProjectMoveTakesEverySubtaskAlongWithoutSections) {
    const quint64 revision = store->revision();
    store->update(parent.id(), [&](TaskItem& t) { t.setProjectID(work.id); });
    for (const TaskItem& t : {parent, child, grandchild})
        EXPECT_EQ(stored(t).projectID(), work.id) << t.content().toStdString();
    EXPECT_FALSE(stored(parent).sectionID());
    EXPECT_FALSE(stored(child).sectionID());
    EXPECT_FALSE(stored(grandchild).sectionID());
    EXPECT_EQ(stored(child).parentID(), parent.id()) << "parent links below stay";
    EXPECT_EQ(stored(grandchild).parentID(), child.id());
    EXPECT_EQ(store->revision(), revision + 1 + 2 * 2) << "once for the task, twice per subtask";
    EXPECT_EQ(changes, 1);
    expectIndexFresh();
}

TEST_F(StoreUpdateTest, ParentChangeWithinTheProjectIsStored) {
    store->update(workTask.id(), [&](TaskItem& t) { t.setProjectID(home.id); });
    store->update(workTask.id(), [&](TaskItem& t) { t.setParentID(grandchild.id()); });
    EXPECT_EQ(stored(workTask).parentID(), grandchild.id());
    EXPECT_TRUE(store->index().childrenOf(grandchild.id()).contains(3));
    expectIndexFresh();
}

struct CycleCase {
    const char* name;
    int newParent;  // 0 itself, 1 its child, 2 its grandchild
};

class StoreUpdateCycle : public StoreUpdateTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(StoreUpdateCycle, ATaskNeverBecomesItsOwnAncestor) {
    const QUuid ids[] = {parent.id(), child.id(), grandchild.id()};
    store->update(parent.id(), [&](TaskItem& t) {
        t.setParentID(ids[GetParam().newParent]);
        t.setContent(QStringLiteral("renamed"));
    });
    EXPECT_FALSE(stored(parent).parentID()) << "the parent change is refused";
    EXPECT_EQ(stored(parent).content(), QStringLiteral("renamed")) << "the rest of the change stands";
    expectIndexFresh();
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUpdateCycle,
                         ::testing::Values(CycleCase{"Itself", 0}, CycleCase{"ItsChild", 1},
                                           CycleCase{"ItsGrandchild", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreUpdateTest, ParentInAnotherProjectIsDroppedEvenWithoutAProjectChange) {
    store->update(workTask.id(), [&](TaskItem& t) { t.setParentID(parent.id()); });
    EXPECT_FALSE(stored(workTask).parentID()) << "a subtask always lies in its parent's project";
    store->update(workTask.id(), [&](TaskItem& t) { t.setParentID(QUuid::createUuid()); });
    EXPECT_FALSE(stored(workTask).parentID()) << "a parent that does not exist is not kept";
}

TEST_F(StoreUpdateTest, AnEditOfTheIdIsUndone) {
    store->update(parent.id(), [](TaskItem& t) {
        t.setId(QUuid::createUuid());
        t.setContent(QStringLiteral("kept"));
    });
    EXPECT_EQ(stored(parent).content(), QStringLiteral("kept"));
    expectIndexFresh();
}

TEST_F(StoreUpdateTest, NewLabelsAreRegisteredInTheirWrittenForm) {
    store->update(parent.id(), [](TaskItem& t) {
        t.setLabels({QStringLiteral("Errand"), QStringLiteral("deep  work"), QStringLiteral("errand")});
    });
    EXPECT_EQ(stored(parent).labels(), (QStringList{QStringLiteral("errand"), QStringLiteral("deep_work")}));
    EXPECT_EQ(store->snapshot().labels, (QStringList{QStringLiteral("errand"), QStringLiteral("deep_work")}));
}

TEST_F(StoreUpdateTest, UnchangedLabelsSkipTheRegistration) {
    // A stored list in a non-canonical state stays as it is when labels are untouched.
    const quint64 revision = store->revision();
    store->update(parent.id(), [](TaskItem& t) { t.setContent(QStringLiteral("x")); });
    EXPECT_EQ(store->revision(), revision + 1) << "no observed change of the label list";
}

TEST_F(StoreUpdateTest, UpdateTaskStoresTheResultAndKeepsTheStatus) {
    store->update(parent.id(), [](TaskItem& t) { t.setStatus(TaskStatus::working); });
    TaskResult result;
    result.body = QStringLiteral("Done: booked the table.");
    EXPECT_TRUE(store->updateTask(result, parent.id()));
    EXPECT_EQ(stored(parent).status(), TaskStatus::working);
    ASSERT_TRUE(stored(parent).result());
    EXPECT_EQ(stored(parent).result()->body, QStringLiteral("Done: booked the table."));
}

TEST_F(StoreUpdateTest, CompletingThroughUpdateRefreshesTheIndex) {
    store->update(workTask.id(), [](TaskItem& t) { t.setDue(Due(at(2025, 3, 14), false, "today", false)); });
    EXPECT_TRUE(store->index().dueOn(at(2025, 3, 14)).contains(3));
    store->update(workTask.id(), [](TaskItem& t) { t.setCompletedAt(at(2025, 3, 14, 10)); });
    EXPECT_FALSE(store->index().byDay.contains(at(2025, 3, 14).secondsSince2001));
    expectIndexFresh();
}

// Labels on their own.
class StoreLabelsTest : public ::testing::Test {
protected:
    StoreRig rig;
    std::unique_ptr<Store> store;
    int changes = 0;
    void SetUp() override {
        Snapshot doc;
        doc.labels = {QStringLiteral("errand")};
        rig.disk->put(kFile, doc);
        store = rig.open();
        store->setOnChange([this] { ++changes; });
    }
    void TearDown() override {
        store.reset();
        drain();
    }
};

TEST_F(StoreLabelsTest, KnownKeyReturnsTheKnownForm) {
    EXPECT_EQ(store->registerLabels({QStringLiteral("Errand")}), (QStringList{QStringLiteral("errand")}));
    EXPECT_EQ(store->snapshot().labels, (QStringList{QStringLiteral("errand")}));
}

TEST_F(StoreLabelsTest, BlankTextsAddNothing) {
    const quint64 revision = store->revision();
    EXPECT_TRUE(store->registerLabels({QString(), QStringLiteral("   ")}).isEmpty());
    EXPECT_EQ(store->revision(), revision);
}

TEST_F(StoreLabelsTest, DuplicateKeysInTheStoredListAreMergedByTheNextRegistration) {
    store->setSnapshot([&] {
        Snapshot s = store->snapshot();
        s.labels = {QStringLiteral("Home"), QStringLiteral("home"), QStringLiteral("to read")};
        return s;
    }());
    store->registerLabels({});
    EXPECT_EQ(store->snapshot().labels, (QStringList{QStringLiteral("Home"), QStringLiteral("to_read")}));
}

TEST_F(StoreLabelsTest, CreateLabelSavesOnlyWhenTheListChanged) {
    store->createLabel(QStringLiteral("ERRAND"));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(store->saveScheduled());
    store->createLabel(QStringLiteral("garden"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(store->saveScheduled());
}

TEST_F(StoreLabelsTest, DisplayOrderIsLocalizedAndStable) {
    store->setSnapshot([&] {
        Snapshot s = store->snapshot();
        s.labels = {QStringLiteral("cherry"), QStringLiteral("Banana"), QStringLiteral("apple"),
                    QStringLiteral("Apple")};
        return s;
    }());
    EXPECT_EQ(store->labels(), (QStringList{QStringLiteral("apple"), QStringLiteral("Apple"),
                                            QStringLiteral("Banana"), QStringLiteral("cherry")}));
}

}  // namespace
}  // namespace qiro
