// The Today and Upcoming pages' scopes, kept from change to change: after
// each of a table of store changes (and changes of what needs attention) each
// holds exactly the tasks a pass over the whole store gives, in stored order,
// and a change of a few tasks is worked out for those alone.

#include "ProjectionTestSupport.h"
#include "Qiro/Page/KeptScope.h"
#include "app/support/ModelRig.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;
using projectiontest::idsOf;

// Which page's scope: Today's (with the attention set), Upcoming's, the Upcoming roadmap's.
enum class Scope { today, upcoming, roadmap };

class KeptScopeTest : public ::testing::TestWithParam<Scope> {
protected:
    KeptScopeTest() {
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
    static PageTaskScope scopeOf(const QSet<QUuid>& attention) {
        switch (GetParam()) {
        case Scope::today: return PageTaskScope::today(attention);
        case Scope::upcoming: return PageTaskScope::upcoming(false);
        case Scope::roadmap: return PageTaskScope::upcoming(true);
        }
        return PageTaskScope::all();
    }
    // What a pass over every task gives.
    QList<QUuid> fresh(const QSet<QUuid>& attention) const {
        QList<TaskItem> active;
        const QSet<QUuid> gone = archived();
        for (const TaskItem& t : rig.store->snapshot().tasks)
            if (!gone.contains(t.projectID()))
                active.append(t);
        return idsOf(PageViewRules::scopeTasks(active, scopeOf(attention), rig.store->now(), rig.store->calendar()));
    }
    QList<QUuid> kept(const QSet<QUuid>& attention, bool* patched) {
        return idsOf(scope.tasks(rig.store->snapshot().tasks, rig.store->index(), scopeOf(attention), archived(),
                                 rig.store->now(), rig.store->calendar(), patched));
    }

    ModelRig rig{test::listPageOptions()};
    Instant today;
    KeptScope scope;
};

TEST_P(KeptScopeTest, EveryChangeLeavesWhatAWholePassGives) {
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
        {"a date moved to tomorrow", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(10), "tomorrow")); }, true},
        {"a date moved back to today", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(10), "today")); }, true},
        {"a date taken away", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(14), "no date")); }, true},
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

TEST_P(KeptScopeTest, NothingChangedHandsBackTheLastScopeAsItIs) {
    const QUuid overdue = due(QStringLiteral("Overdue"), -2);
    due(QStringLiteral("Today"), 0);
    due(QStringLiteral("Later"), 3);
    const QSet<QUuid> attention{overdue};
    const QList<TaskItem> first = scope.tasks(rig.store->snapshot().tasks, rig.store->index(), scopeOf(attention),
                                              archived(), rig.store->now(), rig.store->calendar());
    ASSERT_FALSE(first.isEmpty());
    bool patched = false;
    const QList<TaskItem> again = scope.tasks(rig.store->snapshot().tasks, rig.store->index(), scopeOf(attention),
                                              archived(), rig.store->now(), rig.store->calendar(), &patched);
    EXPECT_TRUE(again.isSharedWith(first)) << "the last scope, not a new list";
    EXPECT_TRUE(patched);
    EXPECT_EQ(idsOf(again), fresh(attention));
}

TEST_P(KeptScopeTest, AnotherDayReadsEveryTaskAgain) {
    const QUuid tomorrow = due(QStringLiteral("Tomorrow"), 1);
    const QUuid today = due(QStringLiteral("Today"), 0);
    bool patched = true;
    EXPECT_EQ(kept({}, &patched), fresh({}));
    const QList<QUuid> before = kept({}, &patched);
    EXPECT_EQ(before.contains(today), GetParam() != Scope::upcoming);
    EXPECT_EQ(before.contains(tomorrow), GetParam() != Scope::today);
    const Instant next = rig.store->calendar().addingDays(rig.store->now(), 1);
    rig.store->setNow([next] { return next; });
    EXPECT_EQ(kept({}, &patched), fresh({}));
    EXPECT_FALSE(patched);
    EXPECT_EQ(kept({}, &patched).contains(tomorrow), GetParam() != Scope::upcoming);
}

TEST(KeptScopeAloneTest, AnotherPagesScopeReadsEveryTaskAgain) {
    ModelRig rig{test::listPageOptions()};
    const Instant today = rig.store->calendar().startOfDay(rig.store->now());
    for (int offset : {-1, 0, 1, 2})
        rig.addTask(QStringLiteral("Day %1").arg(offset), [&](TaskItem& t) {
            t.setDue(Due(rig.store->calendar().addingDays(today, offset), false, {}, false));
        });
    KeptScope scope;
    const auto read = [&](const PageTaskScope& which, bool* patched) {
        return idsOf(scope.tasks(rig.store->snapshot().tasks, rig.store->index(), which, {}, rig.store->now(),
                                 rig.store->calendar(), patched));
    };
    const auto whole = [&](const PageTaskScope& which) {
        return idsOf(PageViewRules::scopeTasks(rig.store->snapshot().tasks, which, rig.store->now(),
                                               rig.store->calendar()));
    };
    bool patched = true;
    for (const PageTaskScope& which :
         {PageTaskScope::today({}), PageTaskScope::upcoming(false), PageTaskScope::upcoming(true)}) {
        EXPECT_EQ(read(which, &patched), whole(which));
        EXPECT_FALSE(patched);
    }
    EXPECT_EQ(read(PageTaskScope::upcoming(true), &patched).size(), 4);
    EXPECT_TRUE(patched);
}

INSTANTIATE_TEST_SUITE_P(Pages, KeptScopeTest, ::testing::Values(Scope::today, Scope::upcoming, Scope::roadmap));

}  // namespace
}  // namespace qiro
