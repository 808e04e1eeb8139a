// The date control's actions: the day-precise minimum, picking a day that
// keeps the time, typed phrases and times (pinned en_US and de_DE, a Berlin
// DST gap), arrow moves; the wrap-around step and the month grid.

#include "QiroDesign/Controls/KivDateActions.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

const CivilCalendar kBerlin(QStringLiteral("Europe/Berlin"), 2);

Instant at(int y, int mo, int d, int h = 0, int mi = 0) {
    return kBerlin.instant(CivilDate{y, mo, d}, h, mi);
}

std::string show(Instant t) {
    const CivilDateTime c = kBerlin.components(t);
    return c.date.isoString().toStdString() + QStringLiteral(" %1:%2").arg(c.hour, 2, 10, QLatin1Char('0'))
                                                  .arg(c.minute, 2, 10, QLatin1Char('0')).toStdString();
}

class DateActions : public ::testing::Test {
protected:
    KivDateActions actions(std::optional<Instant> minimum = {}, bool includesTime = false, QString locale = "en_US") {
        KivDateActions a;
        a.selection = &selection;
        a.calendar = kBerlin;
        a.minimum = minimum;
        a.includesTime = includesTime;
        a.now = now;
        a.locale = locale;
        return a;
    }

    Instant now = at(2026, 3, 9, 10, 0);  // Monday
    Instant selection = at(2026, 3, 5, 14, 30);
};

TEST_F(DateActions, TheMinimumCountsDaysNotTimes) {
    EXPECT_TRUE(actions().allows(at(1990, 1, 1)));
    const auto a = actions(at(2026, 3, 9, 15, 0));
    EXPECT_TRUE(a.allows(at(2026, 3, 9, 9, 0)));
    EXPECT_TRUE(a.allows(at(2026, 3, 10, 0, 0)));
    EXPECT_FALSE(a.allows(at(2026, 3, 8, 23, 59)));
}

TEST_F(DateActions, ChoosingADayKeepsTheTimeOfDay) {
    for (const bool includesTime : {true, false}) {
        selection = at(2026, 3, 5, 14, 30);
        auto a = actions({}, includesTime);
        EXPECT_TRUE(a.choose(at(2026, 3, 9, 8, 0)));
        EXPECT_EQ(show(selection), "2026-03-09 14:30");
    }
    auto limited = actions(at(2026, 3, 7));
    EXPECT_FALSE(limited.choose(at(2026, 3, 6)));
    EXPECT_EQ(show(selection), "2026-03-09 14:30") << "a refused day changes nothing";
}

