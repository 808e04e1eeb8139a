#pragma once
// What a model client waits with: the timers behind its deadlines and the
// sign-in's wait. Tests pass manual timers; the program keeps the defaults.

#include "QiroCore/Foundation/Timers.h"

#include <memory>

namespace qiro {

struct ClientServices {
    // Request deadlines (CLOCK_MONOTONIC).
    std::shared_ptr<TimerSource> requests = monotonicTimers();
    // The browser sign-in's wait, which counts while the computer sleeps (CLOCK_BOOTTIME).
    std::shared_ptr<TimerSource> continuous = continuousTimers();
};

}  // namespace qiro
