#pragma once
// Says when the wall clock enters a new minute: a wall-clock timer armed for
// the next whole minute (seconds since 2001 divisible by 60, the minute a
// page's key holds), armed again after every firing and after the clock
// jumps (a set clock, a wake-up). The shell hands the minute to the
// application model, whose pages show what the clock makes of their tasks.
//
// Main thread.

#include "QiroCore/Foundation/Instant.h"

#include <QObject>

#include <functional>
#include <memory>

namespace qiro {

class WallClock;
class WallTimer;

class MinuteTick : public QObject {
    Q_OBJECT

public:
    MinuteTick(WallClock& clock, std::function<void()> passed, QObject* parent = nullptr);
    ~MinuteTick() override;

    // Arms the timer for the next whole minute.
    void start();

    // The first whole minute after `now`.
    static Instant nextMinute(Instant now);

private:
    void fire();

    WallClock& m_clock;
    std::function<void()> m_passed;
    std::unique_ptr<WallTimer> m_timer;
};

}  // namespace qiro
