#include "QiroCore/Rules/RoadmapLayout.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

Instant day(int y, int mo, int d) { return at(y, mo, d); }

TaskItem spanning(int n, std::optional<Instant> start, std::optional<Instant> due) {
    TaskItem t = task(n);
    t.setStartDate(start);
    if (due)
        t.setDue(Due(*due, true, QString(), false));
    return t;
}

}  // namespace

TEST(RoadmapSpan, SpanOfATask) {
    const CivilCalendar cal = berlin();
    const struct {
        const char* name;
        TaskItem task;
        std::optional<RoadmapSpan> expected;
    } cases[] = {
        {"no dates", spanning(1, std::nullopt, std::nullopt), std::nullopt},
        {"due at 17:30 only", spanning(1, std::nullopt, at(2025, 3, 12, 17, 30)),
         RoadmapSpan{day(2025, 3, 12), day(2025, 3, 12)}},
        {"start only", spanning(1, at(2025, 3, 12, 9, 0), std::nullopt), RoadmapSpan{day(2025, 3, 12), day(2025, 3, 12)}},
        {"start three days after the due", spanning(1, at(2025, 3, 15), at(2025, 3, 12, 8, 0)),
         RoadmapSpan{day(2025, 3, 12), day(2025, 3, 12)}},
        {"start before the due", spanning(1, at(2025, 3, 10, 9, 0), at(2025, 3, 12, 8, 0)),
         RoadmapSpan{day(2025, 3, 10), day(2025, 3, 12)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoadmapSpan::forTask(c.task, cal), c.expected) << c.name;
}

TEST(RoadmapSpan, DaysShiftAndResizeAcrossDaylightSaving) {
    const CivilCalendar cal = berlin();
    // Monday 24 March to Sunday 30 March 2025, the week Berlin springs forward.
    const RoadmapSpan week{day(2025, 3, 24), day(2025, 3, 30)};
    EXPECT_EQ(week.days(cal), 7);
    EXPECT_EQ((RoadmapSpan{day(2025, 3, 24), day(2025, 3, 24)}.days(cal)), 1);
    EXPECT_EQ(week.shifted(0, cal), week);
    EXPECT_EQ(week.shifted(-3, cal), (RoadmapSpan{day(2025, 3, 21), day(2025, 3, 27)}));
    // Moving across the change keeps both ends at midnight, not 23 or 25 hours later.
    EXPECT_EQ(week.shifted(1, cal), (RoadmapSpan{day(2025, 3, 25), day(2025, 3, 31)}));

    EXPECT_EQ(week.resized(RoadmapEdge::end, at(2025, 3, 22, 14, 0), cal), (RoadmapSpan{day(2025, 3, 24), day(2025, 3, 24)}));
    EXPECT_EQ(week.resized(RoadmapEdge::start, at(2025, 4, 2, 14, 0), cal), (RoadmapSpan{day(2025, 3, 30), day(2025, 3, 30)}));
    EXPECT_EQ(week.resized(RoadmapEdge::end, at(2025, 4, 2, 14, 0), cal), (RoadmapSpan{day(2025, 3, 24), day(2025, 4, 2)}));
    EXPECT_EQ(week.resized(RoadmapEdge::start, at(2025, 3, 26, 1, 0), cal), (RoadmapSpan{day(2025, 3, 26), day(2025, 3, 30)}));
}

TEST(RoadmapDate, DaysForWidth) {
    const struct {
        double width;
        std::int64_t days;
    } cases[] = {{6, 1}, {5.9, 0}, {-6, -1}, {18, 2}, {0, 0}, {-5.9, 0}, {1e300, 9200000000000000000}};
    for (const auto& c : cases)
        EXPECT_EQ(RoadmapDate::daysForWidth(c.width), c.days) << c.width;
    EXPECT_EQ(RoadmapDate::daysForWidth(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(RoadmapDate, WeeksStartOnMondayWhateverTheFirstWeekday) {
    for (int firstWeekday : {1, 2}) {
        SCOPED_TRACE(firstWeekday);
        const CivilCalendar cal = berlin(firstWeekday);
        EXPECT_EQ(RoadmapDate::weekStart(at(2025, 3, 30, 12, 0), cal), day(2025, 3, 24));  // a Sunday
        EXPECT_EQ(RoadmapDate::weekStart(at(2025, 3, 24, 23, 0), cal), day(2025, 3, 24));  // a Monday
    }
}

TEST(RoadmapDate, DayCountAndAddingDays) {
    const CivilCalendar cal = berlin();
    EXPECT_EQ(RoadmapDate::dayCount(at(2025, 3, 29, 23, 0), at(2025, 3, 30, 1, 0), cal), 1);
    EXPECT_EQ(RoadmapDate::dayCount(at(2025, 3, 30, 1, 0), at(2025, 3, 29, 23, 0), cal), -1);
    EXPECT_EQ(RoadmapDate::dayCount(day(2025, 3, 1), day(2025, 4, 1), cal), 31);
    EXPECT_EQ(RoadmapDate::addingDays(2, at(2025, 10, 25, 18, 0), cal), day(2025, 10, 27));
}

TEST(RoadmapSpan, PiecesSplitAtMondays) {
    const CivilCalendar cal = berlin(1);
    const QList<RoadmapPiece> whole = RoadmapSpan{day(2025, 3, 24), day(2025, 3, 30)}.pieces(cal);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole[0], (RoadmapPiece{day(2025, 3, 24), day(2025, 3, 24), day(2025, 3, 30), true, true}));

    const QList<RoadmapPiece> two = RoadmapSpan{day(2025, 3, 30), day(2025, 3, 31)}.pieces(cal);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], (RoadmapPiece{day(2025, 3, 24), day(2025, 3, 30), day(2025, 3, 30), true, false}));
    EXPECT_EQ(two[1], (RoadmapPiece{day(2025, 3, 31), day(2025, 3, 31), day(2025, 3, 31), false, true}));

    const QList<RoadmapPiece> three = RoadmapSpan{day(2025, 3, 27), day(2025, 4, 8)}.pieces(cal);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[1].start, day(2025, 3, 31));
    EXPECT_EQ(three[1].end, day(2025, 4, 6));
    EXPECT_EQ(three[2].end, day(2025, 4, 8));
}

TEST(RoadmapGroup, LanesByProjectOrderWithDatedTasksInRoadmapOrder) {
    const CivilCalendar cal = berlin();
    auto in = [](TaskItem t, int projectN, double childOrder = 0) {
        t.setProjectID(uid(projectN));
        t.setChildOrder(childOrder);
        return t;
    };
    TaskItem done = in(spanning(7, std::nullopt, at(2025, 3, 3)), 3);
    done.setCompletedAt(at(2025, 3, 4));
    const QList<Project> projects{project(1, "Parent", 5), project(2, "Child", 1, uid(1)), project(3, "Done only", 0),
                                  project(4, "Undated only", 9), project(5, "Nothing", 2)};
    const QList<TaskItem> tasks{
        in(spanning(1, std::nullopt, at(2025, 3, 12, 9, 0)), 1, 2),
        in(spanning(2, at(2025, 3, 12, 20, 0), std::nullopt), 1, 1),  // same first day, smaller childOrder
        in(spanning(3, at(2025, 3, 10), at(2025, 3, 14)), 1, 9),       // starts earlier
        in(task(4), 1),                                                 // undated
        in(spanning(5, std::nullopt, at(2025, 3, 12)), 1, 1),          // ties with 2 on both keys
        in(spanning(6, std::nullopt, at(2025, 3, 20)), 2),
        done,
        in(task(8), 4),
        in(task(9), 4),
    };

    const QList<RoadmapGroup> lanes = RoadmapGroup::groups(tasks, projects, cal, true, true);
    QList<QUuid> laneIDs;
    for (const RoadmapGroup& g : lanes)
        laneIDs.append(g.project.id);
    EXPECT_EQ(laneIDs, uids({3, 2, 1, 4}));
    EXPECT_EQ(ids(lanes[2].tasks), uids({3, 2, 5, 1}));
    EXPECT_EQ(lanes[2].undated, 1);
    EXPECT_TRUE(lanes[3].tasks.isEmpty());
    EXPECT_EQ(lanes[3].undated, 2);

    const QList<RoadmapGroup> openOnly = RoadmapGroup::groups(tasks, projects, cal, false, false);
    laneIDs.clear();
    for (const RoadmapGroup& g : openOnly)
        laneIDs.append(g.project.id);
    EXPECT_EQ(laneIDs, uids({2, 1}));
}
