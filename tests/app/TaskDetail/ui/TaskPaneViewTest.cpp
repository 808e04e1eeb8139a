// The side pane in a window beside the Inbox, driven with clicks and keys:
// opening from the list, Esc, the description's coalesced writes, subtasks,
// drafts, template chips and links, the title, and the pane's precedence.

#include "app/TaskDetail/ui/PaneWindow.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskDetail/DescriptionSession.h"
#include "Qiro/TaskDetail/TaskTitleSession.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/WindowState/WindowState.h"

namespace qiro {
namespace {

using test::PaneWindowTest;
using test::findItem;

class TaskPaneViewTest : public PaneWindowTest {
protected:
    QQuickItem* detail() const { return find(QStringLiteral("taskDetail")); }
    QString detailTask() const { return detail() ? detail()->property("taskID").toString() : QString(); }
    QQuickItem* description() const { return find(QStringLiteral("descriptionField")); }
    void focus(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        item->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return item->hasActiveFocus(); }));
    }
};

TEST_F(TaskPaneViewTest, ARowClickOpensTheTaskAndEscClosesThePane) {
    const QUuid task = rig.addTask(QStringLiteral("Water the tomatoes"));
    rig.addTask(QStringLiteral("Call the plumber"));
    open();
    openFromList(QStringLiteral("Water the tomatoes"));
    ASSERT_TRUE(waitFor([&] { return detailTask() == id(task); })) << detailTask().toStdString();
    EXPECT_EQ(find(QStringLiteral("detailTitle"))->property("session").value<TaskTitleSession*>()->text(),
              QStringLiteral("Water the tomatoes"));
    QQuickItem* pane = find(QStringLiteral("pane"));
    EXPECT_EQ(pane->width(), 380) << "the pane's width at 1200";
    EXPECT_EQ(pane->x(), 820);
    shoot(QStringLiteral("pane-open"));

    focus(description());
    key(Qt::Key_Escape);
    EXPECT_EQ(rig.model->sidePane()->property("openTask").toString(), QString())
        << "Esc in the description closes the pane";
    EXPECT_NE(findAny(QStringLiteral("taskDetail")), nullptr) << "the pane keeps its last content while it leaves";
}

