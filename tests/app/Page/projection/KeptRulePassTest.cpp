// A page's rule pass kept from change to change: after each of a table of
// changes of its list, its ids, its options and the clock it gives exactly
// what a pass over the whole list gives, and a change of a few tasks is
// worked out for those alone.

#include "ProjectionTestSupport.h"
#include "Qiro/Page/KeptRulePass.h"
#include "QiroCore/Rules/PageSelection.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro {
namespace {

using projectiontest::idsOf;

class KeptRulePassTest : public ::testing::Test {
protected:
    KeptRulePassTest() {
        now = calendar.instant(CivilDate{2026, 3, 10}).adding(10 * 3600);
        for (int i = 0; i < 80; ++i)
            list.append(task(i));
    }
    TaskItem task(int i) const {
        // Dues around today, some timed, some none; priorities, labels and projects repeat.
        std::optional<Due> due;
        if (i % 5 != 4)
            due = Due(calendar.addingDays(calendar.startOfDay(now), i % 7 - 4).adding(i % 3 == 0 ? 9 * 3600 : 0),
                      i % 3 == 0, QStringLiteral("words"), false);
        TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), static_cast<Priority>(1 + i % 4),
                   i % 4 == 0 ? other : home, std::nullopt, i % 6 == 0 ? QStringList{QStringLiteral("Home")} : QStringList{},
                   due, Instant{1000.0 * i}, i, i % 9);
        if (i % 11 == 0)
            t.setCompletedAt(now.adding(-3600));
        return t;
    }
    QList<TaskItem> kept(bool* patched) {
        return pass.tasks(list, options, ids, now, calendar, sorted, patched);
    }
    QList<TaskItem> whole() const { return PageViewRules::tasks(list, options, ids, now, calendar, sorted); }

    CivilCalendar calendar{QStringLiteral("Europe/Berlin")};
    Instant now;
    QUuid home = QUuid::createUuid();
    QUuid other = QUuid::createUuid();
    QList<TaskItem> list;
    PageViewOptions options;
    PageViewRules::TaskIDs ids;
    bool sorted = true;
    KeptRulePass pass;
};

TEST_F(KeptRulePassTest, EveryChangeLeavesWhatAWholePassGives) {
    options.priorities = {Priority::p1, Priority::p2, Priority::p4};
    bool patched = true;
    ASSERT_EQ(idsOf(kept(&patched)), idsOf(whole()));
    EXPECT_FALSE(patched) << "the first pass reads every task";

    const auto edit = [&](int at, const std::function<void(TaskItem&)>& change) {
        TaskItem t = list.at(at);
        change(t);
        list[at] = t;
    };
    struct Change {
        const char* name;
        std::function<void()> make;
        bool patched;  // worked out for the touched tasks alone
    };
    const QList<Change> changes = {
        {"a task added at the end", [&] { list.append(task(100)); }, true},
        {"a task added in the middle", [&] { list.insert(30, task(101)); }, true},
        {"a task gone from the middle", [&] { list.removeAt(12); }, true},
        {"a task's priority filtered out", [&] { edit(2, [](TaskItem& t) { t.setPriority(Priority::p3); }); }, true},
        {"a task's priority let in", [&] { edit(6, [](TaskItem& t) { t.setPriority(Priority::p1); }); }, true},
        {"a title edited", [&] { edit(8, [](TaskItem& t) { t.setContent(QStringLiteral("Renamed")); }); }, true},
        {"a completion's hold starts", [&] { ids.pending.insert(list.at(9).id()); }, true},
        {"its hold ends in the store", [&] {
             ids.pending.clear();
             edit(9, [&](TaskItem& t) { t.setCompletedAt(now); });
         }, true},
        {"a task retained", [&] { ids.retained.insert(list.at(14).id()); }, true},
        {"completed tasks shown", [&] { options.completed = true; }, false},
        {"a task completed while shown", [&] { edit(16, [&](TaskItem& t) { t.setCompletedAt(now); }); }, true},
        {"Kiv's work only", [&] { options.who = PageViewOptions::Who::kiv; }, false},
        {"a task given to Kiv", [&] { ids.agentIDs.insert(list.at(18).id()); }, true},
        {"a task taken back", [&] { ids.ownerIDs.insert(list.at(18).id()); }, true},
        {"everyone's again", [&] { options.who = PageViewOptions::Who::all; }, false},
        {"the clock moves within the day", [&] { now = now.adding(3600); }, true},
        {"the overdue filter", [&] { options.date = PageViewOptions::DateFilter::overdue; }, false},
        {"a change at the same moment", [&] { edit(20, [](TaskItem& t) { t.setPriority(Priority::p2); }); }, true},
        {"the clock moves under the overdue filter", [&] { now = now.adding(60); }, false},
        {"any date", [&] { options.date = PageViewOptions::DateFilter::all; }, false},
        {"sorted by date", [&] { options.sort = PageViewOptions::Sort::date; }, false},
        {"a change while sorted", [&] { edit(22, [](TaskItem& t) { t.setPriority(Priority::p1); }); }, false},
        {"the list's own order again", [&] { options.sort = PageViewOptions::Sort::manual; }, false},
        {"a change in the list's order", [&] { edit(24, [](TaskItem& t) { t.setPriority(Priority::p1); }); }, true},
        {"another layout", [&] { options.layout = ProjectLayout::calendar; }, true},
        {"the next day", [&] { now = calendar.addingDays(now, 1); }, false},
        {"every task rewritten", [&] {
             for (qsizetype i = 0; i < list.size(); ++i)
                 edit(int(i), [](TaskItem& t) { t.setDayOrder(t.dayOrder() + 1); });
         }, false},
        {"a change after the whole pass", [&] { list.removeAt(40); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        const QList<QUuid> expected = idsOf(whole());
        EXPECT_EQ(idsOf(kept(&patched)), expected);
        EXPECT_EQ(patched, change.patched);
        EXPECT_FALSE(expected.isEmpty());
    }
}

TEST_F(KeptRulePassTest, NothingChangedHandsBackTheLastResultAsItIs) {
    options.priorities = {Priority::p1, Priority::p2};
    for (const PageViewOptions::Sort sort : {PageViewOptions::Sort::manual, PageViewOptions::Sort::date}) {
        SCOPED_TRACE(sort == PageViewOptions::Sort::manual ? "in the list's order" : "sorted by date");
        options.sort = sort;
        const QList<TaskItem> first = kept(nullptr);
        ASSERT_FALSE(first.isEmpty());
        now = now.adding(60);  // the clock moves within the day: no verdict changes
        bool patched = false;
        const QList<TaskItem> again = kept(&patched);
        EXPECT_TRUE(again.isSharedWith(first)) << "the last result, not a new list";
        EXPECT_TRUE(patched);
        EXPECT_EQ(idsOf(again), idsOf(whole()));
    }
}

}  // namespace
}  // namespace qiro
