// The list's keys in the real window while something covers the list or holds
// the keyboard beside it: the account menu, the capture panel, a connection
// prompt, the activity sheet, the shortcut sheet or a dialog sheet. None of
// 1-4, E, Ctrl+D, Delete, Ctrl+A or the arrows acts on the hidden list; once
// it is gone they act again.

#include "ShellWiring.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/TaskActions/TaskActions.h"

namespace qiro {
namespace {

class ListKeysCovered : public test::ShellWiring {};

TEST_F(ListKeysCovered, KeysPassWhileSomethingCoversTheList) {
    struct Case {
        const char* name;
        std::function<void(ListKeysCovered&, const QUuid& other)> open;
        std::function<void(ListKeysCovered&)> close;
    };
    const QList<Case> cases{
        {"the account menu", [](ListKeysCovered& t, const QUuid&) { t.model->accountMenu()->toggleAccountMenu(); },
         [](ListKeysCovered& t) { t.model->accountMenu()->closeAccountMenu(); }},
        {"the capture panel", [](ListKeysCovered& t, const QUuid&) { t.model->capture()->presentCapturePanel(); },
         [](ListKeysCovered& t) { t.model->capture()->closeCapturePanel(); }},
        {"a connection prompt",
         [](ListKeysCovered& t, const QUuid& other) { t.model->handoffs()->setPendingConnectionTask(other); },
         [](ListKeysCovered& t) { t.model->handoffs()->setPendingConnectionTask(std::nullopt); }},
        {"the activity sheet",
         [](ListKeysCovered& t, const QUuid&) { t.model->activity()->setActivityScope(QStringLiteral("all")); },
         [](ListKeysCovered& t) { t.model->activity()->setActivityScope(QString()); }},
        {"the shortcut sheet",
         [](ListKeysCovered& t, const QUuid&) { t.model->accountMenu()->setShortcutsPresented(true); },
         [](ListKeysCovered& t) { t.model->accountMenu()->setShortcutsPresented(false); }},
        {"a dialog sheet that lost the keyboard",
         [](ListKeysCovered& t, const QUuid& other) {
             t.model->taskActions()->confirmDeleteTask(other);
             ASSERT_TRUE(t.sheetOpen(QStringLiteral("taskDeleteSheet")));
         },
         [](ListKeysCovered& t) {
             QMetaObject::invokeMethod(t.sheet(QStringLiteral("taskDeleteSheet")), "close");
             ASSERT_TRUE(t.sheetClosed(QStringLiteral("taskDeleteSheet")));
         }},
    };
    ASSERT_NO_FATAL_FAILURE(startAt());
    const QUuid task = add(QStringLiteral("Sort the receipts"));
    const QUuid other = add(QStringLiteral("File the taxes"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(row(task));
        ASSERT_EQ(model->selection()->selectedTask(), std::optional<QUuid>(task));
        QQuickItem* surface = test::findItem(row(task), QStringLiteral("rowSurface"));
        ASSERT_NE(surface, nullptr);
        c.open(*this, other);
        // The keyboard as a row of the list would have it.
        surface->forceActiveFocus();
        const qsizetype tasks = store->snapshot().tasks.size();
        for (const auto& [k, mods] : QList<std::pair<int, Qt::KeyboardModifiers>>{
                 {Qt::Key_1, Qt::NoModifier},
                 {Qt::Key_E, Qt::NoModifier},
                 {Qt::Key_D, Qt::ControlModifier},
                 {Qt::Key_Delete, Qt::NoModifier},
                 {Qt::Key_A, Qt::ControlModifier},
                 {Qt::Key_Down, Qt::NoModifier}})
            key(k, mods);
        EXPECT_EQ(store->task(task)->priority(), Priority::p4);
        EXPECT_FALSE(model->completion()->isPendingCompletion(task));
        EXPECT_EQ(store->snapshot().tasks.size(), tasks) << "nothing duplicated";
        EXPECT_TRUE(model->deletion()->bulkDeleteRequest().isEmpty());
        EXPECT_TRUE(model->selection()->selectedTasks().isEmpty());
        EXPECT_EQ(model->selection()->selectedTask(), std::optional<QUuid>(task)) << "the selection did not move";

        c.close(*this);
        click(row(task));
        key(Qt::Key_2);
        EXPECT_EQ(store->task(task)->priority(), Priority::p2) << "the keys act again";
        store->update(task, [](TaskItem& t) { t.setPriority(Priority::p4); });
    }
}

}  // namespace
}  // namespace qiro
