// Confirmation rows, change rows, and the refusals and hand-off guards of
// destructive entity changes.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using namespace TalkPreviews;

class Previews : public TalkStore {
protected:
    QUuid home, garden, bills, parent, child, grandchild, doneInBills, gardenTask;
    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        garden = addProject(QStringLiteral("Garden"), home);
        bills = addSection(home, QStringLiteral("Bills"));
        parent = addTask(QStringLiteral("Pay rent"), home);
        task(parent).setSectionID(bills);
        child = addTask(QStringLiteral("Find the form"), home, parent);
        grandchild = addTask(QStringLiteral("Print it"), home, child);
        doneInBills = addTask(QStringLiteral("Old bill"), home);
        task(doneInBills).setSectionID(bills);
        task(doneInBills).setCompletedAt(at(2025, 3, 1));
        gardenTask = addTask(QStringLiteral("Water plants"), garden);
        doc.labels = {QStringLiteral("Errands"), QStringLiteral("home")};
        open();
    }
    TalkToolContext contextWithDraft(const QUuid& taskID, const TalkHandoff& draft) const {
        TalkToolContext ctx = context();
        ctx.handoffDrafts.insert(taskID, draft);
        return ctx;
    }
    static TalkOperation op(A action, const QString& target = {}) {
        return TalkOperation(action, TalkOperation::Scope::named, target, QString());
    }
};

TEST_F(Previews, ActionClasses) {
    EXPECT_EQ(destructiveActions(),
              (QList<A>{A::taskDelete, A::agentCopyDraft, A::projectArchive, A::projectDelete, A::sectionArchive,
                        A::sectionDelete, A::sectionDeleteWithTasks, A::filterDelete, A::exportProject, A::labelDelete,
                        A::taskCopyLink}));
    EXPECT_EQ(proposalActions(), (QList<A>{A::taskDescription, A::projectBrief, A::settingsAbout}));
}

TEST_F(Previews, CopyAndSubtaskRows) {
    TalkOperation subtasks = op(A::taskSubtask);
    subtasks.values = {QStringLiteral(" Call landlord"), QStringLiteral("Sign")};
    const QList<TalkEntityRow> rows = subtaskPreviewRows(parent, subtasks, *store);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].kind, QStringLiteral("New subtask"));
    EXPECT_EQ(rows[0].title, QStringLiteral(" Call landlord"));
    EXPECT_EQ(rows[0].detail, QStringLiteral("Pay rent"));
    EXPECT_NE(rows[0].id, rows[1].id);
    EXPECT_EQ(subtaskPreviewRows(QUuid::createUuid(), subtasks, *store).front().detail, QString());
    EXPECT_TRUE(subtaskPreviewRows(parent, op(A::taskSubtask), *store).isEmpty());

    const QList<TalkEntityRow> copies = copyPreviewRows(parent, *store);
    ASSERT_EQ(copies.size(), 2);  // the task and its direct subtask
    EXPECT_EQ(copies[1].title, QStringLiteral("Find the form"));
    EXPECT_EQ(copies[1].detail, QStringLiteral("Duplicate"));

    const QList<TalkEntityRow> projectCopies = projectCopyPreviewRows(*store->project(home), store->snapshot().tasks);
    EXPECT_EQ(projectCopies.size(), 3);  // the completed bill has no row
    EXPECT_EQ(projectCopies.front().detail, QStringLiteral("Copy of Home"));
}