// Once the app has settled after start, the closed pane makes its task column
// (the message box and an empty detail) ahead, writing nothing; the first task
// opened then uses it.
TEST_F(TaskPaneViewTest, TheTaskColumnIsMadeAheadOnceTheAppSettles) {
    const QUuid task = rig.addTask(QStringLiteral("Water the tomatoes"));
    open();
    QQuickItem* column = findAny(QStringLiteral("paneTaskContent"));
    ASSERT_NE(column, nullptr);
    const auto made = [&] { return column->property("item").value<QQuickItem*>() != nullptr; };
    settle();
    QTest::qWait(400);
    EXPECT_FALSE(made()) << "nothing is made before the app is interactive";
    const quint64 revision = rig.store->revision();
    rig.model->windowState()->noteFirstFrame();
    rig.advance(0.11);
    ASSERT_TRUE(rig.model->windowState()->isInteractive());
    ASSERT_TRUE(waitFor(made));
    settle();
    EXPECT_EQ(rig.store->revision(), revision) << "made ahead without writing";
    EXPECT_EQ(rig.model->sidePane()->property("openTask").toString(), QString());
    QQuickItem* composer = findAny(QStringLiteral("taskComposer"));
    ASSERT_NE(composer, nullptr);
    QQuickItem* empty = findAny(QStringLiteral("taskDetail"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("taskID").toString(), QString());

    rig.model->sidePane()->openTaskInPane(task);
    ASSERT_TRUE(waitFor([&] { return detailShown(task); }));
    EXPECT_EQ(findAny(QStringLiteral("taskComposer")), composer) << "the message box made ahead is the one shown";
    EXPECT_EQ(find(QStringLiteral("detailTitle"))->property("session").value<TaskTitleSession*>()->text(),
              QStringLiteral("Water the tomatoes"));
    key(Qt::Key_Escape);
    EXPECT_EQ(rig.model->sidePane()->property("openTask").toString(), QString());
}

TEST_F(TaskPaneViewTest, TypingInTheDescriptionWritesOncePerBurst) {
    const QUuid task = rig.addTask(QStringLiteral("Plan the trip"));
    open();
    rig.model->sidePane()->openTaskInPane(task);
    ASSERT_TRUE(waitFor([&] { return description() != nullptr; }));
    focus(description());
    const quint64 revision = rig.store->revision();
    type(QStringLiteral("Book the train"));
    EXPECT_EQ(rig.store->revision(), revision);
    rig.advance(DescriptionSession::kIdleWriteSeconds + 0.01);
    EXPECT_EQ(rig.store->revision(), revision + 1);
    EXPECT_EQ(rig.task(task).description(), QStringLiteral("Book the train"));

    // Another writer changes the start while the owner types at the end.
    rig.store->update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Book the early train")); });
    type(QStringLiteral(" soon"));
    key(Qt::Key_Tab);
    EXPECT_EQ(rig.task(task).description(), QStringLiteral("Book the early train soon")) << "focus loss flushes";
    EXPECT_EQ(description()->property("text").toString(), QStringLiteral("Book the early train soon"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit description"));
}

TEST_F(TaskPaneViewTest, ReturnInTheAddFieldAddsADatedSubtaskAndKeepsTheFocus) {
    const QUuid task = rig.addTask(QStringLiteral("Fix the sink"));
    open();
    rig.model->taskActions()->startSubtaskEntry(task);
    QQuickItem* field = nullptr;
    ASSERT_TRUE(waitFor([&] { return (field = find(QStringLiteral("addSubtaskField"))) && field->hasActiveFocus(); }));
    EXPECT_EQ(rig.model->selection()->property("subtaskEditRequest").toString(), QString()) << "the request is used up";
    EXPECT_EQ(find(QStringLiteral("subtaskHeader"))->property("text").toString(), QStringLiteral("Subtasks"));
    type(QStringLiteral("Call back tomorrow p1"));
    key(Qt::Key_Return);
    const QList<TaskItem> children = rig.store->children(task);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0].content(), QStringLiteral("Call back"));
    EXPECT_EQ(children[0].priority(), Priority::p1);
    EXPECT_TRUE(children[0].due().has_value());
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add subtask"));
    EXPECT_TRUE(waitFor([&] {
        return find(QStringLiteral("subtaskHeader"))->property("text").toString() == QStringLiteral("Subtasks  0/1");
    }));
    shoot(QStringLiteral("pane-subtasks"));
    rig.model->undoToasts()->undo();
    settle();
    EXPECT_TRUE(rig.store->children(task).isEmpty());
}

TEST_F(TaskPaneViewTest, TheSubtaskLineSurvivesClosingAndReopening) {
    const QUuid task = rig.addTask(QStringLiteral("Fix the sink"));
    open();
    rig.model->taskActions()->startSubtaskEntry(task);
    QQuickItem* field = nullptr;
    ASSERT_TRUE(waitFor([&] { return (field = find(QStringLiteral("addSubtaskField"))) && field->hasActiveFocus(); }));
    type(QStringLiteral("Buy a washer"));
    key(Qt::Key_Escape);
    EXPECT_EQ(rig.model->sidePane()->property("openTask").toString(), QString());
    settle();
    rig.model->sidePane()->openTaskInPane(task);
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* f = find(QStringLiteral("addSubtaskField"));
        return f && f->property("text").toString() == QStringLiteral("Buy a washer");
    }));
}

