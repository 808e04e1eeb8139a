#pragma once
// The task handed off while no connection exists: it waits for one, and its
// row says so. The hand-offs play it; this base class is the program where
// nothing waits. Main thread only.

#include <QUuid>

#include <optional>

namespace qiro {

class ConnectionWait {
public:
    virtual ~ConnectionWait() = default;

    // None while nothing waits.
    virtual const std::optional<QUuid>& pendingConnectionTask() const;
};

}  // namespace qiro
