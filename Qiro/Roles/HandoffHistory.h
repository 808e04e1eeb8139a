#pragma once
// Whether the owner handed a task to Kiv before, as remembered between runs or
// given on the start page. The root plays it over the preferences and the
// start flow and hands it to the task detail's ownership line. Main thread only.

namespace qiro {

class HandoffHistory {
public:
    virtual ~HandoffHistory() = default;

    virtual bool handedOffBefore() const = 0;
};

}  // namespace qiro
