// Task deletion and the bulk bar on their own: a store in memory, the real
// selection, completion, undo, page edits and task actions, and a backup that
// can be made to fail, without the application model.

#include "app/support/UndoOverSelection.h"
#include "app/support/FieldsNavigator.h"
#include "app/support/ModelRig.h"
#include "app/support/RowFakes.h"
#include "app/support/CompletionReach.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/BulkBar/BulkBar.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/Snapshot.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <QSet>
#include <QVariantMap>
#include <QVariant>

namespace qiro {
namespace {

using ::testing::UnorderedElementsAre;
using test::FakeHandoffs;

class BulkAlone : public test::StoreAlone {
public:
    BulkAlone() : StoreAlone(QStringLiteral("/bulk/store.json")) {
        store->setCompletionJournal(std::make_shared<test::RecordingJournal>());
        a = addTask(QStringLiteral("Water the plants"));
        b = addTask(QStringLiteral("Pay rent"));
        c = addTask(QStringLiteral("Call the bank"));
    }
    ~BulkAlone() {
        bar.reset();
        actions.reset();
        edits.reset();
        boards.reset();
        requests.reset();
        fieldEdits.reset();
        deletion.reset();
        completion.reset();
        undo.reset();
        selection.reset();
        saving.reset();
    }

    bool exists(const QUuid& id) const { return store->task(id).has_value(); }
    UndoManager& undoManager() { return *undo->undoManager(); }
    QString toast() const { return undo->undoToast() ? undo->undoToast()->text : QString(); }

    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    // The page the selection reads: no order, no task open.
    Destination shownPage = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> shownOrder;
    test::FieldsNavigator navigator{shownPage, shownOrder};
    std::unique_ptr<Selection> selection = std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<UndoToasts> undo = test::undoOverSelection(*store, scheduler, *saving, *selection);
    FakeHandoffs handoffs;
    test::CompletionReach completionReach{*store, scheduler, [](const QUuid&) { return true; }};
    std::unique_ptr<Completion> completion = makeCompletion();

    // The backup before several tasks go: how often it ran, and whether it fails.
    int backups = 0;
    bool backupFails = false;
    std::unique_ptr<TaskDeletion> deletion = std::make_unique<TaskDeletion>(
        *store, *selection, *undo,
        [this] {
            ++backups;
            if (backupFails)
                throw std::runtime_error("the disk is full");
        },
        nullptr);

    // The edits and moves the bar works through.
    std::unique_ptr<FieldEdits> fieldEdits = std::make_unique<FieldEdits>(*store, *undo, *selection, navigator, nullptr);
    std::unique_ptr<ViewRequests> requests = std::make_unique<ViewRequests>(scheduler, nullptr);
    CurrentPageTasks noPage;
    std::unique_ptr<Boards> boards = std::make_unique<Boards>(*store, *undo, *selection, handoffs,
                                                              noPage, nullptr);
    std::unique_ptr<PageEdits> edits =
        std::make_unique<PageEdits>(*store, *undo, *selection, *boards, navigator, nullptr);
    std::unique_ptr<TaskActions> actions = std::make_unique<TaskActions>(
        *store,
        TaskActions::Features{*undo, *selection, *completion, *deletion, *fieldEdits, *requests, navigator,
                              completionReach.page, *edits, completionReach.drafts},
        std::make_shared<test::FakeClipboard>(), std::make_shared<test::FakeLinkOpener>(), nullptr);
    std::unique_ptr<BulkBar> bar = makeBar();

