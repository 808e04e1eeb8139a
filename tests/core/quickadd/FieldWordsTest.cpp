// Fields written back as words, and those words read back by the parser.

#include "QuickAddTestSupport.h"

#include "QiroCore/QuickAdd/FieldWords.h"

#include <random>

namespace qiro {
namespace {

using FieldWords::Fields;
using ReminderKind = Reminder::Kind;

// Now is Saturday 12 December 2026, 10:00 in Berlin.
class FieldWordsAt : public ::testing::Test {
protected:
    CivilCalendar calendar{QStringLiteral("Europe/Berlin"), 2};
    Instant now = at(2026, 12, 12, 10);
    DateParser dateParser{calendar};

    Instant at(int y, int m, int d, int h = 0, int min = 0) const {
        return calendar.instant(CivilDate{y, m, d}, h, min);
    }
    QString due(Instant date, bool hasTime) const { return FieldWords::dueWords(date, hasTime, calendar, now); }
};

TEST_F(FieldWordsAt, DueWords) {
    struct Case {
        const char* name;
        Instant date;
        bool hasTime;
        const char* words;
    };
    const Case cases[] = {
        {"today", at(2026, 12, 12), false, "today"},
        {"today at noon", at(2026, 12, 12, 12), true, "today 12pm"},
        {"yesterday carries the year", at(2026, 12, 11), false, "dec 11 2026"},
        {"tomorrow at nine", at(2026, 12, 13, 9), true, "tomorrow 9am"},
        {"monday", at(2026, 12, 14), false, "mon"},
        {"friday with a time", at(2026, 12, 18, 15, 30), true, "fri 3:30pm"},
        {"a week ahead", at(2026, 12, 19), false, "dec 19"},
        {"a year ahead carries the year", at(2027, 12, 12), false, "dec 12 2027"},
        {"a day short of a year", at(2027, 12, 11, 10), true, "dec 11 10am"},
        {"far ahead", at(2028, 1, 3), false, "jan 3 2028"},
        {"long past", at(2020, 2, 29), false, "feb 29 2020"},
        {"midnight", at(2026, 12, 24, 0), true, "dec 24 12am"},
    };
    for (const Case& c : cases) EXPECT_EQ(due(c.date, c.hasTime), QString::fromLatin1(c.words)) << c.name;
}

TEST_F(FieldWordsAt, WeekdaysThatAreWordsAreWrittenInFull) {
    // From Tuesday 15 December: Saturday is four days ahead, Sunday five.
    now = at(2026, 12, 15, 8);
    EXPECT_EQ(due(at(2026, 12, 19), false), QStringLiteral("saturday"));
    EXPECT_EQ(due(at(2026, 12, 19, 10), true), QStringLiteral("sat 10am"));
    EXPECT_EQ(due(at(2026, 12, 20), false), QStringLiteral("sunday"));
    EXPECT_EQ(due(at(2026, 12, 16), false), QStringLiteral("tomorrow"));
    EXPECT_EQ(due(at(2026, 12, 17), false), QStringLiteral("thu"));
    EXPECT_EQ(due(at(2026, 12, 21), false), QStringLiteral("mon"));
}

TEST_F(FieldWordsAt, TimeAndDurationWords) {
    EXPECT_EQ(FieldWords::timeWords(at(2026, 1, 1, 12), calendar), QStringLiteral("12pm"));
    EXPECT_EQ(FieldWords::timeWords(at(2026, 1, 1, 0), calendar), QStringLiteral("12am"));
    EXPECT_EQ(FieldWords::timeWords(at(2026, 1, 1, 15, 5), calendar), QStringLiteral("3:05pm"));
    EXPECT_EQ(FieldWords::timeWords(at(2026, 1, 1, 9, 0), calendar), QStringLiteral("9am"));
    EXPECT_EQ(FieldWords::timeWords(at(2026, 1, 1, 23, 59), calendar), QStringLiteral("11:59pm"));

    EXPECT_EQ(FieldWords::durationWords(45), QStringLiteral("45m"));
    EXPECT_EQ(FieldWords::durationWords(60), QStringLiteral("1h"));
    EXPECT_EQ(FieldWords::durationWords(90), QStringLiteral("1h30"));
    EXPECT_EQ(FieldWords::durationWords(65), QStringLiteral("1h5"));
    EXPECT_EQ(FieldWords::durationWords(120), QStringLiteral("2h"));
}

TEST_F(FieldWordsAt, ReminderWords) {
    struct Case {
        std::int64_t minutes;
        const char* words;
    };
    const Case cases[] = {
        {0, "remind at time"},
        {30, "remind 30m before"},
        {60, "remind 1h before"},
        {65, "remind 1h5 before"},
        {90, "remind 1h30 before"},
        {1440, "remind 1d before"},
        {2880, "remind 2d before"},
        {43200, "remind 30d before"},
        // Past the one-word limits (24 hours, 30 days): a number and a unit.
        {1500, "remind 25 hours before"},
        {1501, "remind 1501 min before"},
        {44640, "remind 31 days before"},
        // After the due time.
        {-30, "remind -30 min before"},
        {-120, "remind -2 hours before"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldWords::reminderWords(ReminderKind::relative(c.minutes), std::nullopt, calendar, now),
                  QString::fromLatin1(c.words))
            << c.minutes;

    const Instant dueDay = at(2026, 12, 18);
    EXPECT_EQ(FieldWords::reminderWords(ReminderKind::absolute(at(2026, 12, 18, 9)), dueDay, calendar, now),
              QStringLiteral("remind 9am"));
    EXPECT_EQ(FieldWords::reminderWords(ReminderKind::absolute(at(2026, 12, 17, 9)), dueDay, calendar, now),
              QStringLiteral("remind thu 9am"));
    EXPECT_EQ(FieldWords::reminderWords(ReminderKind::absolute(at(2027, 3, 3, 9)), dueDay, calendar, now),
              QStringLiteral("remind mar 3 9am"));
    EXPECT_EQ(FieldWords::reminderWords(ReminderKind::absolute(at(2026, 12, 18, 9)), std::nullopt, calendar, now),
              QStringLiteral("remind fri 9am"));
}

TEST_F(FieldWordsAt, Text) {
    Fields f;
    EXPECT_EQ(FieldWords::text(f, dateParser, now), QString()) << "p4 alone is not written";

    f.due = Due(at(2026, 12, 13, 9), true, QStringLiteral("tmrw 9"), false);
    f.priority = Priority::p1;
    f.labels = {QStringLiteral("errand")};
    f.reminders = {ReminderKind::relative(30)};
    f.duration = 90;
    EXPECT_EQ(FieldWords::text(f, dateParser, now), QStringLiteral("tomorrow 9am p1 @errand 1h30 remind 30m before"));

    f.startDate = at(2026, 12, 14);
    EXPECT_EQ(FieldWords::text(f, dateParser, now),
              QStringLiteral("tomorrow 9am starts mon p1 @errand 1h30 remind 30m before"));

    // A recurring due is its phrase, even when the next date is today; a start
    // goes before it, where the recurrence cannot claim it.
    f.due = Due(at(2026, 12, 12), false, QStringLiteral("every day"), true);
    EXPECT_EQ(FieldWords::text(f, dateParser, now),
              QStringLiteral("starts mon every day p1 @errand 1h30 remind 30m before"));
}

TEST_F(FieldWordsAt, FieldsOfAParse) {
    QuickAddResult r;
    r.due = Due(at(2026, 12, 13), false, QStringLiteral("tomorrow"), false);
    r.explicitNoDate = true;
    r.reminders = {ReminderKind::relative(10)};
    r.explicitNoReminder = true;
    r.startDate = at(2026, 12, 14, 13, 45);
    r.labels = {QStringLiteral("x")};
    r.duration = 15;
    const Fields f(r, dateParser);
    EXPECT_FALSE(f.due);
    EXPECT_TRUE(f.reminders.isEmpty());
    EXPECT_EQ(f.startDate, at(2026, 12, 14));
    EXPECT_EQ(f.priority, Priority::p4);
    EXPECT_EQ(f.labels, QStringList{QStringLiteral("x")});
    EXPECT_EQ(f.duration, 15);

    Fields other = f;
    EXPECT_EQ(f, other);
    other.labels = {QStringLiteral("X")};
    EXPECT_NE(f, other);
}

// Regression: "remind 25h before" and "remind 31d before" were printed for
// 1500 minutes and 31 days, which the reminder reader rejects (hours over 24,
// days over 30); the reminder was lost from the field line, "25h" was read as
// a duration, and the reminder could not be removed there.
TEST_F(FieldWordsAt, LongRemindersReadBack) {
    QuickAddParser parser(dateParser);
    for (const std::int64_t minutes : {1500LL, 44640LL, 1441LL, 100000LL, -30LL, -1440LL}) {
        Fields f;
        f.due = Due(at(2026, 12, 20, 9), true, FieldWords::dueWords(at(2026, 12, 20, 9), true, calendar, now), false);
        f.reminders = {ReminderKind::relative(minutes)};
        const QString line = FieldWords::text(f, dateParser, now);
        const auto parsed = parser.parse(line, {}, now, {}, std::nullopt, QuickAddMode::fields);
        EXPECT_EQ(parsed.content, QString()) << line.toStdString();
        EXPECT_EQ(parsed.reminders, QList<ReminderKind>{ReminderKind::relative(minutes)}) << line.toStdString();
        EXPECT_FALSE(parsed.duration) << line.toStdString();
        EXPECT_EQ(Fields(parsed, dateParser), f) << line.toStdString();
    }
}

// Regression: a reminder at a time of the due day followed by a whole-hour
// duration ("remind 9am 2h") was read as one date phrase, "in two hours".
TEST_F(FieldWordsAt, DurationIsNotTakenIntoAReminder) {
    QuickAddParser parser(dateParser);
    Fields f;
    f.due = Due(at(2026, 12, 12), false, QStringLiteral("today"), false);
    f.reminders = {ReminderKind::absolute(at(2026, 12, 12, 9))};
    f.duration = 120;
    const QString line = FieldWords::text(f, dateParser, now);
    EXPECT_EQ(line, QStringLiteral("today 2h remind 9am"));
    const auto parsed = parser.parse(line, {}, now, {}, std::nullopt, QuickAddMode::fields);
    EXPECT_EQ(Fields(parsed, dateParser), f);
}

// Regression: a timed due followed by a whole-hour duration ("today 2pm 1h",
// the field line of a task with an hour-long block) was read as a due "in 1
// hour", leaving "today" not understood.
TEST_F(FieldWordsAt, ATimeAndALengthReadBackApart) {
    QuickAddParser parser(dateParser);
    for (const Instant due : {at(2026, 12, 12, 14), at(2026, 12, 13, 9, 30), at(2026, 12, 14, 18), at(2027, 1, 5, 8)}) {
        for (const std::int64_t minutes : {60LL, 90LL, 120LL, 45LL}) {
            Fields f;
            f.due = Due(due, true, FieldWords::dueWords(due, true, calendar, now), false);
            f.duration = minutes;
            const QString line = FieldWords::text(f, dateParser, now);
            const auto parsed = parser.parse(line, {}, now, {}, std::nullopt, QuickAddMode::fields);
            EXPECT_EQ(parsed.content, QString()) << line.toStdString();
            EXPECT_EQ(Fields(parsed, dateParser), f) << line.toStdString();
        }
    }
}

// Any field set the words can express reads back as itself.
class FieldWordsRoundTrip : public ::testing::Test {
protected:
    QuickAddWorld world;
    std::mt19937 rng{20250312};

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }

    Instant day(int offset) const {
        const CivilDate d = *CivilCalendar::adding(CalendarUnit::Day, offset, world.calendar.date(world.now));
        return world.calendar.instant(d);
    }
    Instant dayAt(int offset, int minuteOfDay) const {
        const CivilDate d = *CivilCalendar::adding(CalendarUnit::Day, offset, world.calendar.date(world.now));
        return world.calendar.instant(d, minuteOfDay / 60, minuteOfDay % 60);
    }
    int minuteOfDay() { return chance(30) ? uniform(0, 23) * 60 : uniform(0, 1439); }

    std::optional<Due> randomDue() {
        static const char* const recurring[] = {
            "every monday",      "every day at 9am",  "every 2 weeks",           "every weekday",
            "daily",             "every 15th",        "every other week on tue and thu",
            "every! 3 days",     "every jan 15th",    "every 2 hours",          "every last day of month",
            "every fri 6:30pm",
        };
        const int pick = uniform(0, 99);
        if (pick < 20) return std::nullopt;
        if (pick < 40) {
            const QString phrase = QString::fromLatin1(recurring[uniform(0, std::size(recurring) - 1)]);
            const auto parsed = world.parser.dateParser.parse(phrase, world.now);
            EXPECT_TRUE(parsed && parsed->isRecurring) << phrase.toStdString();
            if (!parsed) return std::nullopt;
            return Due(parsed->date, parsed->hasTime, phrase, true);
        }
        const bool hasTime = chance(50);
        const int offset = uniform(-400, 800);
        const Instant date = hasTime ? dayAt(offset, minuteOfDay()) : day(offset);
        return Due(date, hasTime, FieldWords::dueWords(date, hasTime, world.calendar, world.now), false);
    }

    ReminderKind randomReminder(const std::optional<Due>& due) {
        switch (uniform(0, 6)) {
        case 0: return ReminderKind::relative(0);
        case 1: return ReminderKind::relative(uniform(1, 1440));
        case 2: return ReminderKind::relative(1440LL * uniform(1, 60));
        case 3: return ReminderKind::relative(uniform(1441, 200000));
        case 4: return ReminderKind::relative(-uniform(1, 3000));
        case 5:
            if (due) {
                const CivilDate d = world.calendar.date(due->date);
                const int m = minuteOfDay();
                return ReminderKind::absolute(world.calendar.instant(d, m / 60, m % 60));
            }
            [[fallthrough]];
        default: return ReminderKind::absolute(dayAt(uniform(-10, 500), minuteOfDay()));
        }
    }

    Fields randomFields() {
        static const char* const labelPool[] = {"errand", "Home", "home", "p1", "9am", "🏠", "naïve",
                                                "ביתי",   "a_b",  "#x",   "no", "remind", "tomorrow", "@"};
        Fields f;
        f.due = randomDue();
        if (chance(30)) f.startDate = day(uniform(-30, 400));
        f.priority = *priorityFromRaw(uniform(1, 4));
        for (int n = uniform(0, 3); n > 0; --n) {
            const QString label = QString::fromUtf8(labelPool[uniform(0, std::size(labelPool) - 1)]);
            if (!f.labels.contains(label)) f.labels.append(label);
        }
        for (int n = uniform(0, 3); n > 0; --n) {
            const ReminderKind k = randomReminder(f.due);
            if (!f.reminders.contains(k)) f.reminders.append(k);
        }
        if (chance(40)) f.duration = uniform(1, 1440);
        return f;
    }
};

TEST_F(FieldWordsRoundTrip, PrintedFieldsParseBackInFieldsMode) {
    for (int i = 0; i < 5000; ++i) {
        const Fields f = randomFields();
        const QString line = FieldWords::text(f, world.parser.dateParser, world.now);
        const auto parsed = world.parse(line, QuickAddMode::fields);
        const Fields back(parsed, world.parser.dateParser);
        EXPECT_EQ(parsed.content, QString()) << line.toStdString();
        ASSERT_EQ(back, f) << "case " << i << ": " << line.toStdString() << "\n  read back as: "
                           << FieldWords::text(back, world.parser.dateParser, world.now).toStdString();
    }
}

}  // namespace
}  // namespace qiro
