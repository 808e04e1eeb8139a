// A due's time of day in the locale's short style, in the calendar's zone,
// and reading such a time back.

#include "QiroCore/Foundation/DueFormat.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace qiro {
namespace {

Instant utc(int y, int mo, int d, int h, int mi) {
    return Instant::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()));
}

// ICU writes a narrow no-break space before the day period in newer data.
QString plainSpaces(QString s) {
    return s.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

TEST(DueFormat, TimeTextInTheCalendarsZoneAndTheLocalesStyle) {
    struct Case {
        const char* zone;
        const char* locale;
        Instant at;
        const char* text;
    };
    const Case cases[] = {
        {"Europe/Berlin", "en_US", utc(2026, 3, 9, 8, 30), "9:30 AM"},
        {"Europe/Berlin", "de_DE", utc(2026, 3, 9, 8, 30), "09:30"},
        {"America/New_York", "en_US", utc(2026, 3, 9, 23, 5), "7:05 PM"},
        {"Asia/Kathmandu", "de_DE", utc(2026, 3, 9, 0, 0), "05:45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.locale);
        const CivilCalendar calendar(QString::fromLatin1(c.zone));
        EXPECT_EQ(plainSpaces(DueFormat::timeText(c.at, calendar, QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.text));
    }
}

TEST(DueFormat, ReadsBackWhatItWritesAndNothingElse) {
    const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    for (const char* locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        const Instant at = utc(2026, 7, 1, 19, 45);
        const QString written = DueFormat::timeText(at, berlin, QString::fromLatin1(locale));
        const auto read = DueFormat::readShortTime(written, berlin, QString::fromLatin1(locale));
        ASSERT_TRUE(read.has_value()) << written.toStdString();
        EXPECT_EQ(read->hour, 21);
        EXPECT_EQ(read->minute, 45);
    }
    // Typed with a plain space where the locale writes a narrow one.
    const auto typed = DueFormat::readShortTime(QStringLiteral("9:30 PM"), berlin, QStringLiteral("en_US"));
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->hour, 21);
    for (const char* text : {"", "9:30 PM later", "half past nine", "9:30 XM"})
        EXPECT_FALSE(DueFormat::readShortTime(QString::fromLatin1(text), berlin, QStringLiteral("en_US")).has_value())
            << text;
}

}  // namespace
}  // namespace qiro
