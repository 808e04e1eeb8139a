#include "QiroCore/Rules/PageSelection.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

using O = PageViewOptions;
using PageViewRules::TaskIDs;

// Sunday 30 March 2025, the day Berlin springs forward: a 23-hour day.
const Instant kSpringSunday = at(2025, 3, 30, 12, 0);
// Sunday 26 October 2025, the day Berlin falls back: a 25-hour day.
const Instant kAutumnSunday = at(2025, 10, 26, 12, 0);

TaskItem completedTask(int n, Instant when, std::optional<Instant> due = std::nullopt) {
    TaskItem t = task(n);
    if (due)
        t.setDue(Due(*due, false, QString(), false));
    t.setCompletedAt(when);
    return t;
}

QList<TaskItem> select(const QList<TaskItem>& tasks, const O& options, const TaskIDs& ids = {},
                       Instant now = kSpringSunday, const CivilCalendar& calendar = berlin(), bool sorted = true) {
    return PageViewRules::tasks(tasks, options, ids, now, calendar, sorted);
}

O withDate(O::DateFilter date, bool completed = false) {
    O o;
    o.date = date;
    o.completed = completed;
    return o;
}

TaskResult result(bool withHandoff) {
    return TaskResult(TaskResult::Kind::summary, QStringLiteral("note"), QStringLiteral("body"), std::nullopt,
                      std::nullopt, Instant{}, withHandoff ? std::optional(AgentHandoff::Outcome::done()) : std::nullopt,
                      std::nullopt);
}

}  // namespace

TEST(PageTaskScope, TodayKeepsAttentionOverdueAndTodaysCompletions) {
    const CivilCalendar cal = berlin();
    const QList<TaskItem> tasks{
        dueTask(1, at(2025, 3, 29, 9, 0)),                              // open, due yesterday
        completedTask(2, at(2025, 3, 30, 8, 0), at(2025, 3, 29)),       // completed earlier today
        completedTask(3, at(2025, 3, 29, 8, 0), at(2025, 3, 29)),       // completed and due yesterday
        task(4),                                                        // undated, in attention
        dueTask(5, at(2025, 3, 30, 23, 59)),                            // later today
        dueTask(6, at(2025, 3, 31)),                                    // start of tomorrow
        completedTask(7, at(2025, 3, 20), at(2025, 3, 30, 10, 0)),      // due today, completed long ago
        task(8),                                                        // undated, not in attention
    };
    const auto scoped = PageViewRules::scopeTasks(tasks, PageTaskScope::today({uid(4)}), kSpringSunday, cal);
    EXPECT_EQ(ids(scoped), uids({1, 2, 4, 5, 7}));
}

TEST(PageTaskScope, TodayFollowsTheLongAutumnDay) {
    // 23:30 on the 25-hour day is still today; a fixed 24 hours would end the day at 23:00.
    const QList<TaskItem> tasks{dueTask(1, at(2025, 10, 26, 23, 30)), dueTask(2, at(2025, 10, 27, 0, 0))};
    EXPECT_EQ(ids(PageViewRules::scopeTasks(tasks, PageTaskScope::today({}), kAutumnSunday, berlin())), uids({1}));
    EXPECT_EQ(ids(PageViewRules::scopeTasks(tasks, PageTaskScope::upcoming(false), kAutumnSunday, berlin())),
              uids({2}));
}

TEST(PageTaskScope, UpcomingStartsTomorrowAndTheRoadmapTakesEverything) {
    const QList<TaskItem> tasks{dueTask(1, at(2025, 3, 30, 23, 59)), dueTask(2, at(2025, 3, 31)), task(3),
                                completedTask(4, at(2025, 3, 30), at(2025, 4, 2))};
    EXPECT_EQ(ids(PageViewRules::scopeTasks(tasks, PageTaskScope::upcoming(false), kSpringSunday, berlin())),
              uids({2, 4}));
    EXPECT_EQ(ids(PageViewRules::scopeTasks(tasks, PageTaskScope::upcoming(true), kSpringSunday, berlin())),
              uids({1, 2, 3, 4}));
}

