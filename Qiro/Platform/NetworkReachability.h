#pragma once
// Whether this computer can reach the internet, for surfaces that say so
// (the connection card). Started while a surface watches; reports each change
// on the main thread. Without a platform backend nothing is reported and
// callers keep assuming they are online.

#include <functional>
#include <memory>

namespace qiro {

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;

    // Reports the current state (when known) and every change after it.
    virtual void start(std::function<void(bool online)> update) = 0;
    virtual void stop() = 0;

    // The implementation for the platform the program was built for.
    static std::shared_ptr<NetworkReachability> createDefault();
};

}  // namespace qiro
