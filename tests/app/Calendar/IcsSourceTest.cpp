// The .ics folder source over libical: repeating events with exceptions and
// overrides, all-day and floating times in the store's zone, zones of their
// own, DTEND or DURATION, cancelled and malformed files, the size limit, the
// folder depth, the cache and the id text.

#include "IcsFolderTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::calendar;

class IcsTest : public test::IcsFolderTest {
protected:
    CivilCalendar berlin{QStringLiteral("Europe/Berlin")};
};

TEST_F(IcsTest, WeeklyRuleWithExceptionAndOverride) {
    write(QStringLiteral("standup.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\n"
        "DTSTART;TZID=Europe/Berlin:20260302T093000\r\nDTEND;TZID=Europe/Berlin:20260302T100000\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=10\r\nEXDATE;TZID=Europe/Berlin:20260309T093000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup (moved)\r\n"
        "RECURRENCE-ID;TZID=Europe/Berlin:20260316T093000\r\n"
        "DTSTART;TZID=Europe/Berlin:20260316T140000\r\nDTEND;TZID=Europe/Berlin:20260316T143000\r\nEND:VEVENT\r\n"));
    IcsCalendarSource src = source();
    ASSERT_EQ(src.access(), CalendarAccess::granted);
    const QList<CalendarEntry> first = day(src, {2026, 3, 2}, berlin);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().start, wall(berlin, 2026, 3, 2, 9, 30));
    EXPECT_TRUE(day(src, {2026, 3, 9}, berlin).isEmpty()) << "EXDATE";
    const QList<CalendarEntry> moved = day(src, {2026, 3, 16}, berlin);
    ASSERT_EQ(moved.size(), 1) << "the override replaces its occurrence";
    EXPECT_EQ(moved.first().title, QStringLiteral("Standup (moved)"));
    EXPECT_EQ(moved.first().start, wall(berlin, 2026, 3, 16, 14));
    // After the DST change (29 March) the wall time holds.
    const QList<CalendarEntry> summer = day(src, {2026, 3, 30}, berlin);
    ASSERT_EQ(summer.size(), 1);
    EXPECT_EQ(summer.first().start, wall(berlin, 2026, 3, 30, 9, 30));
    EXPECT_NE(first.first().id, summer.first().id) << "occurrences have their own ids";
}

TEST_F(IcsTest, OneSourceAnswersEveryDayAsAFreshOneWouldInAnyOrderAndZone) {
    // A source keeps what it worked out between queries; days far apart, back
    // again, and another zone must still read as a new source reads them.
    write(QStringLiteral("gym.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:gym\r\nSUMMARY:Gym\r\nDTSTART:20260105T070000\r\nDURATION:PT1H\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO,TH\r\nEXDATE:20260312T070000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:gym\r\nSUMMARY:Gym (late)\r\nRECURRENCE-ID:20260406T070000\r\n"
        "DTSTART:20260406T190000\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:dentist\r\nSUMMARY:Dentist\r\nDTSTART:20260409T100000\r\nDURATION:PT30M\r\nEND:VEVENT\r\n"));
    const CivilCalendar tokyo(QStringLiteral("Asia/Tokyo"));
    IcsCalendarSource kept = source();
    const QList<CivilDate> days{{2026, 4, 9}, {2026, 1, 5}, {2026, 3, 12}, {2026, 1, 8}, {2026, 4, 6},
                                {2026, 12, 31}, {2026, 3, 16}, {2026, 2, 2}, {2026, 4, 9}};
    int seen = 0;
    for (const CivilCalendar* cal : std::initializer_list<const CivilCalendar*>{&berlin, &tokyo, &berlin}) {
        for (const CivilDate& date : days) {
            IcsCalendarSource fresh = source();
            const QList<CalendarEntry> expected = day(fresh, date, *cal);
            const QList<CalendarEntry> got = day(kept, date, *cal);
            ASSERT_EQ(got.size(), expected.size()) << date.year << '-' << date.month << '-' << date.day;
            for (qsizetype i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].id, expected[i].id);
                EXPECT_EQ(got[i].title, expected[i].title);
                EXPECT_EQ(got[i].start, expected[i].start);
                EXPECT_EQ(got[i].end, expected[i].end);
            }
            seen += int(got.size());
        }
    }
    EXPECT_GT(seen, 12) << "the table must reach real occurrences";
    const QList<CalendarEntry> late = day(kept, {2026, 4, 6}, berlin);
    ASSERT_EQ(late.size(), 1);
    EXPECT_EQ(late.first().title, QStringLiteral("Gym (late)"));
    EXPECT_TRUE(day(kept, {2026, 3, 12}, berlin).isEmpty()) << "EXDATE";
}

