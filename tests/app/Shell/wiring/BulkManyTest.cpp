// The bulk bar over many tasks in the real window: each action is one change
// of the store (the views follow it once) with a toast that says what
// happened and offers Undo, and Undo is one change again. A move sends the
// tasks that left the page out of the selection and the pane.

#include "ShellWiring.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Lists/TaskListModel.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <QSignalSpy>

#include <functional>

namespace qiro {
namespace {

class BulkMany : public test::ShellWiring {
protected:
    // A project of `count` tasks shown, all selected with Ctrl+A on its list.
    QList<QUuid> selectProject(const QString& name, int count) {
        const QUuid project = store->addProject(name, ProjectColor::sage).id;
        QList<QUuid> ids;
        store->asOneChange([&] {
            for (int n = 0; n < count; ++n)
                ids << store->addTask(QStringLiteral("Item %1").arg(n), project, std::nullopt, Priority::p4, {}).id();
        });
        model->page()->setDestination(Destination::project(project));
        click(row(ids.first()));
        key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EVENTUALLY_TRUE(model->selection()->selectedTasks().size() == count);
        return ids;
    }
    QString toast() const {
        const std::optional<UndoToast>& t = model->undoToasts()->undoToast();
        return t && t->allowsUndo ? t->text : QString();
    }
    int countWhere(const QList<QUuid>& ids, const std::function<bool(const TaskItem&)>& holds) const {
        int n = 0;
        for (const QUuid& id : ids)
            n += holds(*store->task(id)) ? 1 : 0;
        return n;
    }
};

// The toast names the change and the count, its digits grouped; the change
// and its Undo each reach the views as one change of the store.
TEST_F(BulkMany, ABulkChangeIsOneStoreChangeWithAToastThatSaysWhatHappened) {
    struct Case {
        const char* name;
        QStringList clicks;
        QString toast;
        QString undo;
        std::function<bool(const TaskItem&)> changed;
    };
    const auto open = [this](const TaskItem& t) {
        return !t.isCompleted() && !model->completion()->isPendingCompletion(t.id());
    };
    const QList<Case> cases{
        {"Priority 1", {"bulkPriority", "bulkPriority_1"}, "Set 1,203 tasks to priority 1", "Set priority",
         [](const TaskItem& t) { return t.priority() == Priority::p1; }},
        {"Date, Today", {"bulkDate", "bulkDate_today"}, "Moved 1,203 tasks to today", "Schedule tasks",
         [](const TaskItem& t) { return bool(t.due()); }},
        {"Labels, Add", {"bulkLabels", "bulkAddLabel_errand"}, "Added @errand to 1,203 tasks", "Add label",
         [](const TaskItem& t) { return t.labels().contains(QStringLiteral("errand")); }},
        {"Complete", {"bulkComplete"}, "Completed 1,203 tasks", "Complete tasks",
         [](const TaskItem& t) { return t.isCompleted(); }},
    };
    ASSERT_NO_FATAL_FAILURE(startAt());
    store->createLabel(QStringLiteral("errand"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QUuid> ids = selectProject(QString::fromLatin1(c.name), 1203);
        ASSERT_NE(waitFor(QStringLiteral("bulkTaskBar")), nullptr);
        QSignalSpy changes(store, &Store::snapshotChanged);
        for (const QString& name : c.clicks)
            click(name);
        // A completion reaches the store when its hold ends, all of them at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return countWhere(ids, c.changed) == ids.size(); }, 15000));
        EXPECT_LE(changes.count(), 1) << "the views follow one change, not one a task";
        EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), c.undo);
        if (c.undo != QLatin1String("Complete tasks")) {
            EXPECT_EQ(toast(), c.toast);
        }

        changes.clear();
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return countWhere(ids, c.changed) == 0; }, 5000));
        EXPECT_LE(changes.count(), 1) << "Undo is one change too";
        EXPECT_EQ(countWhere(ids, open), ids.size());
        model->selection()->clearSelection();
    }
}

