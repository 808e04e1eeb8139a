#include "QiroCore/Assistant/HoldHandoff.h"

namespace qiro {

void HoldHandoff::press(double now, bool isRobot) {
    if (startedAt) return;
    startedAt = now;
    robot = isRobot;
    phase = Phase::pressed;
}

std::optional<HoldHandoff::Effect> HoldHandoff::update(double now) {
    if (!startedAt || phase == Phase::committed) return std::nullopt;
    if (now >= *startedAt + commitDelay) {
        phase = Phase::committed;
        return robot ? Effect::takeBack : Effect::handOff;
    }
    if (now >= *startedAt + riseDelay) phase = Phase::rising;
    return std::nullopt;
}

std::optional<HoldHandoff::Effect> HoldHandoff::release(double now) {
    if (!startedAt) return std::nullopt;
    std::optional<Effect> effect;
    if (phase != Phase::committed) {
        if (now >= *startedAt + commitDelay)
            effect = robot ? Effect::takeBack : Effect::handOff;
        else if (now < *startedAt + riseDelay)
            effect = Effect::complete;
    }
    reset();
    return effect;
}

void HoldHandoff::reset() {
    phase = Phase::rest;
    startedAt.reset();
}

}  // namespace qiro
