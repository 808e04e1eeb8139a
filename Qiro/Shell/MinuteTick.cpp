#include "Qiro/Shell/MinuteTick.h"

#include "Qiro/Platform/WallClock.h"

#include <cmath>

namespace qiro {

MinuteTick::MinuteTick(WallClock& clock, std::function<void()> passed, QObject* parent)
    : QObject(parent), m_clock(clock), m_passed(std::move(passed)), m_timer(clock.createTimer()) {
    connect(m_timer.get(), &WallTimer::fired, this, &MinuteTick::fire);
    connect(&m_clock, &WallClock::jumped, this, &MinuteTick::fire);
}

MinuteTick::~MinuteTick() = default;

void MinuteTick::start() {
    m_timer->arm(nextMinute(m_clock.now()));
}

Instant MinuteTick::nextMinute(Instant now) {
    return Instant{(std::floor(now.secondsSince2001 / 60.0) + 1.0) * 60.0};
}

void MinuteTick::fire() {
    if (m_passed)
        m_passed();
    start();
}

}  // namespace qiro
