#pragma once
// The calendar dates are shown in: the store's time zone, and weeks starting
// on the owner's first weekday. The page's projection plays it; the features
// that write dates (the activity log) read it through this role. Main thread only.

namespace qiro {

class CivilCalendar;

class DisplayCalendar {
public:
    virtual ~DisplayCalendar() = default;

    // Stays valid until the next change of the zone or the first weekday.
    virtual const CivilCalendar& calendar() const = 0;
};

}  // namespace qiro
