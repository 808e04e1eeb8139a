#pragma once
// What the conversation reads of the run routes: the connection state (a
// model key, the owner's server link, a chosen local model) and whether
// hand-offs go to the owner's server. The run routes
// play it; the root hands them to whatever asks. Main thread only.

#include "QiroCore/Handoff/HandoffRoute.h"

namespace qiro {

class RunRouteState {
public:
    virtual ~RunRouteState() = default;

    virtual HandoffRoute route() const = 0;
    // Cloud hand-offs on and no model key.
    virtual bool sendsHandoffsToServer() const = 0;
};

}  // namespace qiro