// What a person sees of the list while many tasks are completed, held,
// committed and taken back is what a fresh build of the page shows: every
// row the list holds, and every value a row on screen was told; the rows on
// screen work out the completion and the cleared selection as one change.
TEST_F(BulkMany, TheListShownThroughABulkCompletionAndItsUndoIsAFreshBuild) {
    ASSERT_NO_FATAL_FAILURE(startAt(QSize(1100, 900)));
    const QUuid work = store->addProject(QStringLiteral("Work"), ProjectColor::sage).id;
    const QUuid later = store->addSection(work, QStringLiteral("Later"))->id;
    QList<QUuid> ids;
    store->asOneChange([&] {
        for (int n = 0; n < 30; ++n) {
            ids << store->addTask(QStringLiteral("Item %1").arg(n), work, std::nullopt, Priority::p4, {}).id();
            if (n >= 4 && n < 10)
                store->update(ids.last(), [&](TaskItem& t) { t.setSectionID(later); });
        }
    });
    model->page()->setDestination(Destination::project(work));
    // All but one task of the section below: its heading's count changes, and it stays.
    click(row(ids.first()));
    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->selection()->selectedTasks().size() == ids.size(); }, 5000));
    const QUuid kept = ids.at(9);
    QSet<QUuid> chosen(ids.cbegin(), ids.cend());
    chosen.remove(kept);
    model->selection()->setSelectedTasks(chosen);
    QQuickItem* page = waitFor(QStringLiteral("listPage"));
    ASSERT_NE(page, nullptr);
    auto* rows = qobject_cast<TaskListModel*>(page->property("listModel").value<QObject*>());
    auto* list = page->property("listView").value<QQuickItem*>();
    ASSERT_TRUE(rows && list);

    // The rows and the cells on screen against a fresh build; "" when they agree.
    const auto differences = [&]() -> QString {
        TaskListModel fresh;
        fresh.setViews(model->pageViews());
        fresh.setPageName(QStringLiteral("project"));
        fresh.setProjectIDText(idText(work));
        fresh.refreshNow();
        if (!(rows->rows() == fresh.rows()))
            return QStringLiteral("the list's rows");
        const QHash<int, QByteArray> roles = fresh.roleNames();
        int cells = 0;
        for (QQuickItem* cell : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (!cell->isVisible() || !cell->property("rowKey").isValid())
                continue;
            ++cells;
            const int at = cell->property("index").toInt();
            if (at < 0 || at >= fresh.rowCount())
                return QStringLiteral("a cell past the rows");
            for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
                const QVariant shown = cell->property(role.value().constData());
                if (!shown.isValid())
                    continue;  // not one the cell takes
                const QVariant built = fresh.data(fresh.index(at), role.key());
                if (shown != built && !(built.isNull() && shown.toString().isEmpty()))
                    return QStringLiteral("cell %1's %2: %3, built %4")
                        .arg(at)
                        .arg(QString::fromLatin1(role.value()), shown.toString(), built.toString());
            }
            if (QQuickItem* taskRow = test::findTaskRow(cell, cell->property("taskID").toString())) {
                QObject* input = taskRow->property("input").value<QObject*>();
                const std::optional<QUuid> id = idFromText(cell->property("taskID").toString());
                const bool done = store->task(*id)->isCompleted() || model->completion()->isPendingCompletion(*id);
                if (input->property("done").toBool() != done || input->property("marked").toBool() !=
                                                                     model->selection()->selectedTasks().contains(*id))
                    return QStringLiteral("row %1's box or mark").arg(at);
            }
        }
        return cells > 0 ? QString() : QStringLiteral("no cells on screen");
    };
    const auto shownAsBuilt = [&](const char* step) {
        SCOPED_TRACE(step);
        QString last;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (last = differences()).isEmpty(); }, 5000)) << last.toStdString();
    };
    shownAsBuilt("selected");

    QQuickItem* first = row(ids.first());
    ASSERT_NE(first, nullptr);
    QSignalSpy told(first->property("input").value<QObject*>(), SIGNAL(changed()));
    click(QStringLiteral("bulkComplete"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->completion()->isPendingCompletion(ids.first()); }, 5000));
    EXPECT_TRUE(model->selection()->selectedTasks().isEmpty());
    EXPECT_EQ(told.count(), 1) << "the row heard the held completion and the cleared selection apart";
    shownAsBuilt("held");

    ASSERT_TRUE(QTest::qWaitFor([&] { return store->task(ids.first())->isCompleted(); }, 15000));
    shownAsBuilt("committed");
    EXPECT_FALSE(store->task(kept)->isCompleted());

    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->task(ids.first())->isCompleted(); }, 5000));
    shownAsBuilt("taken back");
}

