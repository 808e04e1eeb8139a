#pragma once
// The display calendar: the store's time zone, and weeks starting on the
// owner's first weekday. The page's projection plays it. Main thread only.

namespace qiro {

class CivilCalendar;

class DisplayCalendar {
public:
    virtual ~DisplayCalendar() = default;

    // Valid until the display settings or the store's zone change.
    virtual const CivilCalendar& calendar() const = 0;
};

}  // namespace qiro
