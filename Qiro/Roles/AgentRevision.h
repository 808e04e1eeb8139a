#pragma once
// The counter raised by one after each change of hand-off state, which views
// and the page's cached projections follow. The row inputs keep it; the page's
// projection, made before them, is handed them once they exist. Main thread only.

#include <QtGlobal>

namespace qiro {

class AgentRevision {
public:
    virtual ~AgentRevision() = default;

    virtual quint64 agentRevision() const = 0;
};

}  // namespace qiro