TEST_F(IcsTest, AllDayFloatingZonedAndAcrossMidnight) {
    write(QStringLiteral("a/all.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20260505\r\n"
        "DTEND;VALUE=DATE:20260506\r\nEND:VEVENT\r\n"));
    write(QStringLiteral("a/b/floating.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:float\r\nSUMMARY:Floating\r\nDTSTART:20260505T090000\r\nDURATION:PT45M\r\nEND:VEVENT\r\n"));
    write(QStringLiteral("ny.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:ny\r\nSUMMARY:New York call\r\nDTSTART;TZID=America/New_York:20260505T090000\r\n"
        "DTEND;TZID=America/New_York:20260505T100000\r\nEND:VEVENT\r\n"));
    write(QStringLiteral("night.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:night\r\nSUMMARY:Night\r\nDTSTART:20260504T200000Z\r\nDTEND:20260505T070000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:edge\r\nSUMMARY:Ends at the start\r\nDTSTART:20260504T200000Z\r\n"
        "DTEND:20260504T220000Z\r\nEND:VEVENT\r\n"));
    write(QStringLiteral("a/b/c/too-deep.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:deep\r\nSUMMARY:Deep\r\nDTSTART:20260505T100000Z\r\nDTEND:20260505T110000Z\r\nEND:VEVENT\r\n"));
    IcsCalendarSource src = source();
    const QList<CalendarEntry> entries = day(src, {2026, 5, 5}, berlin);
    QStringList titles;
    for (const CalendarEntry& e : entries)
        titles << e.title;
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Floating", "Holiday", "New York call", "Night"}))
        << "three levels down is out; an event ending at the day's start is not on it";
    for (const CalendarEntry& e : entries) {
        if (e.title == QLatin1String("Holiday")) {
            EXPECT_TRUE(e.allDay);
            EXPECT_EQ(e.start, wall(berlin, 2026, 5, 5, 0));
        } else if (e.title == QLatin1String("Floating")) {
            EXPECT_EQ(e.start, wall(berlin, 2026, 5, 5, 9)) << "floating times read in the store's zone";
            EXPECT_EQ(e.end, wall(berlin, 2026, 5, 5, 9, 45)) << "DURATION";
        } else if (e.title == QLatin1String("New York call")) {
            EXPECT_EQ(e.start, wall(berlin, 2026, 5, 5, 15));
        }
    }
    // The same files in another store zone: floating and all-day move with it.
    const CivilCalendar newYork(QStringLiteral("America/New_York"));
    for (const CalendarEntry& e : day(src, {2026, 5, 5}, newYork)) {
        if (e.title == QLatin1String("Floating")) {
            EXPECT_EQ(e.start, wall(newYork, 2026, 5, 5, 9));
        }
    }
}

TEST_F(IcsTest, CancelledMalformedStartlessAndOversizedFilesAreSkipped) {
    write(QStringLiteral("cancelled.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Gone\r\nSTATUS:CANCELLED\r\nDTSTART:20260505T100000Z\r\n"
        "DTEND:20260505T110000Z\r\nEND:VEVENT\r\n"));
    write(QStringLiteral("nostart.ics"), calendar("BEGIN:VEVENT\r\nUID:n\r\nSUMMARY:No start\r\nEND:VEVENT\r\n"));
    write(QStringLiteral("garbage.ics"), QByteArray("this is not a calendar\r\n\x01\x02"));
    write(QStringLiteral("untitled.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:u\r\nDTSTART:20260505T100000Z\r\nDTEND:20260505T110000Z\r\nEND:VEVENT\r\n"));
    QByteArray big = calendar("BEGIN:VEVENT\r\nUID:big\r\nSUMMARY:Big\r\nDTSTART:20260505T100000Z\r\n"
                              "DTEND:20260505T110000Z\r\nEND:VEVENT\r\n");
    big.append(QByteArray(IcsCalendarSource::maxFileSize, ' '));
    write(QStringLiteral("big.ics"), big);
    IcsCalendarSource src = source();
    const QList<CalendarEntry> entries = day(src, {2026, 5, 5}, berlin);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().title, QStringLiteral("Untitled event"));
}