    QUuid a, b, c;

private:
    std::unique_ptr<Completion> makeCompletion() {
        return std::make_unique<Completion>(*store, scheduler, *undo, handoffs, completionReach.drafts, *selection,
                                            completionReach.onPage(), nullptr);
    }
    std::unique_ptr<BulkBar> makeBar() {
        return std::make_unique<BulkBar>(*store, *selection, *completion, *deletion, *edits, *actions, nullptr);
    }
};

// MARK: Delete requests

struct RequestCase {
    const char* name;
    QList<int> requested;   // of a, b, c; 3 is an id the store never held
    QList<int> goneBefore;  // deleted from the store after the request, before the question
    bool backupFails;
    int count;  // the question's
    const char* title;
    QList<int> deleted;
    int backups;
    const char* toast;  // "" for none
    const char* step;   // the undo step's name, "" for none
};

class RequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTest, AsksAboutWhatIsLeftThenDeletesItAsOneStep) {
    const RequestCase& t = GetParam();
    BulkAlone rig;
    const QList<QUuid> ids{rig.a, rig.b, rig.c, QUuid::createUuid()};
    rig.backupFails = t.backupFails;
    QSet<QUuid> request;
    for (int i : t.requested)
        request.insert(ids.at(i));
    QSignalSpy changed(rig.deletion.get(), &TaskDeletion::bulkDeleteRequestChanged);
    rig.deletion->setBulkDeleteRequest(request);
    rig.deletion->setBulkDeleteRequest(request);
    EXPECT_EQ(changed.count(), 1) << "the same request again is no change";
    EXPECT_TRUE(rig.deletion->bulkDeletePending());
    for (int i : t.goneBefore)
        rig.store->deleteTasks(ids.at(i));

    const QVariantMap question = rig.deletion->bulkDeleteQuestion();
    EXPECT_EQ(question.value(QStringLiteral("count")).toInt(), t.count);
    EXPECT_EQ(question.value(QStringLiteral("title")).toString(), QString::fromUtf8(t.title));
    if (t.count == 1) {
        EXPECT_EQ(question.value(QStringLiteral("detail")).toString(),
                  QStringLiteral("You can undo this right after with Ctrl+Z."));
    } else if (t.count > 1) {
        EXPECT_THAT(question.value(QStringLiteral("detail")).toString().toStdString(),
                    ::testing::HasSubstr("A local backup is saved first"));
    }

