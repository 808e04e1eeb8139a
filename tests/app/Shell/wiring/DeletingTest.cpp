// Deleting tasks in the real window: a row's menu, the open task's More menu
// and the Delete key each reach a confirmation in the window; Delete removes
// the tasks with what hangs on them as one step, and the toast's Undo brings
// them back.

#include "ShellWiring.h"

#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::HasSubstr;

class Deleting : public test::ShellWiring {
protected:
    bool exists(const QUuid& id) const { return store->task(id).has_value(); }
    QString toastText() const { return model->undoToasts()->undoToast() ? model->undoToasts()->undoToast()->text : QString(); }
    int backups() const {
        const std::optional<QString> folder = store->backupsFolder();
        return folder ? int(QDir(*folder).entryList(QDir::Files).size()) : 0;
    }
};

TEST_F(Deleting, TheRowMenusDeleteAsksThenDeletesAndTheToastsUndoBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    const QUuid task = add(QStringLiteral("Renew the passport"));
    const QUuid photo = add(QStringLiteral("Get a photo taken"), task);
    const QUuid other = add(QStringLiteral("Water the plants"));

    // Cancel first: nothing goes.
    ASSERT_NO_FATAL_FAILURE(openRowMenu(task));
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem(QStringLiteral("menu_delete")));
    ASSERT_TRUE(sheetOpen(QStringLiteral("taskDeleteSheet")));
    EXPECT_EQ(sheet(QStringLiteral("taskDeleteSheet"))->property("title").toString(),
              QStringLiteral("Delete \u201CRenew the passport\u201D?"));
    EXPECT_THAT(sheet(QStringLiteral("taskDeleteSheet"))->property("message").toString().toStdString(),
                HasSubstr("This also deletes its 1 subtask."));
    shoot(*shell, QStringLiteral("delete-task-sheet"));
    click(QStringLiteral("deleteCancel"));
    ASSERT_TRUE(sheetClosed(QStringLiteral("taskDeleteSheet")));
    EXPECT_TRUE(exists(task));

    ASSERT_NO_FATAL_FAILURE(openRowMenu(task));
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem(QStringLiteral("menu_delete")));
    ASSERT_TRUE(sheetOpen(QStringLiteral("taskDeleteSheet")));
    click(QStringLiteral("deleteConfirm"));
    EXPECT_FALSE(exists(task));
    EXPECT_FALSE(exists(photo)) << "its subtask goes with it";
    EXPECT_TRUE(exists(other));
    EXPECT_EQ(toastText(), QStringLiteral("Deleted \u201CRenew the passport\u201D"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::findTaskRow(top(), idText(task)) == nullptr; }, 5000));

    click(QStringLiteral("undoToastButton"));
    EXPECT_TRUE(exists(task));
    EXPECT_TRUE(exists(photo));
    EXPECT_NE(row(task), nullptr) << "the row is back";
}

// The sheet opens with the keyboard on Cancel (Return's button there): its
// ring shows that at once, as it does once Tab moves it to Delete; Return
// then presses Delete.
TEST_F(Deleting, TheSheetShowsWhichButtonHasTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    const QUuid task = add(QStringLiteral("Renew the passport"));
    ASSERT_NO_FATAL_FAILURE(openRowMenu(task));
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem(QStringLiteral("menu_delete")));
    ASSERT_TRUE(sheetOpen(QStringLiteral("taskDeleteSheet")));
    QQuickItem* cancel = waitFor(QStringLiteral("deleteCancel"));
    QQuickItem* confirm = waitFor(QStringLiteral("deleteConfirm"));
    ASSERT_TRUE(cancel && confirm);
    const QColor accent = tokens(*shell->engine())->accent();
    const auto ring = [](QQuickItem* button) {
        QQuickItem* ground = button->property("background").value<QQuickItem*>();
        return ground ? ground->property("border").value<QObject*>()->property("color").value<QColor>() : QColor();
    };
    EXPECT_EVENTUALLY_TRUE(cancel->hasActiveFocus());
    EXPECT_EQ(ring(cancel), accent) << "a ring on the button that has the keyboard";
    EXPECT_NE(ring(confirm), accent);
    shoot(*shell, QStringLiteral("delete-sheet-focus"));

    key(Qt::Key_Tab);
    EXPECT_TRUE(confirm->hasActiveFocus());
    EXPECT_EQ(ring(confirm), accent);
    EXPECT_NE(ring(cancel), accent);
    key(Qt::Key_Return);
    EXPECT_TRUE(sheetClosed(QStringLiteral("taskDeleteSheet")));
    EXPECT_FALSE(exists(task));
}