TEST_F(Previews, EntityRowsAndTheirRefusals) {
    const TalkToolContext ctx = context();
    EXPECT_TRUE(entityPreviewRows(op(A::taskDelete), ctx).isEmpty());
    const QList<TalkEntityRow> label = entityPreviewRows(op(A::labelDelete, QStringLiteral("@errANDS")), ctx);
    ASSERT_EQ(label.size(), 1);
    EXPECT_EQ(label.front().title, QStringLiteral("Errands"));
    EXPECT_EQ(failureOf([&] { entityPreviewRows(op(A::labelDelete, QStringLiteral("@errands ")), ctx); }),
              QStringLiteral("Which existing label do you mean?"));
    EXPECT_EQ(failureOf([&] { entityPreviewRows(op(A::projectDelete, QStringLiteral("inbox")), ctx); }),
              QStringLiteral("The Inbox cannot be deleted or archived."));
    const QList<TalkEntityRow> exportInbox = entityPreviewRows(op(A::exportProject, QStringLiteral("Inbox")), ctx);
    EXPECT_EQ(exportInbox.front().detail, QStringLiteral("Export"));
    const QList<TalkEntityRow> archive = entityPreviewRows(op(A::projectArchive, QStringLiteral("home")), ctx);
    EXPECT_EQ(archive.front().detail, QStringLiteral("Project Archive"));
    EXPECT_EQ(archive.front().id, home);
    const QList<TalkEntityRow> section = entityPreviewRows(op(A::sectionDelete, QStringLiteral("Bills")), ctx);
    EXPECT_EQ(section.front().detail, QStringLiteral("Home"));

    TalkToolContext filters = context();
    SavedFilter a;
    a.id = QUuid::createUuid();
    a.name = QStringLiteral("Soon");
    SavedFilter b = a;
    b.id = QUuid::createUuid();
    b.name = QStringLiteral("SOON");
    filters.savedFilters = {a, b};
    EXPECT_EQ(failureOf([&] { entityPreviewRows(op(A::filterDelete, QStringLiteral("soon")), filters); }),
              QStringLiteral("Which saved filter do you mean?"));
    EXPECT_EQ(failureOf([&] { entityPreviewRows(op(A::filterDelete, QStringLiteral("Kiv")), filters); }),
              QStringLiteral("Which saved filter do you mean?"));
    filters.savedFilters = {a};
    EXPECT_EQ(entityPreviewRows(op(A::filterDelete, QStringLiteral("soon")), filters).front().id, a.id);
}

TEST_F(Previews, OpenHandOffsGuardWholeTrees) {
    // Archiving a section is refused for its open tasks with open hand-offs only.
    EXPECT_EQ(failureOf([&] { entityPreviewRows(op(A::sectionArchive, QStringLiteral("Bills")), contextWithDraft(parent, working())); }),
              QStringLiteral("Stop the section's agents before archiving it."));
    EXPECT_NO_THROW(entityPreviewRows(op(A::sectionArchive, QStringLiteral("Bills")),
                                      contextWithDraft(parent, finished(AgentHandoff::Outcome::done()))));
    EXPECT_NO_THROW(entityPreviewRows(op(A::sectionArchive, QStringLiteral("Bills")), contextWithDraft(doneInBills, working())));
    EXPECT_NO_THROW(entityPreviewRows(op(A::sectionArchive, QStringLiteral("Bills")), contextWithDraft(parent, takenBack())));

    // Deleting a section with its tasks removes their subtasks at any depth: a hand-off there refuses it.
    EXPECT_EQ(failureOf([&] {
                  entityPreviewRows(op(A::sectionDeleteWithTasks, QStringLiteral("Bills")), contextWithDraft(grandchild, working()));
              }),
              QStringLiteral("Stop the section's agents before deleting it."));
    EXPECT_NO_THROW(entityPreviewRows(op(A::sectionDelete, QStringLiteral("Bills")), contextWithDraft(grandchild, working())));

    // Deleting a project removes its sub-projects' tasks too, completed ones included.
    AgentHandoff::Question question{QStringLiteral("Which?"), {QStringLiteral("A")}, 0};
    EXPECT_EQ(failureOf([&] {
                  entityPreviewRows(op(A::projectDelete, QStringLiteral("Home")),
                                    contextWithDraft(gardenTask, finished(AgentHandoff::Outcome::question(question))));
              }),
              QStringLiteral("Stop the project's agents before deleting it."));
    EXPECT_EQ(failureOf([&] { entityPreviewRows(op(A::projectDelete, QStringLiteral("Home")), contextWithDraft(doneInBills, working())); }),
              QStringLiteral("Stop the project's agents before deleting it."));
    EXPECT_NO_THROW(entityPreviewRows(op(A::projectArchive, QStringLiteral("Home")), contextWithDraft(gardenTask, working())));

    const TalkHandoffs drafts{{grandchild, working()}};
    EXPECT_TRUE(taskTreeHasOpenHandoff(parent, *store, drafts));
    EXPECT_FALSE(taskTreeHasOpenHandoff(gardenTask, *store, drafts));
    EXPECT_EQ(withSubtasks({parent}, *store), (QSet<QUuid>{parent, child, grandchild}));
}

