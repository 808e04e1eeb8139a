#include "QiroCore/Foundation/Clock.h"

#include <ctime>

namespace qiro {

double Clock::uptime() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

Instant SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return Instant::fromUnix(static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9);
}

std::shared_ptr<const Clock> SystemClock::shared() {
    static const auto clock = std::make_shared<const SystemClock>();
    return clock;
}

}  // namespace qiro
