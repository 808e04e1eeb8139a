// The task tools on a task's own fields and structure: the entry check, the
// refusal sentences, the step lists (recurrence, section, labels, subtasks,
// duplicate, reorder) and the mended faults (a moved task keeps its subtasks,
// the model's comment is Kiv's, a subtree with a working hand-off is not deleted).

#include "TalkToolsRig.h"

#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

TEST_F(TalkToolsTest, EntryCheckComesFirstAndOnlyTaskActionsAreTaken) {
    const QUuid task = rig.addTask(QStringLiteral("Report"));
    const QUuid gone = rig.addTask(QStringLiteral("Gone"));
    store().deleteTasks(gone);

    EXPECT_EQ(runTask(op(Action::taskCreate), gone), QStringLiteral("That task no longer exists."));
    EXPECT_EQ(runTask(op(Action::taskRename, QStringLiteral("x")), gone),
              QStringLiteral("That task no longer exists."));
    for (Action action : {Action::taskCreate, Action::projectCreate, Action::viewOpen, Action::undo,
                          Action::confirm, Action::place_many, Action::daySchedule})
        EXPECT_EQ(runTask(op(action), task), QStringLiteral("Please choose a task action."))
            << rawValue(action);
    int taken = 0;
    for (int raw = 0; raw < AppCommandRegistry::kActionCount; ++raw)
        taken += TalkTaskTools::isTaskAction(static_cast<Action>(raw)) ? 1 : 0;
    EXPECT_EQ(taken, 47);
}

TEST_F(TalkToolsTest, FieldActionsSetTheirFieldOrRefuseWithTheirSentence) {
    const QUuid task = rig.addTask(QStringLiteral("Report"));
    struct Case {
        Action action;
        QString value;
        std::int64_t number;
        QString refusal;
    };
    const QList<Case> refused{
        {Action::taskPriority, {}, 0, QStringLiteral("Which priority: P1, P2, P3 or P4?")},
        {Action::taskPriority, {}, 5, QStringLiteral("Which priority: P1, P2, P3 or P4?")},
        {Action::taskRename, QStringLiteral("  "), 0, QStringLiteral("What should the title be?")},
        {Action::taskDue, QStringLiteral("banana"), 0, QStringLiteral("Which due date and time should I use?")},
        {Action::taskStartDate, QStringLiteral("banana"), 0, QStringLiteral("Which start date should I use?")},
        {Action::taskComment, {}, 0, QStringLiteral("What comment should I add?")},
        {Action::taskLabelsAdd, {}, 0, QStringLiteral("Which label should I use?")},
        {Action::taskLabelsRemove, {}, 0, QStringLiteral("Which label should I use?")},
        {Action::taskSubtask, QStringLiteral("  "), 0, QStringLiteral("What should the subtask be called?")},
        {Action::taskIndent, {}, 0, QStringLiteral("That task has no preceding sibling to indent under.")},
        {Action::taskOutdent, {}, 0, QStringLiteral("That task is already at the top level.")},
        {Action::taskCollapse, QStringLiteral("maybe"), 0, QStringLiteral("Should that be on or off?")},
    };
    const TaskItem before = rig.task(task);
    for (const Case& c : refused) {
        TalkOperation operation = op(c.action, c.value);
        operation.number = c.number;
        EXPECT_EQ(runTask(operation, task), c.refusal) << rawValue(c.action);
    }
    EXPECT_EQ(rig.task(task), before);

    TalkOperation priority = op(Action::taskPriority);
    priority.number = 1;
    EXPECT_EQ(runTask(priority, task), QString());
    EXPECT_EQ(rig.task(task).priority(), Priority::p1);
    priority.number = 4;
    runTask(priority, task);
    EXPECT_EQ(rig.task(task).priority(), Priority::p4);

    EXPECT_EQ(runTask(op(Action::taskRename, QStringLiteral(" Quarterly report ")), task), QString());
    EXPECT_EQ(rig.task(task).content(), QStringLiteral(" Quarterly report "));

    // The model's ISO day and a priority tucked into the words.
    EXPECT_EQ(runTask(op(Action::taskDue, QStringLiteral("2026-06-02 p2")), task), QString());
    ASSERT_TRUE(rig.task(task).due());
    EXPECT_EQ(store().calendar().date(rig.task(task).due()->date), (CivilDate{2026, 6, 2}));

    EXPECT_EQ(runTask(op(Action::taskCollapse, QStringLiteral("on")), task), QString());
    EXPECT_TRUE(rig.task(task).isCollapsed());
    EXPECT_EQ(runTask(op(Action::taskDescription, QStringLiteral("Numbers for Q2")), task), QString());
    EXPECT_EQ(rig.task(task).description(), QStringLiteral("Numbers for Q2"));
    EXPECT_EQ(runTask(op(Action::taskDescription), task), QString());
    EXPECT_EQ(rig.task(task).description(), QString());
}

