// A record entry's time: today's comments show the locale's short time in the
// calendar's zone (hours and minutes, never seconds); older ones month and day.

#include "Qiro/Model/AppModel.h"
#include "Qiro/TaskChat/TaskConversation.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/Instant.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

QString plain(QString text) {
    return text.replace(QChar(0x202F), u' ');
}

TEST(RecordTimeTest, TodayShowsTheShortTimeElseMonthAndDay) {
    struct Case {
        const char* locale;
        const char* zone;
        int day, hour, minute;
        const char* expected;
    };
    // "Now" is 2026-05-08 15:00 in the case's zone.
    const Case cases[] = {
        {"en_US", "America/New_York", 8, 6, 13, "6:13 AM"},
        {"en_US", "America/New_York", 8, 18, 5, "6:05 PM"},
        {"de_DE", "Europe/Berlin", 8, 6, 13, "06:13"},
        {"en_GB", "Europe/London", 8, 23, 59, "23:59"},
        {"en_US", "America/New_York", 7, 23, 59, "May 7"},
        {"de_DE", "Europe/Berlin", 1, 9, 0, "1. Mai"},
    };
    for (const Case& c : cases) {
        text::setCollationLocale(QString::fromLatin1(c.locale));
        const CivilCalendar calendar(QString::fromLatin1(c.zone));
        const Instant now = calendar.instant(CivilDate{2026, 5, 8}, 15, 0);
        const Instant at = calendar.instant(CivilDate{2026, 5, c.day}, c.hour, c.minute);
        EXPECT_EQ(plain(recordTimeText(at, now, calendar)), QString::fromUtf8(c.expected))
            << c.locale << " " << c.day << " " << c.hour << ":" << c.minute;
    }
    text::setCollationLocale(QStringLiteral("en_US"));
}

// One record's times share their formatting by day (and today by minute):
// each still reads as it would alone.
TEST(RecordTimeTest, ARecordsTimesReadAsEachAlone) {
    text::setCollationLocale(QStringLiteral("en_US"));
    const CivilCalendar calendar(QStringLiteral("America/New_York"));
    const Instant now = calendar.instant(CivilDate{2026, 5, 8}, 15, 0);
    RecordTimeTexts times(now, calendar);
    const std::pair<int, double> at[] = {
        {8, 6 * 3600 + 13 * 60},      {8, 6 * 3600 + 13 * 60 + 59}, {8, 6 * 3600 + 14 * 60},
        {8, 18 * 3600 + 13 * 60},     {7, 6 * 3600 + 13 * 60},      {7, 23 * 3600 + 59 * 60},
        {6, 0},                       {8, 0},                       {7, 6 * 3600 + 13 * 60 + 30},
    };
    for (const auto& [day, seconds] : at) {
        const Instant instant{calendar.instant(CivilDate{2026, 5, day}, 0, 0).secondsSince2001 + seconds};
        EXPECT_EQ(times.text(instant), recordTimeText(instant, now, calendar)) << day << " " << seconds;
    }
    EXPECT_EQ(plain(times.text(calendar.instant(CivilDate{2026, 5, 8}, 6, 14))), QStringLiteral("6:14 AM"));
    EXPECT_EQ(times.text(calendar.instant(CivilDate{2026, 5, 7}, 6, 13)), QStringLiteral("May 7"));
}

}  // namespace
}  // namespace qiro