// Completing the selection says so with Undo at once, while the tasks are
// still held; the toast's Undo takes every one of them back.
TEST_F(BulkMany, ACompletionSaysHowManyAndItsUndoTakesThemAllBack) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    const QList<QUuid> ids = selectProject(QStringLiteral("Work"), 14);
    click(QStringLiteral("bulkComplete"));
    QQuickItem* text = waitFor(QStringLiteral("undoToastText"));
    ASSERT_NE(text, nullptr) << "a toast shows what the bar did";
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Completed 14 tasks"));
    for (const QUuid& id : ids)
        EXPECT_TRUE(model->completion()->isPendingCompletion(id));
    click(QStringLiteral("undoToastButton"));
    EXPECT_EVENTUALLY_TRUE(model->completion()->pendingCompletions().isEmpty());
    EXPECT_TRUE(waitGone(QStringLiteral("undoToastText")));
    for (const QUuid& id : ids)
        EXPECT_FALSE(store->task(id)->isCompleted());
    EXPECT_EQ(model->completion()->completionJobCount(), 0) << "no hold is left to complete them later";
}

// Moving the selection to another project: the tasks left the page, so they
// leave the selection (the bar goes) and the pane that showed one closes. A
// move that keeps them on the page keeps both.
TEST_F(BulkMany, TasksMovedOffThePageLeaveTheSelectionAndThePane) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    store->addProject(QStringLiteral("Garden"), ProjectColor::sand);
    const QList<QUuid> ids = selectProject(QStringLiteral("Work"), 14);
    const QUuid work = store->task(ids.first())->projectID();
    store->addSection(work, QStringLiteral("Later"));
    model->sidePane()->setOpenTask(ids.at(3));
    ASSERT_NE(waitFor(QStringLiteral("bulkTaskBar")), nullptr);
    EXPECT_EQ(waitFor(QStringLiteral("bulkCount"))->property("text").toString(), QStringLiteral("14 selected"));

    click(QStringLiteral("bulkSection"));
    click(QStringLiteral("bulkSectionMenu_Work"));
    click(QStringLiteral("bulkSection_Work_Later"));
    EXPECT_EVENTUALLY_TRUE(store->task(ids.first())->sectionID().has_value());
    EXPECT_EQ(model->selection()->selectedTasks().size(), 14) << "still on the page: still selected";
    EXPECT_EQ(model->sidePane()->openTask(), std::optional<QUuid>(ids.at(3)));

    click(QStringLiteral("bulkProject"));
    click(QStringLiteral("bulkProject_Garden"));
    EXPECT_EVENTUALLY_TRUE(store->task(ids.last())->projectID() != work);
    EXPECT_TRUE(model->selection()->selectedTasks().isEmpty()) << "none of them is on Work any more";
    EXPECT_TRUE(waitGone(QStringLiteral("bulkTaskBar")));
    EXPECT_EQ(model->sidePane()->openTask(), std::nullopt) << "the pane showed a task that left";
    EXPECT_FALSE(model->selection()->selectedTask().has_value());
}

}  // namespace
}  // namespace qiro
