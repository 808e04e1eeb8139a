// The task creation tool: checks before the task is made, the fields after,
// the intent's fallbacks, and a creation that fails late leaving the store
// exactly as it was.

#include "TalkToolsRig.h"

#include "QiroCore/Store/Store.h"
#include "Qiro/ViewRequests/ViewRequests.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

class CreationTool : public TalkToolsTest {
protected:
    TalkOperation create(const QString& title) { return op(Action::taskCreate, title); }
    TaskItem created() {
        EXPECT_EQ(touched.size(), 1);
        return touched.isEmpty() ? TaskItem() : rig.task(touched.last());
    }
};

TEST_F(CreationTool, RefusalsBeforeTheTaskIsMadeChangeNothing) {
    const QUuid old = rig.addProject(QStringLiteral("Old"));
    store().setProjectArchived(old, true);
    const QUuid work = rig.addProject(QStringLiteral("Work"));
    const auto shelf = store().addSection(work, QStringLiteral("Shelf"));
    store().setSectionArchived(shelf->id, true);
    const Snapshot before = store().snapshot();

    TalkOperation archived = create(QStringLiteral("Task"));
    archived.project = QStringLiteral("Old");
    EXPECT_EQ(runEntity(archived), QStringLiteral("No project named Old; which project do you mean?"));
    EXPECT_EQ(runEntity(create(QStringLiteral("   "))), QStringLiteral("What should the task be called?"));
    EXPECT_EQ(runEntity(create(QStringLiteral("tomorrow p1"))), QStringLiteral("What should the task be called?"));
    TalkOperation section = create(QStringLiteral("Task"));
    section.project = QStringLiteral("Work");
    section.section = QStringLiteral("Shelf");
    EXPECT_EQ(runEntity(section), QStringLiteral("Choose an active section."));
    TalkOperation due = create(QStringLiteral("Task"));
    due.due = QStringLiteral("banana");
    EXPECT_EQ(runEntity(due), QStringLiteral("Which due date should I use?"));
    TalkOperation priority = create(QStringLiteral("Task"));
    priority.number = 5;
    EXPECT_EQ(runEntity(priority), QStringLiteral("Which priority: P1–P4?"));

    EXPECT_EQ(store().snapshot().tasks, before.tasks);
    EXPECT_TRUE(touched.isEmpty());
}

TEST_F(CreationTool, FieldsComeFromTheOperationThenTheIntent) {
    rig.addProject(QStringLiteral("Errands"));
    TalkOperation operation = create(QStringLiteral("Buy milk #Errands"));
    operation.destination = QStringLiteral("Semi-skimmed");
    operation.values = {QStringLiteral("shop"), QStringLiteral("SHOP"), QString()};
    operation.recurrence = QStringLiteral("every friday");
    operation.due = QStringLiteral("tomorrow");
    operation.number = 2;
    EXPECT_EQ(runEntity(operation), QString());
    const TaskItem task = created();
    EXPECT_EQ(task.content(), QStringLiteral("Buy milk"));
    EXPECT_EQ(store().project(task.projectID())->name, QStringLiteral("Errands"));
    EXPECT_EQ(task.description(), QStringLiteral("Semi-skimmed"));
    EXPECT_EQ(task.labels(), QStringList{QStringLiteral("shop")});
    EXPECT_EQ(task.priority(), Priority::p2);
    ASSERT_TRUE(task.due());
    EXPECT_TRUE(task.due()->isRecurring);
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(CreationTool, IntentLabelThatIsADateGivesTheDueAndDurationPlacesIt) {
    TalkIntent intent;
    intent.label = QStringLiteral("tomorrow");
    intent.date = QStringLiteral("banana");
    intent.index = 45;
    TalkOperation operation = create(QStringLiteral("Write summary"));
    EXPECT_EQ(runEntity(operation, intent), QString());
    const TaskItem task = created();
    ASSERT_TRUE(task.due());
    const Instant tomorrow = store().calendar().addingDays(store().calendar().startOfDay(store().now()), 1);
    EXPECT_EQ(store().calendar().startOfDay(task.due()->date), tomorrow);
    QList<DayBlock> blocks;
    for (const DayBlock& block : store().snapshot().dayBlocks)
        if (block.taskID() == task.id())
            blocks << block;
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks.first().span, (DaySpan{540, 585}));
    EXPECT_EQ(rig.model->requests()->landedTask(), task.id());
}

TEST_F(CreationTool, LateFailureLeavesTheStoreEqualToBefore) {
    const Snapshot before = store().snapshot();
    TalkOperation badStart = create(QStringLiteral("Renew passport"));
    badStart.due = QStringLiteral("tomorrow 3pm");
    badStart.start = QStringLiteral("banana");
    EXPECT_EQ(runEntity(badStart), QStringLiteral("Which start date should I use?"));
    EXPECT_EQ(store().snapshot().tasks, before.tasks);
    EXPECT_EQ(store().snapshot().reminders, before.reminders);

    TalkOperation noTime = create(QStringLiteral("Renew passport"));
    noTime.due = QStringLiteral("tomorrow");
    noTime.reminderOffset = 30;
    EXPECT_EQ(runEntity(noTime),
              QStringLiteral("What due time should I use for “Renew passport”? A reminder before it needs a due time."));
    EXPECT_EQ(store().snapshot().tasks, before.tasks);
    EXPECT_TRUE(touched.isEmpty());

    TalkOperation ok = create(QStringLiteral("Renew passport"));
    ok.due = QStringLiteral("tomorrow 3pm");
    ok.reminder = QStringLiteral("tomorrow 1pm");
    EXPECT_EQ(runEntity(ok), QString());
    EXPECT_EQ(store().snapshot().reminders.size(), before.reminders.size() + 1);
}

}  // namespace
}  // namespace qiro::test
