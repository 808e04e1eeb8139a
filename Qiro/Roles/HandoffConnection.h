#pragma once
// Whether Kiv has a route to answer on: a model key, a chosen local model or
// the owner's hand-off server. The hand-offs play it. Main thread only.

namespace qiro {

class HandoffConnection {
public:
    virtual ~HandoffConnection() = default;

    virtual bool hasHandoffConnection() const = 0;
};

}  // namespace qiro
