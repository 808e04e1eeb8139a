#pragma once
// What the assistant does to the start flow: opens it (the owner's progress
// stays). The onboarding plays it; the root puts it in the assistant's reach.
// Main thread only.

namespace qiro {

class StartFlowOpener {
public:
    virtual ~StartFlowOpener() = default;

    virtual void openStartFlow() = 0;
};

}  // namespace qiro
