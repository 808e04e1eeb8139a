#pragma once
// One-shot timers behind an interface, so waiting code can be driven by a test
// clock instead of real time.
//
// `monotonicTimers` count on CLOCK_MONOTONIC (Qt timers), which stops while the
// computer sleeps: right for request deadlines. `continuousTimers` count on
// CLOCK_BOOTTIME (a timerfd), which keeps counting through sleep: right for
// waits measured in the owner's time, such as a browser sign-in.
//
// Threading: a timer fires on the thread that started it, from its event loop.

#include <functional>
#include <memory>

namespace qiro {

// A running timer; destroying it stops it (its callback is then never called).
class Timer {
public:
    virtual ~Timer() = default;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Calls `fire` once after `seconds` (0 or less: on the next turn of the
    // event loop), unless the returned timer is destroyed first.
    virtual std::unique_ptr<Timer> start(double seconds, std::function<void()> fire) = 0;
};

std::shared_ptr<TimerSource> monotonicTimers();
std::shared_ptr<TimerSource> continuousTimers();

}  // namespace qiro
