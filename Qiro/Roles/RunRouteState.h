#pragma once
// What the conversation reads of the run routes: the connection state (a
// model key, the owner's server link, a chosen local model). The run routes
// play it; the root hands them to whatever asks. Main thread only.

#include "QiroCore/Handoff/HandoffRoute.h"

namespace qiro {

class RunRouteState {
public:
    virtual ~RunRouteState() = default;

    virtual HandoffRoute route() const = 0;
};

}  // namespace qiro