TEST(PageTaskScope, ProjectLabelAndAll) {
    TaskItem other = task(2);
    other.setProjectID(uid(901));
    TaskItem sub = task(3);
    sub.setParentID(uid(1));
    sub.setLabels({QStringLiteral("deep \t  work"), QStringLiteral("x")});
    TaskItem accent = task(4);
    accent.setLabels({QStringLiteral("Déep Work")});
    const QList<TaskItem> tasks{task(1), other, sub, accent};
    const CivilCalendar cal = berlin();
    EXPECT_EQ(ids(PageViewRules::scopeTasks(tasks, PageTaskScope::project(kProject), kSpringSunday, cal)),
              uids({1, 3, 4}));
    EXPECT_EQ(ids(PageViewRules::scopeTasks(tasks, PageTaskScope::label(QStringLiteral(" Deep Work ")), kSpringSunday,
                                            cal)),
              uids({3}));
    EXPECT_EQ(ids(PageViewRules::scopeTasks(tasks, PageTaskScope::all(), kSpringSunday, cal)), uids({1, 2, 3, 4}));
}

TEST(PageViewRules, LabelMatchKey) {
    const struct {
        const char* a;
        const char* b;
        bool match;
    } cases[] = {
        {"Deep  Work", "deep work", true},
        {" DEEP\tWORK ", "deep_work", true},
        {"Deep Work", "deepwork", false},
        {"Deep Work", "Déep Work", false},
        {"café", "cafe", false},
        {"Line\nbreak", "line break", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageViewRules::labelMatchKey(QString::fromUtf8(c.a)) == PageViewRules::labelMatchKey(QString::fromUtf8(c.b)),
                  c.match)
            << c.a << " / " << c.b;
    EXPECT_EQ(PageViewRules::labelMatchKey(QStringLiteral("  Deep  Work ")), QStringLiteral("deep_work"));
}

TEST(PageViewRulesTasks, RetainedTasksPassEveryFilter) {
    TaskItem t = completedTask(1, at(2025, 3, 1));
    t.setPriority(Priority::p1);
    O o;
    o.mark = O::Mark::needsYou;
    o.priorities = {Priority::p4};
    o.date = O::DateFilter::undated;
    o.labels = {QStringLiteral("none")};
    TaskIDs idSets;
    idSets.retained = {uid(1)};
    EXPECT_EQ(ids(select({t, task(2)}, o, idSets)), uids({1}));
}

TEST(PageViewRulesTasks, AMarkWithoutMarkedIDsKeepsOnlyRetainedTasks) {
    O o;
    o.mark = O::Mark::needsYou;
    TaskIDs idSets;
    idSets.retained = {uid(2)};
    EXPECT_EQ(ids(select({task(1), task(2), task(3)}, o, idSets)), uids({2}));
    idSets.markedIDs = {uid(3)};
    EXPECT_EQ(ids(select({task(1), task(2), task(3)}, o, idSets)), uids({2, 3}));
}

TEST(PageViewRulesTasks, PendingTasksCountAsCompleted) {
    const QList<TaskItem> tasks{dueTask(1, at(2025, 3, 30, 9, 0)), dueTask(2, at(2025, 3, 28))};
    TaskIDs idSets;
    idSets.pending = {uid(1), uid(2)};
    EXPECT_TRUE(select(tasks, O{}, idSets).isEmpty());
    // With completed shown and the today filter: due today passes, overdue does not.
    EXPECT_EQ(ids(select(tasks, withDate(O::DateFilter::today, true), idSets)), uids({1}));
}

TEST(PageViewRulesTasks, DateFilters) {
    const Instant now = at(2025, 3, 30, 12, 0);
    const QList<TaskItem> tasks{
        dueTask(1, at(2025, 3, 30, 11, 59), true),   // a minute ago
        dueTask(2, at(2025, 3, 30)),                 // today, no time
        dueTask(3, at(2025, 3, 29)),                 // yesterday, no time
        completedTask(4, at(2025, 3, 30), at(2025, 3, 29)),
        dueTask(5, at(2025, 3, 30, 13, 0), true),    // later today
        task(6),
        dueTask(7, at(2025, 3, 31)),                 // start of tomorrow
        completedTask(8, at(2025, 3, 30), at(2025, 3, 30, 9, 0)),
    };
    const struct {
        const char* name;
        O options;
        QList<QUuid> expected;
    } cases[] = {
        {"overdue", withDate(O::DateFilter::overdue, true), uids({1, 3})},
        {"today with completed", withDate(O::DateFilter::today, true), uids({1, 2, 3, 5, 8})},
        {"today without completed", withDate(O::DateFilter::today), uids({1, 2, 3, 5})},
        {"no date", withDate(O::DateFilter::undated, true), uids({6})},
        {"all", withDate(O::DateFilter::all, true), uids({1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(select(tasks, c.options, {}, now)), c.expected);
    }
}

TEST(PageViewRulesTasks, ThisWeekFollowsTheCalendarsFirstWeekday) {
    // Today is Sunday 30 March 2025.
    const QList<TaskItem> tasks{
        dueTask(1, at(2025, 3, 29)),        // yesterday: overdue never passes
        dueTask(2, at(2025, 3, 30, 0, 0)),  // start of today
        dueTask(3, at(2025, 3, 30, 22, 0)),
        dueTask(4, at(2025, 3, 31)),        // Monday
        dueTask(5, at(2025, 4, 5, 23, 0)),  // Saturday
        dueTask(6, at(2025, 4, 6)),         // next Sunday
    };
    const O week = withDate(O::DateFilter::week, true);
    EXPECT_EQ(ids(select(tasks, week, {}, kSpringSunday, berlin(2))), uids({2, 3}));
    EXPECT_EQ(ids(select(tasks, week, {}, kSpringSunday, berlin(1))), uids({2, 3, 4, 5}));
}

TEST(PageViewRulesTasks, ProjectPriorityAndLabelFilters) {
    TaskItem a = task(1);
    a.setPriority(Priority::p1);
    a.setLabels({QStringLiteral("deep   work")});
    TaskItem b = task(2);
    b.setPriority(Priority::p2);
    b.setLabels({QStringLiteral("deepwork")});
    TaskItem c = task(3);
    c.setProjectID(uid(901));
    c.setLabels({QStringLiteral("Déep Work")});
    TaskItem d = task(4);  // no labels
    const QList<TaskItem> tasks{a, b, c, d};

    O labels;
    labels.labels = {QStringLiteral("Deep Work")};
    EXPECT_EQ(ids(select(tasks, labels)), uids({1}));
    O priorities;
    priorities.priorities = {Priority::p2, Priority::p4};
    EXPECT_EQ(ids(select(tasks, priorities)), uids({2, 3, 4}));
    O projects;
    projects.projects = {uid(901)};
    EXPECT_EQ(ids(select(tasks, projects)), uids({3}));
}

TEST(PageViewRulesTasks, WhoFilters) {
    TaskItem working = task(1);
    working.setStatus(TaskStatus::working);
    TaskItem owners = task(2);
    const TaskItem needsOwner = task(3);
    const QList<TaskItem> tasks{working, owners, needsOwner};
    TaskIDs idSets;
    idSets.needsYouIDs = {uid(3)};
    auto who = [](O::Who w) {
        O o;
        o.who = w;
        return o;
    };
    EXPECT_EQ(ids(select(tasks, who(O::Who::all), idSets)), uids({1, 2, 3}));
    EXPECT_EQ(ids(select(tasks, who(O::Who::mine), idSets)), uids({2, 3}));
    EXPECT_EQ(ids(select(tasks, who(O::Who::kiv), idSets)), uids({1}));
    EXPECT_EQ(ids(select(tasks, who(O::Who::work), idSets)), uids({1, 3}));
}

TEST(PageViewRulesTasks, SortsKeepTiesInInputOrderInBothDirections) {
    TaskItem t10 = dueTask(1, at(2025, 4, 2));
    t10.setContent(QStringLiteral("Task 10"));
    TaskItem undated = task(2, QStringLiteral("apple"));
    TaskItem t2 = dueTask(3, at(2025, 4, 1));
    t2.setContent(QStringLiteral("Task 2"));
    TaskItem banana = dueTask(4, at(2025, 4, 1));  // same due as 3
    banana.setContent(QStringLiteral("Banana"));
    const QList<TaskItem> tasks{t10, undated, t2, banana};

    auto sorted = [](O::Sort s, bool descending) {
        O o;
        o.sort = s;
        o.descending = descending;
        return o;
    };
    EXPECT_EQ(ids(select(tasks, sorted(O::Sort::date, false))), uids({3, 4, 1, 2}));
    EXPECT_EQ(ids(select(tasks, sorted(O::Sort::date, true))), uids({2, 1, 3, 4}));
    EXPECT_EQ(ids(select(tasks, sorted(O::Sort::name, false))), uids({2, 4, 3, 1}));
    EXPECT_EQ(ids(select(tasks, sorted(O::Sort::name, true))), uids({1, 3, 4, 2}));
    EXPECT_EQ(ids(select(tasks, sorted(O::Sort::added, true))), uids({4, 3, 2, 1}));
    // Every priority is p4: the order stays as given, ascending or descending.
    EXPECT_EQ(ids(select(tasks, sorted(O::Sort::priority, true))), uids({1, 2, 3, 4}));
    // Without `sorted` the options' sort is not applied.
    EXPECT_EQ(ids(select(tasks, sorted(O::Sort::name, false), {}, kSpringSunday, berlin(), false)), uids({1, 2, 3, 4}));
}

TEST(PageViewRules, IsKivWorkRulesApplyInOrder) {
    auto make = [](auto change) {
        TaskItem t = task(1);
        change(t);
        return t;
    };
    const QSet<QUuid> none;
    const QSet<QUuid> one{uid(1)};
    const struct {
        const char* name;
        TaskItem task;
        QSet<QUuid> agent, pending, owner;
        bool expected;
    } cases[] = {
        {"completed by Kiv, in owner ids", make([](TaskItem& t) {
             t.setCompletedAt(Instant{1});
             t.setCompletedByOrlo(true);
         }),
         none, none, one, true},
        {"completed by the owner, agent id and working",
         make([](TaskItem& t) {
             t.setCompletedAt(Instant{1});
             t.setCompletedByOrlo(false);
             t.setStatus(TaskStatus::working);
         }),
         one, none, none, false},
        {"completed, flag absent", make([](TaskItem& t) { t.setCompletedAt(Instant{1}); }), one, none, none, false},
        {"pending, completed by Kiv", make([](TaskItem& t) { t.setCompletedByOrlo(true); }), none, one, one, true},
        {"pending, flag absent, working", make([](TaskItem& t) { t.setStatus(TaskStatus::working); }), none, one,
         none, false},
        {"owner and agent ids", make([](TaskItem&) {}), one, none, one, false},
        {"agent id though unread", make([](TaskItem& t) { t.setUnread(true); }), one, none, none, true},
        {"unread and working", make([](TaskItem& t) {
             t.setUnread(true);
             t.setStatus(TaskStatus::working);
         }),
         none, none, none, false},
        {"returned hand-off while working", make([](TaskItem& t) {
             t.setResult(result(true));
             t.setStatus(TaskStatus::working);
         }),
         none, none, none, false},
        {"needs approval", make([](TaskItem& t) { t.setStatus(TaskStatus::needsApproval); }), none, none, none, true},
        {"a result without hand-off", make([](TaskItem& t) { t.setResult(result(false)); }), none, none, none, true},
        {"an open question", make([](TaskItem& t) {
             t.setQuestion(AgentQuestion(QStringLiteral("?"), {}, true, std::nullopt));
         }),
         none, none, none, true},
        {"an answered question, blocked", make([](TaskItem& t) {
             t.setQuestion(AgentQuestion(QStringLiteral("?"), {}, true, QStringLiteral("yes")));
             t.setStatus(TaskStatus::blocked);
         }),
         none, none, none, false},
        {"unread false counts as not unread", make([](TaskItem& t) {
             t.setUnread(false);
             t.setStatus(TaskStatus::working);
         }),
         none, none, none, true},
        {"plain open task", make([](TaskItem&) {}), none, none, none, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageViewRules::isKivWork(c.task, c.agent, c.pending, c.owner), c.expected) << c.name;
}
