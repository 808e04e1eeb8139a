#pragma once
// Notices a new day and a new time zone while Qiro runs. A wall-clock timer
// waits for the next start of day in the store's calendar; a minute check
// catches what a timer cannot see (a suspend, a set clock). A new day refreshes
// the store's day (pages, counts); a new system time zone moves the store to
// it. Either way `dayChanged` tells the reminders and the badge.
//
// Main thread.

#include "QiroCore/Foundation/CivilCalendar.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace qiro {

class Store;
class TimeZoneWatcher;
class WallClock;
class WallTimer;

class DayChangeObserver : public QObject {
    Q_OBJECT

public:
    DayChangeObserver(Store& store, WallClock& clock, TimeZoneWatcher& timeZone, QObject* parent = nullptr);
    ~DayChangeObserver() override;

    // Arms the timer and starts the minute check.
    void start();
    // What the minute check does: the zone, then the day. Also after a wake-up.
    void check();

Q_SIGNALS:
    // The store's day or zone changed.
    void dayChanged();
    // Once a minute, after the check (reminders look again then).
    void minutePassed();

private:
    void onZoneChanged(const QString& zone);
    void armForNextDay();

    Store& m_store;
    WallClock& m_clock;
    TimeZoneWatcher& m_timeZone;
    std::unique_ptr<WallTimer> m_dayTimer;
    QTimer m_minute;
    CivilDate m_day;
};

}  // namespace qiro