TEST_F(IcsTest, FuzzedTextNeverCrashes) {
    const QByteArray seed = calendar(
        "BEGIN:VEVENT\r\nUID:f\r\nSUMMARY:Fuzz\r\nDTSTART;TZID=Europe/Berlin:20260505T100000\r\n"
        "RRULE:FREQ=DAILY;INTERVAL=2;BYDAY=MO,WE\r\nEXDATE:20260506T100000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n");
    QRandomGenerator random(39);
    const Instant from = berlin.instant(CivilDate{2026, 5, 1});
    for (int round = 0; round < 600; ++round) {
        QByteArray text = seed;
        const int edits = 1 + int(random.bounded(6));
        for (int i = 0; i < edits; ++i) {
            const int at = int(random.bounded(text.size()));
            switch (random.bounded(3)) {
            case 0: text[at] = char(random.bounded(256)); break;
            case 1: text.remove(at, int(random.bounded(12))); break;
            default: text.insert(at, text.mid(int(random.bounded(text.size())), 8)); break;
            }
        }
        (void)IcsCalendarSource::eventsOfText(text, from, berlin.addingDays(from, 3), berlin);
    }
    SUCCEED();
}

TEST_F(IcsTest, AccessFollowsTheChosenFolder) {
    EXPECT_EQ(IcsCalendarSource({{}, {}, {}}).access(), CalendarAccess::notDetermined);
    EXPECT_EQ(IcsCalendarSource({folder.filePath(QStringLiteral("missing")), {}, {}}).access(), CalendarAccess::denied);
    QString remembered;
    IcsCalendarSource src({{}, [this] { return std::optional<QString>(folder.path()); },
                           [&](const QString& f) { remembered = f; }});
    std::optional<bool> answer;
    src.requestAccess([&](std::optional<bool> granted) { answer = granted; });
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(*answer);
    EXPECT_EQ(remembered, folder.path());
    EXPECT_EQ(src.access(), CalendarAccess::granted);
}

TEST_F(IcsTest, ChangedFilesAreReadAgainAfterInvalidate) {
    write(QStringLiteral("e.ics"), calendar("BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:Before\r\nDTSTART:20260505T100000Z\r\n"
                                            "DTEND:20260505T110000Z\r\nEND:VEVENT\r\n"));
    IcsCalendarSource src = source();
    EXPECT_EQ(day(src, {2026, 5, 5}, berlin).first().title, QStringLiteral("Before"));
    write(QStringLiteral("e.ics"), calendar("BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:After, longer\r\nDTSTART:20260505T100000Z\r\n"
                                            "DTEND:20260505T110000Z\r\nEND:VEVENT\r\n"));
    EXPECT_EQ(day(src, {2026, 5, 5}, berlin).first().title, QStringLiteral("Before")) << "cached until told";
    src.invalidate();
    EXPECT_EQ(day(src, {2026, 5, 5}, berlin).first().title, QStringLiteral("After, longer"));
}

// MARK: Hostile files

QByteArray repeated(const QByteArray& line, int times) {
    QByteArray out;
    out.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

QByteArray exceptionDates(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        // Every day from 2000 on, 10:00 UTC: 2026-05-05 is among them.
        const QDate date = QDate(2000, 1, 1).addDays(i);
        out += "EXDATE:" + date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T100000Z\r\n";
    }
    return out;
}

