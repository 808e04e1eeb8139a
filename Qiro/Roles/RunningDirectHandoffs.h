#pragma once
// How many direct hand-offs are at work (not on the hand-off server, not
// samples): signing out takes them back, so the connection card asks first.
// The hand-offs play it. Main thread only.

namespace qiro {

class RunningDirectHandoffs {
public:
    virtual ~RunningDirectHandoffs() = default;

    virtual int runningDirectHandoffCount() const = 0;
};

}  // namespace qiro