TEST_F(Previews, ChangeRows) {
    struct Row {
        A action;
        const char* value;
        std::int64_t number;
        const char* title;
        const char* detail;
    };
    const Row rows[] = {
        {A::taskPlace, "tomorrow 9am", 0, "On the calendar", "tomorrow 9am \u00B7 0 minutes"},
        {A::taskReminderAdd, "", 0, "Reminder", "0 minutes before"},
        {A::taskReminderRemove, "", 0, "Reminder removed", "Cleared"},
        {A::taskDuration, "", 45, "Takes", "45 minutes"},
        {A::taskDuration, "", 1, "Takes", "1 minute"},
        {A::taskReminderAdd, "", 1, "Reminder", "1 minute before"},
        {A::taskDuration, "", 0, "Takes", "Cleared"},
        {A::settingsDefaultReminder, "", 15, "Usual reminder", "15 minutes before"},
        {A::settingsAppearance, "Dark", 0, "Appearance", "Dark"},
        {A::taskDescription, "New notes", 0, "Description", "New notes"},
    };
    for (const Row& r : rows) {
        TalkOperation o = op(r.action);
        o.value = QString::fromUtf8(r.value);
        o.number = r.number;
        const std::optional<TalkEntityRow> row = changePreviewRow(o);
        ASSERT_TRUE(row) << AppCommandRegistry::rawValue(r.action);
        EXPECT_EQ(row->kind, QStringLiteral("Change"));
        EXPECT_EQ(row->title, QString::fromUtf8(r.title));
        EXPECT_EQ(row->detail, QString::fromUtf8(r.detail));
    }
    EXPECT_FALSE(changePreviewRow(op(A::taskDue)));
}

TEST_F(Previews, SectionChecks) {
    TalkEntityRow row{bills, QStringLiteral("Section"), QStringLiteral("Bills"), QStringLiteral("Home")};
    EXPECT_EQ(sectionArchiveTaskIDs({row}, *store), QList<QUuid>{parent});
    EXPECT_TRUE(sectionArchiveTaskIDs({}, *store).isEmpty());
    const ProjectSection current = store->snapshot().sections.front();
    EXPECT_TRUE(sectionUnchanged(current, *store));
    ProjectSection renamed = current;
    renamed.name = QStringLiteral("Old bills");
    EXPECT_FALSE(sectionUnchanged(renamed, *store));
    renamed.id = QUuid::createUuid();
    EXPECT_FALSE(sectionUnchanged(renamed, *store));
}

TEST_F(Previews, SmallPredicates) {
    const TaskItem t = *store->task(parent);
    TaskItem labelled = t;
    labelled.setLabels({QStringLiteral("Errands")});
    EXPECT_TRUE(taskHasLabel(labelled, QStringLiteral("errands")));
    EXPECT_TRUE(taskInSection(t, bills));
    EXPECT_FALSE(taskInSection(t, std::nullopt));
    QSet<QUuid> seen;
    EXPECT_TRUE(firstOccurrence(parent, seen));
    EXPECT_FALSE(firstOccurrence(parent, seen));
    EXPECT_FALSE(existingFirstOccurrence(QUuid::createUuid(), seen, *store));
    TalkApplied applied{op(A::taskComplete), {parent, child}, {}, Snapshot()};
    EXPECT_EQ(restrictIDs(applied, {child}).tasks, QList<QUuid>{child});
    applied.operation.action = A::taskDuplicate;
    EXPECT_EQ(restrictIDs(applied, {child}).tasks.size(), 2);
    EXPECT_FALSE(nonEmptyIDs({}));
    EXPECT_EQ(operationLabel(op(A::projectArchive)), QStringLiteral("Archive"));
}

}  // namespace
}  // namespace qiro::talktest