// Each file of the table is read for one day in a budget small enough to see:
// what it may cost is counted in occurrences (CalendarBudget), never timed.
TEST_F(IcsTest, HostileFilesCostNoMoreThanTheBudget) {
    const CivilCalendar utc(QStringLiteral("UTC"));
    const Instant from = utc.instant(CivilDate{2026, 5, 5});
    const Instant to = utc.startOfNextDay(from);
    const CalendarBudget budget{/*perEventPerDay=*/10, /*perEventWindow=*/300, /*perFolder=*/2'000};
    struct Case {
        const char* name;
        QByteArray events;
        int events_;          // how many VEVENTs the file holds
        qsizetype expected;   // entries on the day; -1: any within the budget
        bool cut;             // a limit must have cut something
    };
    const QByteArray secondly =
        "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Tick\r\nDTSTART:20200101T000000Z\r\nDURATION:PT1S\r\n"
        "RRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n";
    const Case cases[] = {
        {"every second without COUNT", secondly, 1, 10, true},
        {"twenty of them", repeated(secondly, 20), 20, -1, true},
        {"a COUNT of a billion every second from 2020",
         "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY;COUNT=1000000000\r\nEND:VEVENT\r\n",
         1, 0, true},
        {"every minute of 30 February",
         "BEGIN:VEVENT\r\nUID:f\r\nDTSTART:20260101T000000Z\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\n"
         "END:VEVENT\r\n",
         1, 0, true},
        {"ten thousand rules",
         "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20260101T100000Z\r\nDURATION:PT1H\r\n" +
             repeated("RRULE:FREQ=DAILY\r\n", 10'000) + "END:VEVENT\r\n",
         1, -1, true},
        {"ten thousand exception dates",
         "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20000101T100000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n" +
             exceptionDates(10'000) + "END:VEVENT\r\n",
         1, 0, false},
        {"ten thousand extra dates",
         "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20260101T100000Z\r\nDURATION:PT1H\r\n" +
             repeated("RDATE:20260505T120000Z\r\n", 10'000) + "END:VEVENT\r\n",
         1, -1, true},
        {"a time zone that changes every second",
         "BEGIN:VTIMEZONE\r\nTZID:Hostile/Zone\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
         "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
         "BEGIN:VEVENT\r\nUID:z\r\nSUMMARY:Zoned\r\nDTSTART;TZID=Hostile/Zone:20260505T100000\r\nDURATION:PT1H\r\n"
         "END:VEVENT\r\n",
         1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarSpend spend;
        const QList<CalendarEntry> entries =
            IcsCalendarSource::eventsOfText(calendar(c.events), from, to, utc, QString::fromLatin1(c.name), &spend,
                                            budget);
        EXPECT_LE(spend.occurrences, budget.perFolder);
        EXPECT_LE(spend.occurrences, std::int64_t(budget.perEventWindow) * c.events_);
        EXPECT_LE(entries.size(), qsizetype(budget.perEventPerDay) * c.events_) << "memory follows the budget";
        if (c.expected >= 0) {
            EXPECT_EQ(entries.size(), c.expected);
        }
        EXPECT_EQ(spend.eventsCut > 0 || spend.folderCut, c.cut);
    }
}

// The same with the budget a running Qiro uses, and the file of the report
// that froze the app: twenty events every second, read day after day.
TEST_F(IcsTest, TwentyEventsEverySecondStayWithinTheDefaultBudgetDayAfterDay) {
    QByteArray events;
    for (int i = 0; i < 20; ++i)
        events += "BEGIN:VEVENT\r\nUID:tick-" + QByteArray::number(i) + "\r\nSUMMARY:Tick\r\n"
                  "DTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n";
    write(QStringLiteral("ticks.ics"), calendar(events));
    IcsCalendarSource src = source();
    const CalendarBudget budget;
    for (int d = 5; d < 8; ++d) {
        const QList<CalendarEntry> entries = day(src, {2026, 5, d}, berlin);
        const CalendarSpend spend = src.lastSpend();
        EXPECT_LE(spend.occurrences, budget.perFolder);
        EXPECT_LE(entries.size(), 20 * budget.perEventPerDay);
        EXPECT_GT(entries.size(), 0) << "what fits is shown";
    }
}

TEST(CalendarEntryID, ShortestRoundTripWithAFraction) {
    EXPECT_EQ(calendarEntryID(QStringLiteral("uid"), Instant::fromUnix(1700000000.0)),
              QStringLiteral("uid:1700000000.0"));
    EXPECT_EQ(calendarEntryID(QStringLiteral("u"), Instant::fromUnix(1700000000.5)), QStringLiteral("u:1700000000.5"));
    EXPECT_EQ(calendarEntryID(QStringLiteral("u"), Instant::fromUnix(0)), QStringLiteral("u:0.0"));
}

}  // namespace
}  // namespace qiro