TEST_F(DateActions, TypedPhrases) {
    struct Case {
        const char* phrase;
        bool includesTime;
        std::optional<Instant> minimum;
        const char* result;  // null: refused
    };
    const Case cases[] = {
        {"tomorrow 9am", true, {}, "2026-03-10 09:00"},
        {"tomorrow 9am", false, {}, "2026-03-10 14:30"},
        {"friday", true, {}, "2026-03-13 14:30"},
        {"flibbertigibbet", true, {}, nullptr},
        {"yesterday", false, at(2026, 3, 9), nullptr},
        {"today 8am", true, at(2026, 3, 9, 12, 0), "2026-03-09 08:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        selection = at(2026, 3, 5, 14, 30);
        auto a = actions(c.minimum, c.includesTime);
        EXPECT_EQ(a.applyPhrase(QString::fromLatin1(c.phrase)), c.result != nullptr);
        EXPECT_EQ(show(selection), c.result ? c.result : "2026-03-05 14:30");
    }
}

TEST_F(DateActions, TypedTimesInPinnedLocales) {
    struct Case {
        const char* locale;
        const char* text;
        const char* result;  // null: refused, selection unchanged
    };
    const Case cases[] = {
        {"en_US", "9:30 PM", "2026-03-05 21:30"},  // the locale's short time
        {"en_US", "21:30", "2026-03-05 21:30"},    // the 24-hour reading
        {"en_US", "7:05", "2026-03-05 07:05"},
        {"de_DE", "21:30", "2026-03-05 21:30"},
        {"de_DE", "9:30 PM", nullptr},
        {"en_US", "24:00", nullptr},
        {"en_US", "9:60", nullptr},
        {"en_US", ":30", nullptr},
        {"en_US", "9:", nullptr},
        {"en_US", "9:30:15", nullptr},
        {"en_US", "9", nullptr},
        {"en_US", " 9:30", nullptr},  // not trimmed
        {"en_US", "9:3O", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " '" + c.text + "'");
        selection = at(2026, 3, 5, 14, 30);
        auto a = actions({}, true, QString::fromLatin1(c.locale));
        EXPECT_EQ(a.applyTime(QString::fromLatin1(c.text)), c.result != nullptr);
        EXPECT_EQ(show(selection), c.result ? c.result : "2026-03-05 14:30");
    }
}

// 29 March 2026: Berlin's clocks jump from 02:00 to 03:00, so 02:30 does
// not exist that day and becomes the next time that does, 03:00.
TEST_F(DateActions, ATimeInTheSpringGapBecomesTheNextValidTime) {
    for (const char* typed : {"2:30", "02:30"}) {
        selection = at(2026, 3, 29, 12, 0);
        auto a = actions({}, true, QStringLiteral("de_DE"));
        EXPECT_TRUE(a.applyTime(QString::fromLatin1(typed)));
        EXPECT_EQ(show(selection), "2026-03-29 03:00");
    }
    // Picking that day for a 02:30 selection does the same.
    const Instant halfPastTwo = at(2026, 3, 28, 2, 30);
    EXPECT_EQ(show(combineDayAndTime(at(2026, 3, 29), halfPastTwo, kBerlin)), "2026-03-29 03:00");
    // The repeated hour in October takes its first occurrence (summer time).
    const Instant repeated = combineDayAndTime(at(2026, 10, 25), at(2026, 10, 24, 2, 30), kBerlin);
    EXPECT_EQ(kBerlin.utcOffsetSeconds(repeated), 7200);
}

TEST_F(DateActions, ArrowsStepDaysAndWeeksAndStopAtTheMinimum) {
    selection = at(2026, 3, 9, 14, 30);
    auto a = actions(at(2026, 3, 4));
    const auto right = a.move(at(2026, 3, 9), MoveDirection::right);
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(show(*right), "2026-03-10 00:00");
    EXPECT_EQ(show(selection), "2026-03-10 14:30");
    // From the focused day, not the selection.
    const auto up = a.move(at(2026, 3, 31), MoveDirection::up);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(show(*up), "2026-03-24 00:00");
    EXPECT_EQ(show(*a.move(at(2026, 3, 31), MoveDirection::down)), "2026-04-07 00:00");
    EXPECT_EQ(show(*a.move(at(2026, 3, 31), MoveDirection::right)), "2026-04-01 00:00");
    // A week back from the 10th lands before the minimum (the 4th): nothing moves.
    selection = at(2026, 3, 10, 14, 30);
    EXPECT_FALSE(a.move(at(2026, 3, 10), MoveDirection::up).has_value());
    EXPECT_EQ(show(selection), "2026-03-10 14:30");
    EXPECT_FALSE(a.move(at(2026, 3, 10), MoveDirection::other).has_value());
}

TEST(KivStepIndex, WrapsRoundBothEnds) {
    struct Case {
        std::optional<int> from;
        MoveDirection direction;
        int count;
        std::optional<int> result;
    };
    const Case cases[] = {
        {std::nullopt, MoveDirection::up, 5, 4}, {std::nullopt, MoveDirection::down, 5, 1},
        {4, MoveDirection::down, 5, 0},          {0, MoveDirection::up, 5, 4},
        {2, MoveDirection::right, 5, 3},         {2, MoveDirection::left, 5, 3},
        {0, MoveDirection::down, 1, 0},          {std::nullopt, MoveDirection::down, 1, 0},
        {3, MoveDirection::down, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kivStepIndex(c.from, c.direction, c.count), c.result)
            << c.from.value_or(-1) << " " << int(c.direction) << " " << c.count;
}

TEST(MonthGridDays, SixWeeksFromTheFirstWeekday) {
    struct Case {
        int year, month, firstWeekday;
        const char* first;  // the grid's first day
        int lead;           // days of the previous month
    };
    const Case cases[] = {
        {2026, 2, 1, "2026-02-01", 0},   // the 1st is a Sunday: no lead
        {2026, 2, 2, "2026-01-26", 6},   // weeks from Monday
        {2026, 8, 1, "2026-07-26", 6},   // 31 days from a Saturday
        {2026, 3, 2, "2026-02-23", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + " first weekday " +
                     std::to_string(c.firstWeekday));
        const CivilCalendar calendar(QStringLiteral("Europe/Berlin"), c.firstWeekday);
        const QList<Instant> days = monthGridDays(calendar.instant(CivilDate{c.year, c.month, 17}, 15), calendar);
        ASSERT_EQ(days.size(), 42);
        EXPECT_EQ(calendar.date(days.first()).isoString().toStdString(), c.first);
        EXPECT_EQ(calendar.weekday(days.first()), c.firstWeekday);
        int lead = 0;
        while (calendar.date(days[lead]).month != c.month)
            ++lead;
        EXPECT_EQ(lead, c.lead);
        for (qsizetype i = 1; i < days.size(); ++i)
            EXPECT_EQ(calendar.daysBetween(days[i - 1], days[i]), 1);
        for (const Instant day : days)
            EXPECT_EQ(calendar.startOfDay(day), day);
    }
    // February 2026 starts on the first weekday: 42 - 28 days of March follow.
    const CivilCalendar sunday(QStringLiteral("Europe/Berlin"), 1);
    const QList<Instant> february = monthGridDays(sunday.instant(CivilDate{2026, 2, 1}), sunday);
    EXPECT_EQ(std::count_if(february.begin(), february.end(), [&](Instant d) { return sunday.date(d).month == 3; }), 14);
    // August 2026 (31 days from a Saturday) reaches into September only in its sixth row.
    const QList<Instant> august = monthGridDays(sunday.instant(CivilDate{2026, 8, 1}), sunday);
    for (int i = 0; i < 35; ++i)
        EXPECT_NE(sunday.date(august[i]).month, 9) << i;
    EXPECT_EQ(sunday.date(august[41]).isoString(), QStringLiteral("2026-09-05"));
}

}  // namespace
}  // namespace qiro