TEST_F(TalkToolsTest, RecurrenceEndsKeepingTheDateOrSetsTheStartFirst) {
    const QUuid task = rig.addTask(QStringLiteral("Standup"));
    ASSERT_TRUE(store().applyRecurrence(task, QStringLiteral("every monday at 9am")));
    const Due repeating = *rig.task(task).due();
    ASSERT_TRUE(repeating.isRecurring);

    EXPECT_EQ(runTask(op(Action::taskRecurrence), task), QString());
    const Due once = *rig.task(task).due();
    EXPECT_FALSE(once.isRecurring);
    EXPECT_TRUE(once.hasTime);
    EXPECT_EQ(once.date, repeating.date);
    EXPECT_EQ(once.string, store().calendar().date(repeating.date).isoString());

    const QUuid other = rig.addTask(QStringLiteral("Water plants"));
    TalkOperation bad = op(Action::taskRecurrence, QStringLiteral("banana"));
    bad.start = QStringLiteral("tomorrow");
    EXPECT_EQ(runTask(bad, other), QStringLiteral("What repeating schedule should I use?"));
    EXPECT_TRUE(rig.task(other).startDate().has_value());
    EXPECT_FALSE(rig.task(other).due() && rig.task(other).due()->isRecurring);
}

TEST_F(TalkToolsTest, LabelsTakeValuesElseValueAndClearWithoutNames) {
    const QUuid task = rig.addTask(QStringLiteral("Call"));
    TalkOperation add = op(Action::taskLabelsAdd, QStringLiteral("ignored"));
    add.values = {QString(), QStringLiteral("phone")};
    EXPECT_EQ(runTask(add, task), QString());
    EXPECT_EQ(rig.task(task).labels(), QStringList{QStringLiteral("phone")});

    EXPECT_EQ(runTask(op(Action::taskLabelsAdd, QStringLiteral("home")), task), QString());
    EXPECT_EQ(rig.task(task).labels().size(), 2);
    EXPECT_EQ(runTask(op(Action::taskLabelsRemove, QStringLiteral("phone")), task), QString());
    EXPECT_EQ(rig.task(task).labels(), QStringList{QStringLiteral("home")});
    EXPECT_EQ(runTask(op(Action::taskLabelsClear), task), QString());
    EXPECT_TRUE(rig.task(task).labels().isEmpty());
}

TEST_F(TalkToolsTest, SubtasksAreOneLevelDeep) {
    const QUuid parent = rig.addTask(QStringLiteral("Trip"));
    const QUuid child = rig.addTask(QStringLiteral("Tickets"), parent);
    TalkOperation two = op(Action::taskSubtask, QStringLiteral("Pack"));
    two.values = {QStringLiteral("   "), QStringLiteral("Hotel")};
    EXPECT_EQ(runTask(two, child), QStringLiteral("Subtasks cannot contain more subtasks."));
    EXPECT_EQ(runTask(two, parent), QString());
    QStringList titles;
    for (const TaskItem& t : store().children(parent))
        titles << t.content();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Tickets"), QStringLiteral("Pack"), QStringLiteral("Hotel")}));
}

TEST_F(TalkToolsTest, SectionIsLeftOrMovedToAnActiveOne) {
    const QUuid project = rig.addProject(QStringLiteral("Work"));
    const auto active = store().addSection(project, QStringLiteral("Doing"));
    const auto old = store().addSection(project, QStringLiteral("Old"));
    store().setSectionArchived(old->id, true);
    const QUuid task = rig.addTask(QStringLiteral("Plan"), std::nullopt, project);

    TalkOperation move = op(Action::taskSection);
    move.destination = QStringLiteral("doing");
    EXPECT_EQ(runTask(move, task), QString());
    EXPECT_EQ(rig.task(task).sectionID(), active->id);
    move.destination = QStringLiteral("Old");
    EXPECT_EQ(runTask(move, task), QStringLiteral("Choose an active section for a top-level task in this project."));
    EXPECT_EQ(rig.task(task).sectionID(), active->id);
    EXPECT_EQ(runTask(op(Action::taskSection), task), QString());
    EXPECT_FALSE(rig.task(task).sectionID().has_value());
    EXPECT_EQ(rig.task(task).projectID(), project);
}

TEST_F(TalkToolsTest, ReorderCountsPositionsBeforeTheTaskIsTakenOut) {
    const QUuid project = rig.addProject(QStringLiteral("Work"));
    QList<QUuid> ids;
    for (const char* title : {"A", "B", "C", "D", "E"})
        ids << rig.addTask(QString::fromLatin1(title), std::nullopt, project);
    const auto order = [&] {
        QString out;
        for (const TaskItem& t : store().projectTasks(project))
            out += t.content();
        return out;
    };
    TalkOperation reorder = op(Action::taskReorder);
    reorder.number = 4;
    EXPECT_EQ(runTask(reorder, ids[1]), QString());
    EXPECT_EQ(order(), QStringLiteral("ACDBE"));
    reorder.number = 1;
    runTask(reorder, ids[4]);
    EXPECT_EQ(order(), QStringLiteral("EACDB"));

    store().complete(ids[0]);
    EXPECT_EQ(runTask(reorder, ids[0]), QStringLiteral("Reopen this task before changing its list position."));
}

