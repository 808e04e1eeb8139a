// After every kind of store change, the difference between the task list
// before and after names every task that was written, added, removed or
// moved, and maps every other task to its new place; a change of a few tasks
// is told as those few, not as "everything".

#include "DatesSupport.h"

#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Store/TaskListChange.h"

#include <QHash>

namespace qiro {
namespace {

using namespace datestest;

class TaskListChangeTest : public DatesFixture {};

// Checks `change` against the two lists, field by field.
void expectTells(const QList<TaskItem>& before, const QList<TaskItem>& after, const TaskListChange& change) {
    ASSERT_FALSE(change.everything);
    QSet<qsizetype> touched(change.touched.cbegin(), change.touched.cend());
    // Every untouched place of the earlier list holds the same task, unchanged, at its new place.
    QSet<qsizetype> reached;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::optional<qsizetype> at = change.keptAt(i);
        if (!at)
            continue;
        ASSERT_LT(*at, after.size());
        EXPECT_EQ(after.at(*at), before.at(i)) << "place " << i << " was said to be kept at " << *at;
        EXPECT_FALSE(touched.contains(*at)) << "place " << *at << " is both kept and touched";
        reached.insert(*at);
    }
    // Every place of the later list is either reached from a kept one or touched.
    for (qsizetype j = 0; j < after.size(); ++j)
        EXPECT_TRUE(reached.contains(j) || touched.contains(j)) << "place " << j << " is told nowhere";
    // A task whose fields changed (or that came or went) is never kept.
    QHash<QUuid, TaskItem> old;
    for (const TaskItem& t : before)
        old.insert(t.id(), t);
    for (qsizetype j = 0; j < after.size(); ++j) {
        const auto it = old.constFind(after.at(j).id());
        if (it == old.cend() || !(*it == after.at(j)))
            EXPECT_TRUE(touched.contains(j)) << after.at(j).content().toStdString() << " changed but is not touched";
    }
}

TEST_F(TaskListChangeTest, EveryKindOfChangeNamesTheTasksItWrote) {
    Project work(QUuid::createUuid(), QStringLiteral("Work"), ProjectColor::blue, 2, false, false);
    doc.projects.append(work);
    QList<TaskItem> tasks;
    for (int i = 0; i < 60; ++i)
        tasks.append(addTask(QStringLiteral("Task %1").arg(i), allDay(day(2026, 3, 8 + i % 5))));
    open();

    const auto bulkPriority = [&](std::initializer_list<int> which) {
        QSet<QUuid> ids;
        for (int i : which)
            ids.insert(tasks[i].id());
        store->bulkEdit(ids, Store::BulkEdit{Store::BulkEdit::SetPriority{Priority::p1}});
    };
    Snapshot beforeUndo;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const QList<Step> steps = {
        {"a quick add", [&] { store->quickAdd(QStringLiteral("Call the bank today")); }},
        {"a date edited", [&] { store->update(tasks[3].id(), [&](TaskItem& t) { t.setDue(allDay(day(2026, 3, 20))); }); }},
        {"a completion", [&] { store->complete(tasks[5].id()); }},
        {"a completion taken back", [&] { store->undoCompletion(tasks[5].id()); }},
        {"a deletion", [&] { store->deleteTasks(tasks[7].id()); }},
        {"a move to another project", [&] { store->moveTasksToProject({tasks[9].id(), tasks[40].id()}, work.id); }},
        {"a bulk change", [&] { bulkPriority({11, 12, 30, 31, 50}); }},
        {"several changes as one", [&] {
             beforeUndo = store->snapshot();
             store->asOneChange([&] {
                 store->update(tasks[14].id(), [](TaskItem& t) { t.setContent(QStringLiteral("Renamed")); });
                 store->quickAdd(QStringLiteral("Water the plants tomorrow"));
                 store->complete(tasks[15].id());
             });
         }},
        {"an undo", [&] {
             ASSERT_TRUE(store->restore(TalkStoreDelta::between(beforeUndo, store->snapshot()), std::nullopt));
         }},
        {"an import", [&] {
             Snapshot copies;
             const Project imported(QUuid::createUuid(), QStringLiteral("Imported"), ProjectColor::sage, 1, false,
                                    false);
             copies.projects.append(imported);
             for (const QString& title : {QStringLiteral("Imported one"), QStringLiteral("Imported two")})
                 copies.tasks.append(TaskItem(QUuid::createUuid(), title, QString(), Priority::p4, imported.id,
                                              std::nullopt, {}, std::nullopt, day(2026, 3, 1), 1, 0));
             store->importCopies(copies);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QList<TaskItem> before = store->snapshot().tasks;
        step.change();
        const QList<TaskItem> after = store->snapshot().tasks;
        ASSERT_NE(before, after) << "the step changed no task";
        const TaskListChange change = TaskListChange::between(before, after, after.size() / 4);
        expectTells(before, after, change);
        EXPECT_LE(change.touched.size(), 8) << "a small change reads as a small one";
    }
}

TEST_F(TaskListChangeTest, AChangeOfManyTasksIsEverything) {
    QList<TaskItem> tasks;
    for (int i = 0; i < 20; ++i)
        tasks.append(addTask(QStringLiteral("Task %1").arg(i), allDay(day(2026, 3, 9))));
    open();
    const QList<TaskItem> before = store->snapshot().tasks;
    QSet<QUuid> ids;
    for (int i = 0; i < 10; ++i)
        ids.insert(tasks[i * 2].id());
    store->bulkEdit(ids, Store::BulkEdit{Store::BulkEdit::SetPriority{Priority::p2}});
    EXPECT_TRUE(TaskListChange::between(before, store->snapshot().tasks, 5).everything);
    const TaskListChange few = TaskListChange::between(before, store->snapshot().tasks, 12);
    expectTells(before, store->snapshot().tasks, few);
    EXPECT_EQ(few.touched.size(), 10);
}

}  // namespace
}  // namespace qiro
