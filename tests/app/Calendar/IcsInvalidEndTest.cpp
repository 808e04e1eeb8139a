// A DTEND before DTSTART is invalid (RFC 5545): the event gets DTSTART's
// default length, a day for a date and none for a date-time, and a repeating
// one is no longer dropped.

#include "IcsFolderTest.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qiro {
namespace {

using IcsInvalidEndTest = test::IcsFolderTest;
using test::calendar;

TEST_F(IcsInvalidEndTest, ADtendBeforeDtstartGivesTheDefaultLength) {
    // RFC 5545: DTEND must be later than DTSTART; an earlier one is invalid,
    // and without a valid end a date-time lasts no time and a date one day.
    write(QStringLiteral("backwards.ics"), calendar(
        "BEGIN:VEVENT\r\nUID:timed\r\nSUMMARY:Timed\r\nDTSTART:20260505T100000Z\r\nDTEND:20260504T103000Z\r\n"
        "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:allday\r\nSUMMARY:All day\r\nDTSTART;VALUE=DATE:20260505\r\n"
        "DTEND;VALUE=DATE:20260501\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:once\r\nSUMMARY:Once\r\nDTSTART;VALUE=DATE:20260505\r\n"
        "DTEND;VALUE=DATE:20260503\r\nEND:VEVENT\r\n"));
    const CivilCalendar utc(QStringLiteral("UTC"));
    IcsCalendarSource src = source();
    for (int d : {5, 6, 7}) {
        SCOPED_TRACE(d);
        const QList<CalendarEntry> entries = day(src, {2026, 5, d}, utc);
        QHash<QString, CalendarEntry> byTitle;
        for (const CalendarEntry& e : entries)
            byTitle.insert(e.title, e);
        ASSERT_TRUE(byTitle.contains(QStringLiteral("Timed"))) << "a repeating event is no longer dropped";
        EXPECT_EQ(byTitle[QStringLiteral("Timed")].start, wall(utc, 2026, 5, d, 10));
        EXPECT_EQ(byTitle[QStringLiteral("Timed")].end, byTitle[QStringLiteral("Timed")].start);
        if (d == 5) {
            for (const char* title : {"All day", "Once"}) {
                ASSERT_TRUE(byTitle.contains(QLatin1String(title))) << title;
                EXPECT_TRUE(byTitle[QLatin1String(title)].allDay);
                EXPECT_EQ(byTitle[QLatin1String(title)].start, wall(utc, 2026, 5, 5, 0));
                EXPECT_EQ(byTitle[QLatin1String(title)].end, wall(utc, 2026, 5, 6, 0)) << title << ": one day";
            }
        } else {
            EXPECT_FALSE(byTitle.contains(QStringLiteral("All day")));
        }
    }
}

}  // namespace
}  // namespace qiro