    rig.deletion->confirmBulkDelete();
    EXPECT_FALSE(rig.deletion->bulkDeletePending()) << "either way the request ends";
    EXPECT_EQ(changed.count(), 2);
    for (int i = 0; i < 3; ++i) {
        const bool goes = t.deleted.contains(i) || t.goneBefore.contains(i);
        EXPECT_EQ(rig.exists(ids.at(i)), !goes) << i;
    }
    EXPECT_EQ(rig.backups, t.backups);
    EXPECT_EQ(rig.toast(), QString::fromUtf8(t.toast));
    EXPECT_EQ(rig.undoManager().undoActionName(), QString::fromUtf8(t.step));
    if (*t.step) {
        rig.undo->undo();
        for (int i : t.deleted)
            EXPECT_TRUE(rig.exists(ids.at(i))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RequestTest,
    ::testing::Values(
        RequestCase{"oneTaskByItsTitle", {1}, {}, false, 1, "Delete \u201CPay rent\u201D?", {1}, 0,
                    "Deleted \u201CPay rent\u201D", "Delete task"},
        RequestCase{"severalByCountAfterABackup", {0, 1, 2}, {}, false, 3,
                    "Delete selected tasks and their subtasks?", {0, 1, 2}, 1, "Deleted 3 tasks", "Delete tasks"},
        RequestCase{"idsGoneMeanwhileAreSkipped", {0, 1, 2, 3}, {1, 2}, false, 1,
                    "Delete \u201CWater the plants\u201D?", {0}, 0, "Deleted \u201CWater the plants\u201D",
                    "Delete task"},
        RequestCase{"aFailingBackupDeletesNothingAndSaysSo", {0, 2}, {}, true, 2,
                    "Delete selected tasks and their subtasks?", {}, 1,
                    "Couldn\u2019t save a backup first, so nothing was deleted.", ""},
        RequestCase{"nothingLeftAsksNothingAndDeletesNothing", {3}, {}, false, 0, "", {}, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskDeletionAloneTest, CancelEndsTheRequestAndDeletesNothing) {
    BulkAlone rig;
    rig.deletion->setBulkDeleteRequest({rig.a, rig.b});
    rig.deletion->cancelBulkDelete();
    EXPECT_FALSE(rig.deletion->bulkDeletePending());
    EXPECT_TRUE(rig.exists(rig.a));
    EXPECT_TRUE(rig.exists(rig.b));
    EXPECT_EQ(rig.backups, 0);
    EXPECT_FALSE(rig.undoManager().canUndo());
}

TEST(TaskDeletionAloneTest, DeletedTasksLeaveTheSelection) {
    BulkAlone rig;
    rig.selection->setSelectedTask(rig.a);
    rig.selection->setSelectedTasks({rig.a, rig.b});
    rig.deletion->deleteTasks(QStringList{idText(rig.a), QStringLiteral("not an id")});
    EXPECT_FALSE(rig.exists(rig.a));
    EXPECT_FALSE(rig.selection->selectedTask());
    EXPECT_EQ(rig.selection->selectedTasks(), QSet<QUuid>{rig.b});
    EXPECT_EQ(rig.toast(), QStringLiteral("Deleted \u201CWater the plants\u201D"));
}

// MARK: The bulk bar

struct BarCase {
    const char* name;
    std::function<void(BulkBar&)> act;
    const char* step;                              // "" for no step
    std::function<bool(const TaskItem&)> changed;  // holds for both selected tasks afterwards
};

class BarEditTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarEditTest, EditsTheSelectedTasksTheStoreHoldsAsOneNamedStep) {
    const BarCase& t = GetParam();
    BulkAlone rig;
    rig.store->createLabel(QStringLiteral("home"));
    rig.store->bulkEdit({rig.a, rig.b, rig.c}, Store::BulkEdit{Store::BulkEdit::AddLabel{QStringLiteral("home")}});
    const QUuid gone = rig.addTask(QStringLiteral("gone"));
    rig.selection->setSelectedTasks({rig.a, rig.b, gone});
    rig.store->deleteTasks(gone);

    t.act(*rig.bar);
    EXPECT_EQ(rig.undoManager().undoActionName(), QString::fromUtf8(t.step));
    EXPECT_EQ(rig.undoManager().undoCount(), *t.step ? 1 : 0);
    if (*t.step)
        EXPECT_TRUE(rig.toast().contains(QStringLiteral("2 tasks"))) << "only the tasks the store holds: " << rig.toast().toStdString();
    for (const QUuid& id : {rig.a, rig.b})
        EXPECT_EQ(t.changed(*rig.store->task(id)), bool(*t.step)) << idText(id).toStdString();
    EXPECT_FALSE(t.changed(*rig.store->task(rig.c))) << "not selected";
}

bool hasDue(const TaskItem& task) {
    return bool(task.due());
}
bool isP2(const TaskItem& task) {
    return task.priority() == Priority::p2;
}
bool withoutHome(const TaskItem& task) {
    return !task.labels().contains(QStringLiteral("home"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BarEditTest,
    ::testing::Values(
        BarCase{"scheduleTomorrow", [](BulkBar& bar) { EXPECT_TRUE(bar.bulkSchedule(QStringLiteral("tomorrow"))); }, "Schedule tasks", hasDue},
        BarCase{"scheduleWordsWithoutADate",
                [](BulkBar& bar) { EXPECT_FALSE(bar.bulkSchedule(QStringLiteral("purple elephants"))); }, "",
                hasDue},
        BarCase{"priorityTwo", [](BulkBar& bar) { bar.bulkSetPriority(2); }, "Set priority", isP2},
        BarCase{"priorityOutOfRangeBelow", [](BulkBar& bar) { bar.bulkSetPriority(0); }, "", isP2},
        BarCase{"priorityOutOfRangeAbove", [](BulkBar& bar) { bar.bulkSetPriority(5); }, "", isP2},
        BarCase{"addLabel", [](BulkBar& bar) { bar.bulkAddLabel(QStringLiteral("errand")); }, "Add label",
                [](const TaskItem& task) { return task.labels().contains(QStringLiteral("errand")); }},
        BarCase{"removeLabel", [](BulkBar& bar) { bar.bulkRemoveLabel(QStringLiteral("home")); }, "Remove label", withoutHome},
        BarCase{"clearLabels", [](BulkBar& bar) { bar.bulkClearLabels(); }, "Clear labels", withoutHome}),
    [](const auto& info) { return std::string(info.param.name); });

class BulkBarAloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        gone = rig.addTask(QStringLiteral("gone"));
        rig.selection->setSelectedTasks({rig.a, rig.b, gone});
        rig.store->deleteTasks(gone);
    }
    BulkAlone rig;
    QUuid gone;
};

TEST_F(BulkBarAloneTest, CountsOnlyTasksTheStoreHolds) {
    EXPECT_EQ(rig.bar->bulkSelectionCount(), 2);
    EXPECT_EQ(rig.bar->bulkCountText(), QStringLiteral("2 selected"));
}

TEST_F(BulkBarAloneTest, CompleteHoldsTheExistingSelectionAndEmptiesIt) {
    EXPECT_EQ(rig.bar->bulkComplete(), 2);
    EXPECT_TRUE(rig.completion->isPendingCompletion(rig.a));
    EXPECT_TRUE(rig.completion->isPendingCompletion(rig.b));
    EXPECT_FALSE(rig.completion->isPendingCompletion(rig.c));
    EXPECT_TRUE(rig.selection->selectedTasks().isEmpty());
    EXPECT_EQ(rig.undoManager().undoActionName(), QStringLiteral("Complete tasks"));
}

TEST_F(BulkBarAloneTest, DeleteFilesTheRequestForTheExistingSelectionOnly) {
    rig.bar->bulkDelete();
    EXPECT_EQ(rig.deletion->bulkDeleteRequest(), (QSet<QUuid>{rig.a, rig.b}));
    EXPECT_TRUE(rig.exists(rig.a));
    EXPECT_TRUE(rig.exists(rig.b));
    EXPECT_FALSE(rig.undoManager().canUndo());
}

TEST_F(BulkBarAloneTest, MovesPassTheExistingSelectionAndRefuseUnknownTargets) {
    const Project work = rig.store->addProject(QStringLiteral("Work"), ProjectColor::blue);
    const std::optional<ProjectSection> later = rig.store->addSection(work.id, QStringLiteral("Later"));
    ASSERT_TRUE(later);

    QList<QList<QUuid>> moved;
    QObject::connect(rig.bar.get(), &BulkBar::tasksMoved, [&](const QList<QUuid>& ids) { moved << ids; });
    const quint64 revision = rig.store->revision();
    rig.bar->bulkMoveToProject(idText(QUuid::createUuid()));
    rig.bar->bulkMoveToProject(QStringLiteral("not an id"));
    rig.bar->bulkMoveToSection(QStringLiteral("not an id"), idText(work.id));
    EXPECT_EQ(rig.store->revision(), revision) << "an unknown project or an unreadable id moves nothing";
    EXPECT_TRUE(moved.isEmpty());

    rig.bar->bulkMoveToProject(idText(work.id));
    for (const QUuid& id : {rig.a, rig.b}) {
        EXPECT_EQ(rig.store->task(id)->projectID(), work.id);
        EXPECT_FALSE(rig.store->task(id)->sectionID());
    }
    EXPECT_EQ(rig.store->task(rig.c)->projectID(), rig.store->inbox().id) << "not selected";
    rig.bar->bulkMoveToSection(idText(later->id), idText(work.id));
    for (const QUuid& id : {rig.a, rig.b})
        EXPECT_EQ(rig.store->task(id)->sectionID(), later->id);
    ASSERT_EQ(moved.size(), 2) << "each move says what it moved";
    EXPECT_THAT(moved.at(0), UnorderedElementsAre(rig.a, rig.b));
    EXPECT_THAT(moved.at(1), UnorderedElementsAre(rig.a, rig.b));
}

TEST_F(BulkBarAloneTest, OffersActiveProjectsWithNoSectionFirstAndTheLabels) {
    const Project work = rig.store->addProject(QStringLiteral("Work"), ProjectColor::blue);
    const std::optional<ProjectSection> later = rig.store->addSection(work.id, QStringLiteral("Later"));
    ASSERT_TRUE(later);
    rig.store->createLabel(QStringLiteral("errand"));

    QVariantMap workEntry;
    for (const QVariant& entry : rig.bar->bulkProjects()) {
        if (entry.toMap().value(QStringLiteral("id")).toString() == idText(work.id))
            workEntry = entry.toMap();
    }
    EXPECT_EQ(workEntry.value(QStringLiteral("name")).toString(), QStringLiteral("Work"));
    const QVariantList sections = workEntry.value(QStringLiteral("sections")).toList();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("No section"));
    EXPECT_EQ(sections.at(0).toMap().value(QStringLiteral("id")).toString(), idText(work.id));
    EXPECT_EQ(sections.at(1).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Later"));
    EXPECT_EQ(sections.at(1).toMap().value(QStringLiteral("id")).toString(), idText(later->id));
    EXPECT_TRUE(rig.bar->storeLabels().contains(QStringLiteral("errand")));
}

}  // namespace
}  // namespace qiro
