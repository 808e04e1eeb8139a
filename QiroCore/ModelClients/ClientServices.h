#pragma once
// What a model client works with besides the network: the timers behind its
// waits and the assistant's intent layer. Tests pass manual timers and a
// stand-in layer; the program keeps the defaults.

#include "QiroCore/Foundation/Timers.h"
#include "QiroCore/ModelClients/IntentLayer.h"

#include <memory>

namespace qiro {

struct ClientServices {
    // Request deadlines (CLOCK_MONOTONIC).
    std::shared_ptr<TimerSource> requests = monotonicTimers();
    // The browser sign-in's wait, which counts while the computer sleeps (CLOCK_BOOTTIME).
    std::shared_ptr<TimerSource> continuous = continuousTimers();
    // Rendering task input, the operation schema, cited addresses, task changes.
    std::shared_ptr<const IntentLayer> intents = IntentLayer::standard();

    // The intent layer; throws std::logic_error when none was given (a wiring
    // fault of the program, not a failure the owner could act on).
    const IntentLayer& intentLayer() const;
};

}  // namespace qiro
