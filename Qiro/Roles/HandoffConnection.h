#pragma once
// Whether a hand-off can start now: a model key or a chosen local model, or
// the owner's hand-off server with this device enrolled through a link. The
// hand-offs play it; the root hands them to whatever asks. Main thread only.

namespace qiro {

class HandoffConnection {
public:
    virtual ~HandoffConnection() = default;

    virtual bool hasHandoffConnection() const = 0;
};

}  // namespace qiro
