// The words the store writes for dates: a moved due's day in the store's zone
// and the owner's locale, and the end phrase of recurring words rewritten as a
// numeric date.

#include "DatesSupport.h"

#include "QiroCore/Store/StoreDays.h"

namespace qiro {
namespace {

using namespace datestest;

// Regression: the words of a moved due were written in the process's zone, so a
// store kept in a zone far from it wrote the neighbouring day. The tests run with
// TZ=UTC; each case's day starts or ends on another UTC day.
TEST(DueWordsTest, WordsNameTheDayOfTheStoresZone) {
    struct Case {
        const char* name;
        const char* zone;
        CivilDateTime wall;
        const char* words;
    };
    const Case cases[] = {
        {"kathmandu_start_of_day", "Asia/Kathmandu", {{2026, 3, 5}, 0, 0}, "Mar 5, 2026"},
        {"new_york_late_evening", "America/New_York", {{2026, 3, 5}, 23, 30}, "Mar 5, 2026"},
        {"lord_howe_start_of_day", "Australia/Lord_Howe", {{2026, 10, 4}, 0, 0}, "Oct 4, 2026"},
        {"berlin_start_of_day", "Europe/Berlin", {{2026, 3, 29}, 0, 0}, "Mar 29, 2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CivilCalendar cal = calendar(QString::fromLatin1(c.zone));
        EXPECT_EQ(storedays::dayWords(cal.instant(c.wall), cal), QString::fromUtf8(c.words));
    }
}

// The same through the store: planning a task in Kathmandu on another day.
TEST_F(DatesFixture, MovedDueWordsUseTheStoresZone) {
    zone = QStringLiteral("Asia/Kathmandu");
    const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 5)));
    open();
    ASSERT_TRUE(store->placeBlock(
        DayBlock(QUuid::createUuid(), day(2026, 3, 6), DaySpan{480, 540}, DayBlock::Kind::task(t.id()))));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 6), false, QStringLiteral("Mar 6, 2026"), false));
    EXPECT_EQ(store->dayWords(day(2026, 3, 6)), QStringLiteral("Mar 6, 2026"));
}

TEST_F(DatesFixture, RecurrenceEndPhrases) {
    struct Case {
        const char* name;
        const char* words;
        const char* rewritten;
    };
    // Today is Tue 2026-03-10.
    const Case cases[] = {
        {"for_weeks_counts_from_now", "every day for 2 weeks", "every day ending 3/24/2026"},
        {"ending_a_date", "every monday ending april 6", "every monday ending 4/6/2026"},
        {"and_ends", "every week and ends may 1", "every week ending 5/1/2026"},
        {"upper_case_for", "every day FOR 3 days", "every day ending 3/13/2026"},
        {"no_end_phrase", "every monday", "every monday"},
        {"end_phrase_is_no_date", "every monday ending whenever", "every monday ending whenever"},
        {"end_phrase_recurs", "every monday for every day", "every monday for every day"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store->rewriteRecurrenceEnd(QString::fromUtf8(c.words)), QString::fromUtf8(c.rewritten));
    }
}

}  // namespace
}  // namespace qiro