TEST_F(TaskPaneViewTest, TemplateChipsCompleteTheSentenceAndLinksOpenTheBrief) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    rig.store->setBrief(QStringLiteral("Our home.\n\n## Templates\n\n### Weekly review\nCheck the week.\n"), project);
    const QUuid task = rig.addTask(QStringLiteral("Review the week"), [&](TaskItem& t) {
        t.setProjectID(project);
        Due due;
        due.date = rig.clock;
        due.isRecurring = true;
        due.string = QStringLiteral("every week");
        t.setDue(due);
    });
    open();
    rig.model->sidePane()->openTaskInPane(task);
    ASSERT_TRUE(waitFor([&] { return description() != nullptr; }));
    focus(description());
    type(QStringLiteral("Plan from template"));
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(waitFor([&] { return (chip = find(QStringLiteral("templateChip_Weekly review"))) != nullptr; }));
    shoot(QStringLiteral("pane-template-chips"));
    click(chip);
    EXPECT_EQ(description()->property("text").toString(), QStringLiteral("Plan from Weekly review template"));
    EXPECT_EQ(find(QStringLiteral("templateChips")), nullptr) << "a mention hides the chips";
    key(Qt::Key_Tab);
    QQuickItem* links = nullptr;
    ASSERT_TRUE(waitFor([&] { return (links = find(QStringLiteral("descriptionLinks"))) != nullptr; }));
    EXPECT_TRUE(links->property("text").toString().contains(QStringLiteral("kiv-template:Weekly%20review")));
    QMetaObject::invokeMethod(links, "linkActivated", Q_ARG(QString, QStringLiteral("kiv-template:Weekly%20review")));
    EXPECT_EQ(rig.model->briefs()->property("briefOpen").toString(), id(project));
    EXPECT_EQ(rig.model->briefs()->property("briefTemplate").toString(), QStringLiteral("Weekly review"));
    EXPECT_TRUE(rig.links->opened.isEmpty()) << "never the system's opener";
}

TEST_F(TaskPaneViewTest, TheTitleKeepsItsWordsAndEscRestoresIt) {
    const QUuid task = rig.addTask(QStringLiteral("Call about the 3pm meeting"));
    open();
    rig.model->sidePane()->openTaskInPane(task);
    QQuickItem* title = nullptr;
    ASSERT_TRUE(waitFor([&] { return (title = find(QStringLiteral("detailTitle"))) != nullptr; }));
    QQuickItem* edit = findItem(title, QStringLiteral("singleLineEdit"));
    ASSERT_NE(edit, nullptr);
    focus(edit);
    // The pane's title wraps: Ctrl+End is the end of the text, End of the line.
    key(Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" tomorrow"));
    key(Qt::Key_Return);
    EXPECT_EQ(rig.task(task).content(), QStringLiteral("Call about the 3pm meeting"));
    ASSERT_TRUE(rig.task(task).due().has_value());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Edit title"));
    EXPECT_FALSE(edit->hasActiveFocus()) << "Return ends editing";

    focus(edit);
    key(Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" now"));
    rig.advance(TaskTitleSession::kIdleWriteSeconds + 0.01);
    EXPECT_EQ(rig.task(task).content(), QStringLiteral("Call about the 3pm meeting now"));
    key(Qt::Key_Escape);
    EXPECT_EQ(rig.task(task).content(), QStringLiteral("Call about the 3pm meeting"));
    EXPECT_EQ(rig.model->sidePane()->property("openTask").toString(), QString()) << "Esc in the title closes the pane";
}

TEST_F(TaskPaneViewTest, TheSlashPaneWinsOverTheTaskUntilItIsCleared) {
    const QUuid task = rig.addTask(QStringLiteral("Water the tomatoes"));
    open();
    rig.model->sidePane()->openTaskInPane(task);
    ASSERT_TRUE(waitFor([&] { return detail() != nullptr; }));
    rig.model->sidePane()->setSlashPane(SlashPane::commands);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("slashTopLine")) != nullptr; }));
    EXPECT_EQ(detail(), nullptr);
    shoot(QStringLiteral("pane-slash"));
    rig.model->sidePane()->setSlashPane(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return detailTask() == id(task); }));
    const QUuid project = rig.addProject(QStringLiteral("Garden"));
    rig.model->briefs()->setBriefOpen(project);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("briefTopLine")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("paneTopLineTitle"))->property("text").toString(), QStringLiteral("Garden · Brief"));
    shoot(QStringLiteral("pane-brief"));
}

TEST_F(TaskPaneViewTest, AMissingTaskClosesThePane) {
    open();
    rig.model->sidePane()->setOpenTask(QUuid::createUuid());
    ASSERT_TRUE(waitFor([&] { return rig.model->sidePane()->property("openTask").toString().isEmpty(); }));
}

}  // namespace
}  // namespace qiro