TEST_F(TalkToolsTest, DuplicateCopiesTheTaskBesideItWithItsSubtasksUnderTheCopy) {
    const QUuid parent = rig.addTask(QStringLiteral("Launch"));
    rig.addTask(QStringLiteral("Email"), parent);
    rig.addTask(QStringLiteral("Post"), parent);
    const qsizetype before = store().snapshot().tasks.size();

    EXPECT_EQ(runTask(op(Action::taskDuplicate), parent), QString());
    EXPECT_EQ(store().snapshot().tasks.size(), before + 3);
    std::optional<TaskItem> copy;
    for (const TaskItem& t : store().snapshot().tasks)
        if (t.content() == QStringLiteral("Launch") && t.id() != parent)
            copy = t;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->childOrder(), rig.task(parent).childOrder() + 0.5);
    EXPECT_FALSE(copy->parentID().has_value());
    EXPECT_EQ(store().children(copy->id()).size(), 2);
    EXPECT_EQ(store().children(parent).size(), 2);

    // A subtask's copy is a second subtask of the same parent.
    const QUuid email = store().children(parent).first().id();
    runTask(op(Action::taskDuplicate), email);
    EXPECT_EQ(store().children(parent).size(), 3);
}

TEST_F(TalkToolsTest, DeletingRefusesWhileAnySubtaskHasAnOpenHandoff) {
    const QUuid parent = rig.addTask(QStringLiteral("Move house"));
    const QUuid child = rig.addTask(QStringLiteral("Book van"), parent);
    const QUuid grandchild = rig.addTask(QStringLiteral("Compare prices"), child);
    route.give(grandchild);

    EXPECT_EQ(runTask(op(Action::taskDelete), parent), QStringLiteral("Stop the agent before deleting this task."));
    EXPECT_TRUE(rig.exists(grandchild));
    route.takeBack(grandchild, false);
    EXPECT_EQ(runTask(op(Action::taskDelete), parent), QString());
    EXPECT_FALSE(rig.exists(parent));
    EXPECT_FALSE(rig.exists(grandchild));
}

TEST_F(TalkToolsTest, MovedTaskTakesItsSubtasksAndLeavesItsSection) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid work = rig.addProject(QStringLiteral("Work"));
    const auto section = store().addSection(home, QStringLiteral("Kitchen"));
    const QUuid task = rig.addTask(QStringLiteral("Fix tap"), std::nullopt, home);
    store().update(task, [&](TaskItem& t) { t.setSectionID(section->id); });
    const QUuid child = rig.addTask(QStringLiteral("Buy washer"), task);

    TalkOperation move = op(Action::taskProject);
    move.destination = QStringLiteral("work");
    EXPECT_EQ(runTask(move, task), QString());
    EXPECT_EQ(rig.task(task).projectID(), work);
    EXPECT_EQ(rig.task(child).projectID(), work);
    EXPECT_FALSE(rig.task(task).sectionID().has_value());

    move.destination = QStringLiteral("Nowhere");
    EXPECT_NE(runTask(move, task), QString());
}

TEST_F(TalkToolsTest, ModelCommentIsKivsAndCompletionClosesHandoffsFirst) {
    const QUuid task = rig.addTask(QStringLiteral("Draft memo"));
    EXPECT_EQ(runTask(op(Action::taskComment, QStringLiteral("I checked the numbers.")), task), QString());
    const QList<Comment> comments = store().comments(task);
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(comments.first().author, Comment::Author::agent);

    route.give(task);
    EXPECT_EQ(runTask(op(Action::taskCompleteForever), task), QString());
    EXPECT_EQ(route.calls, QStringList{QStringLiteral("restoreAll:1")});
    EXPECT_TRUE(rig.task(task).isCompleted());
    EXPECT_EQ(runTask(op(Action::taskUncomplete), task), QString());
    EXPECT_FALSE(rig.task(task).isCompleted());
}

TEST_F(TalkToolsTest, ToolChangesUndoAsOneStepOfTheModel) {
    const QUuid task = rig.addTask(QStringLiteral("Report"));
    const Snapshot before = store().snapshot();
    rig.model->undoToasts()->undoableEdit(QStringLiteral("Talk"), std::nullopt, [&] {
        runTask(op(Action::taskRename, QStringLiteral("Annual report")), task);
        runTask(op(Action::taskLabelsAdd, QStringLiteral("work")), task);
        runTask(op(Action::taskDuplicate), task);
    });
    EXPECT_EQ(rig.undoName(), QStringLiteral("Talk"));
    rig.model->undoToasts()->undo();
    EXPECT_EQ(store().snapshot().tasks, before.tasks);
}

}  // namespace
}  // namespace qiro::test
