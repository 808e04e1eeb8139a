#pragma once
// Internal to the .ics source: one VEVENT as read from a file, the time
// conversions it needs, and the bounded expansion of a repeating one.
//
// Times keep libical's frames: a zoned or UTC value is an instant; a floating
// value or a date is a wall time, placed in the store's zone per query.
// Exception dates and overridden occurrences are kept as keys that do not
// depend on that zone, so matching an occurrence is one hash lookup however
// long the lists are.

#include "Qiro/Platform/CalendarBudget.h"
#include "QiroCore/Foundation/CivilCalendar.h"

#include <QList>
#include <QSet>
#include <QString>

#include <libical/ical.h>

#include <ctime>
#include <optional>
#include <utility>

namespace qiro::ics {

// A start time as a key: seconds since 1970 for a zoned or UTC value, the wall
// time read as if UTC for a floating one; a date gets its own kind of key.
struct OccurrenceKey {
    std::int64_t value = 0;
    bool date = false;
    friend bool operator==(const OccurrenceKey&, const OccurrenceKey&) = default;
};
inline size_t qHash(const OccurrenceKey& key, size_t seed = 0) {
    return ::qHash(key.value, seed) ^ size_t(key.date);
}
OccurrenceKey keyOf(const icaltimetype& t);

std::optional<Instant> instantOf(const icaltimetype& t, const CivilCalendar& calendar);

struct Event {
    QString uid;
    QString title;
    icaltimetype dtstart{};
    // DTEND, else DTSTART + DURATION; one before DTSTART (invalid in RFC 5545)
    // and a missing one give DTSTART's default length: a day for a date, none
    // for a date-time.
    icaltimetype dtend{};
    icalcomponent* repeating = nullptr;  // owned by the file's root
    QSet<OccurrenceKey> excluded;        // EXDATE values
    QSet<OccurrenceKey> overridden;      // RECURRENCE-IDs given their own VEVENT
    // A repeating event's occurrences over the last stretch it expanded,
    // overrides and exceptions left out: day after day reads them without
    // libical.
    mutable QString expandedZone;
    mutable std::time_t expandedFrom = 0, expandedTo = 0;
    mutable QList<std::pair<Instant, Instant>> expandedSpans;
    // A single event's span as placed in `placedZone` (zone rules are slow to
    // apply, and a floating or all-day time depends on the zone).
    mutable bool placed = false;
    mutable QString placedZone;
    mutable std::optional<Instant> placedStart, placedEnd;
};

// What expanding one event may still spend and what it spent.
struct Allowance {
    const CalendarBudget& budget;
    // Occurrences the event's file and the whole query may still yield, the
    // smaller of the two.
    std::int64_t poolLeft;
    std::int64_t spent = 0;    // occurrences this event yielded
    bool cut = false;          // a limit of the event cut something
    bool poolCut = false;      // the file's or the query's limit cut something
};

// The occurrences of a repeating event that overlap [from, to) (seconds since
// 1970, already widened for floating times) as (start, end) instants, within
// the allowance; a cut never throws and keeps what was found before it.
QList<std::pair<Instant, Instant>> expand(const Event& event, std::time_t from, std::time_t to,
                                          const CivilCalendar& calendar, Allowance& allowance);

}  // namespace qiro::ics
