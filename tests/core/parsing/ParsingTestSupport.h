#pragma once
// Helpers for the date parser tests: a parser pinned to a time zone, instants
// built from local wall times, and results shown as local text so a failing
// case reads like the table it came from ("2025-03-14 09:00", "none").

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Parsing/DateParser.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <ostream>

namespace qiro {

inline void PrintTo(const Recurrence& r, std::ostream* os) { *os << describe(r).toStdString(); }
inline void PrintTo(const Recurrence::Rule& r, std::ostream* os) { *os << describe(r).toStdString(); }

namespace testing_support {

// Zones used by the tables: no DST, Europe (clocks jump 30 March 2025 02:00 -> 03:00)
// and US east coast (9 March 2025 02:00 -> 03:00, 2 November 2025 02:00 -> 01:00).
inline const char* const kZones[] = {"UTC", "Europe/Berlin", "America/New_York"};

class ZonedParser {
public:
    explicit ZonedParser(const QString& zone) : calendar(zone, 2), parser(calendar) {}

    Instant local(int y, int m, int d, int h = 0, int mi = 0, double s = 0) const {
        return calendar.instant(CivilDate{y, m, d}, h, mi, s);
    }

    // "2025-03-14 09:00" (seconds shown when not zero), or "none".
    QString show(std::optional<Instant> t) const {
        if (!t) return QStringLiteral("none");
        const CivilDateTime c = calendar.components(*t);
        QString out = c.date.isoString() +
                      QStringLiteral(" %1:%2").arg(c.hour, 2, 10, QLatin1Char('0')).arg(c.minute, 2, 10, QLatin1Char('0'));
        if (c.second != 0) out += QStringLiteral(":%1").arg(c.second, 2, 'f', c.second == std::floor(c.second) ? 0 : 3, QLatin1Char('0'));
        return out;
    }

    // The date shown with its flags: "2025-03-14 09:00 time", "... recurring", or "none".
    QString show(const std::optional<ParsedDate>& p) const {
        if (!p) return QStringLiteral("none");
        QString out = show(std::optional<Instant>(p->date));
        if (p->hasTime) out += QStringLiteral(" time");
        if (p->isRecurring) out += QStringLiteral(" recurring");
        return out;
    }

    CivilCalendar calendar;
    DateParser parser;
};

}  // namespace testing_support
}  // namespace qiro
