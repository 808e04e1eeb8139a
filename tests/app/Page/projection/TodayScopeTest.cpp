// The Today page's scope, kept from change to change: after each of a table
// of store changes (and changes of what needs attention) it holds exactly the
// tasks a pass over the whole store gives, in stored order, and a change of a
// few tasks is worked out for those alone.

#include "ProjectionTestSupport.h"
#include "Qiro/Page/TodayScope.h"
#include "app/support/ModelRig.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;
using projectiontest::idsOf;

class TodayScopeTest : public ::testing::Test {
protected:
    TodayScopeTest() {
        rig.store->setTimeZone(QStringLiteral("UTC"));
        today = rig.store->calendar().startOfDay(rig.store->now());
    }
    QUuid due(const QString& title, int dayOffset, std::optional<QUuid> project = std::nullopt) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setDue(Due(rig.store->calendar().addingDays(today, dayOffset), false, {}, false));
            if (project)
                t.setProjectID(*project);
        });
    }
    QSet<QUuid> archived() const {
        QSet<QUuid> ids;
        for (const Project& p : rig.store->archivedProjects())
            ids.insert(p.id);
        return ids;
    }
    // What a pass over every task gives.
    QList<QUuid> fresh(const QSet<QUuid>& attention) const {
        QList<TaskItem> active;
        const QSet<QUuid> gone = archived();
        for (const TaskItem& t : rig.store->snapshot().tasks)
            if (!gone.contains(t.projectID()))
                active.append(t);
        return idsOf(PageViewRules::scopeTasks(active, PageTaskScope::today(attention), rig.store->now(),
                                               rig.store->calendar()));
    }
    QList<QUuid> kept(const QSet<QUuid>& attention, bool* patched) {
        return idsOf(scope.tasks(rig.store->snapshot().tasks, rig.store->index(), attention, archived(),
                                 rig.store->now(), rig.store->calendar(), patched));
    }

    ModelRig rig{test::listPageOptions()};
    Instant today;
    TodayScope scope;
};

TEST_F(TodayScopeTest, EveryChangeLeavesWhatAWholePassGives) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid old = rig.addProject(QStringLiteral("Old"));
    QList<QUuid> ids;
    for (int i = 0; i < 80; ++i)
        ids << due(QStringLiteral("Task %1").arg(i), i % 4 == 0 ? -1 - i % 5 : i % 4 == 1 ? 0 : i % 4 == 2 ? 3 : -2,
                   i % 10 == 9 ? std::optional<QUuid>(old) : std::nullopt);
    for (int i = 0; i < 10; ++i)
        ids << rig.addTask(QStringLiteral("Undated %1").arg(i));
    QSet<QUuid> attention{ids.at(2)};
    bool patched = true;
    ASSERT_EQ(kept(attention, &patched), fresh(attention));
    EXPECT_FALSE(patched) << "the first read is a whole pass";

    Snapshot beforeUndo;
    struct Change {
        const char* name;
        std::function<void()> make;
        bool patched;  // worked out for the touched tasks alone
    };
    const QList<Change> changes = {
        {"a task due today added", [&] { ids << due(QStringLiteral("Added"), 0); }, true},
        {"a date moved into today", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(2 + 4), "today")); }, true},
        {"a date moved out of today", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(5), "in 4 days")); }, true},
        {"a task completed", [&] { rig.store->complete(ids.at(1)); }, true},
        {"a completion taken back", [&] { ASSERT_TRUE(rig.store->undoCompletion(ids.at(1))); }, true},
        {"a task deleted", [&] { rig.store->deleteTasks(ids.at(8)); }, true},
        {"moved to another project", [&] { rig.store->moveTasksToProject({ids.at(12), ids.at(13)}, home); }, true},
        {"a bulk change", [&] {
             rig.store->bulkEdit({ids.at(16), ids.at(17), ids.at(40)}, Store::BulkEdit{Store::BulkEdit::Date{"today"}});
         }, true},
        {"several changes as one", [&] {
             beforeUndo = rig.store->snapshot();
             rig.store->asOneChange([&] {
                 rig.store->complete(ids.at(20));
                 ASSERT_TRUE(rig.store->applyDue(ids.at(22), "yesterday"));
                 ids << due(QStringLiteral("Also added"), -1);
             });
         }, true},
        {"an undo", [&] {
             ASSERT_TRUE(rig.store->restore(TalkStoreDelta::between(beforeUndo, rig.store->snapshot()), std::nullopt));
         }, true},
        {"an undated task needs attention", [&] { attention.insert(ids.at(82)); }, true},
        {"attention moves on", [&] { attention = {ids.at(3), ids.at(83)}; }, true},
        {"a project archived", [&] { rig.store->setProjectArchived(home, true); }, false},
        {"every task rewritten", [&] {
             rig.store->asOneChange([&] {
                 for (const QUuid& id : std::as_const(ids))
                     rig.store->update(id, [](TaskItem& t) { t.setPriority(Priority::p2); });
             });
         }, false},
        {"a change after the whole pass", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(30), "today")); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        const QList<QUuid> expected = fresh(attention);
        EXPECT_EQ(kept(attention, &patched), expected);
        EXPECT_EQ(patched, change.patched);
    }
}

TEST_F(TodayScopeTest, AnotherDayReadsEveryTaskAgain) {
    const QUuid tomorrow = due(QStringLiteral("Tomorrow"), 1);
    due(QStringLiteral("Today"), 0);
    bool patched = true;
    EXPECT_EQ(kept({}, &patched).size(), 1);
    const Instant next = rig.store->calendar().addingDays(rig.store->now(), 1);
    rig.store->setNow([next] { return next; });
    EXPECT_EQ(kept({}, &patched), fresh({}));
    EXPECT_FALSE(patched);
    EXPECT_TRUE(kept({}, &patched).contains(tomorrow));
}

}  // namespace
}  // namespace qiro
