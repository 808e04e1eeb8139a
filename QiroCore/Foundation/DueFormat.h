#pragma once
// Due dates and times as the views write them, in the zone of the calendar the
// date belongs to (never the process's zone) and a locale the caller names.
// Functions are added here as views need them. Pure and thread-safe.

#include "QiroCore/Foundation/CivilCalendar.h"

#include <QString>

#include <optional>

namespace qiro {

class DueFormat {
public:
    DueFormat() = delete;

    // The time of day of `date` in the locale's short time style, without the
    // date ("9:30 AM" in en_US, "09:30" in de_DE). `locale` is an ICU locale
    // id; empty means the collation locale (text::collationLocale).
    static QString timeText(Instant date, const CivilCalendar& calendar, const QString& locale = {});
    // The hour alone in the locale's digits, with an abbreviated day period
    // where the locale uses one ("9 AM" in en_US, "09 Uhr" in de_DE): the day
    // grid's hour labels.
    static QString hourText(Instant date, const CivilCalendar& calendar);

    // Reads a whole text written in the locale's short time style; the hour,
    // minute and second it names, or none when the text is not exactly such a
    // time (no leniency beyond the locale's own spaces).
    struct TimeOfDayReading {
        int hour = 0;
        int minute = 0;
        int second = 0;
    };
    static std::optional<TimeOfDayReading> readShortTime(const QString& text, const CivilCalendar& calendar,
                                                         const QString& locale = {});
};

}  // namespace qiro