TEST_F(Deleting, TheOpenTasksMoreMenuDeletesItAndClosesThePane) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    const QUuid task = add(QStringLiteral("Book the dentist"));
    click(row(task));
    EXPECT_EVENTUALLY_EQ(model->sidePane()->openTask(), std::optional<QUuid>(task));

    click(QStringLiteral("moreButton"));
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem(QStringLiteral("menu_delete")));
    ASSERT_TRUE(sheetOpen(QStringLiteral("taskDeleteSheet")));
    EXPECT_EQ(sheet(QStringLiteral("taskDeleteSheet"))->property("title").toString(),
              QStringLiteral("Delete \u201CBook the dentist\u201D?"));
    click(QStringLiteral("deleteConfirm"));
    EXPECT_FALSE(exists(task));
    EXPECT_EVENTUALLY_EQ(model->sidePane()->openTask(), std::optional<QUuid>());
    EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), QStringLiteral("Delete task"));
}

// The Delete key (and Backspace) asks about the selected tasks, else the
// current one; the bulk bar's Delete asks the same way.
TEST_F(Deleting, TheDeleteKeyAndTheBulkBarAskAboutTheSelection) {
    struct Case {
        const char* name;
        std::function<void(Deleting&, const QList<QUuid>&)> request;
        int deleted;  // the first `deleted` tasks go
        QString title;
    };
    const QList<Case> cases{
        {"Delete after Ctrl+A",
         [](Deleting& t, const QList<QUuid>& ids) {
             t.click(t.row(ids.first()));
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_Delete);
         },
         3, QStringLiteral("Delete selected tasks and their subtasks?")},
        {"Backspace on the current row",
         [](Deleting& t, const QList<QUuid>& ids) {
             t.click(t.row(ids.first()));
             t.key(Qt::Key_Backspace);
         },
         1, QStringLiteral("Delete \u201CTask 0\u201D?")},
        {"the bulk bar's Delete",
         [](Deleting& t, const QList<QUuid>& ids) {
             // Cancelling keeps the selection: the second time it is there.
             if (t.model->selection()->selectedTasks().isEmpty()) {
                 t.click(t.row(ids.at(0)), Qt::ControlModifier);
                 t.click(t.row(ids.at(1)), Qt::ControlModifier);
             }
             t.click(QStringLiteral("bulkDelete"));
         },
         2, QStringLiteral("Delete selected tasks and their subtasks?")},
    };
    ASSERT_NO_FATAL_FAILURE(startAt());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QUuid> before;
        for (const TaskItem& task : store->snapshot().tasks)
            before << task.id();
        for (const QUuid& id : before)
            store->deleteTasks(id);
        model->selection()->setSelectedTasks({});
        model->sidePane()->closePane();
        QList<QUuid> ids;
        for (int i = 0; i < 3; ++i)
            ids << add(QStringLiteral("Task %1").arg(i));
        ASSERT_NE(row(ids.last()), nullptr);
        const int backupsBefore = backups();

        // Escape answers Cancel: everything stays and the request ends.
        c.request(*this, ids);
        ASSERT_TRUE(sheetOpen(QStringLiteral("bulkDeleteSheet")));
        EXPECT_EQ(sheet(QStringLiteral("bulkDeleteSheet"))->property("title").toString(), c.title);
        key(Qt::Key_Escape);
        ASSERT_TRUE(sheetClosed(QStringLiteral("bulkDeleteSheet")));
        EXPECT_TRUE(model->deletion()->bulkDeleteRequest().isEmpty());
        for (const QUuid& id : ids)
            EXPECT_TRUE(exists(id));

        c.request(*this, ids);
        ASSERT_TRUE(sheetOpen(QStringLiteral("bulkDeleteSheet")));
        if (c.deleted > 1)
            shoot(*shell, QStringLiteral("delete-selected-sheet"));
        click(QStringLiteral("bulkDeleteConfirm"));
        for (int i = 0; i < ids.size(); ++i)
            EXPECT_EQ(exists(ids.at(i)), i >= c.deleted) << i;
        EXPECT_EQ(toastText(), c.deleted == 1 ? QStringLiteral("Deleted \u201CTask 0\u201D")
                                              : QStringLiteral("Deleted %1 tasks").arg(c.deleted));
        EXPECT_EQ(backups() > backupsBefore, c.deleted > 1) << "several tasks: a backup first, as the question says";
        EXPECT_TRUE(model->deletion()->bulkDeleteRequest().isEmpty());
        click(QStringLiteral("undoToastButton"));
        for (const QUuid& id : ids)
            EXPECT_TRUE(exists(id));
    }
}

}  // namespace
}  // namespace qiro
