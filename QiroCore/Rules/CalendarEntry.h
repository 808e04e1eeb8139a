#pragma once
// One event of the owner's calendar as the calendar integration loads it for a
// day: read only, never edited. The day plan, the assistant's free-time read
// and the day schedule take these and turn the timed ones into busy minutes.
// A plain value; any thread.

#include "QiroCore/Foundation/Instant.h"

#include <QString>

namespace qiro {

struct CalendarEntry {
    QString id;
    QString title;
    Instant start;
    Instant end;
    bool allDay = false;

    friend bool operator==(const CalendarEntry&, const CalendarEntry&) = default;
};

}  // namespace qiro
