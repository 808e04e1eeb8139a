#pragma once
// Tells the hand-off link that the network became reachable, so a job that
// backs off after failures starts over at once. `NetworkPathMonitor` follows
// QNetworkInformation (NetworkManager on Linux); tests pass their own factory.
// The callback runs on the thread that created the monitor.

#include <QObject>

#include <functional>
#include <memory>

namespace qiro {

class AgentPathMonitor : public QObject {
public:
    using Factory = std::function<std::unique_ptr<AgentPathMonitor>(std::function<void()> reachable)>;
    ~AgentPathMonitor() override = default;
};

class NetworkPathMonitor final : public AgentPathMonitor {
public:
    explicit NetworkPathMonitor(std::function<void()> reachable);
    static AgentPathMonitor::Factory factory();
    // Loads Qt's network information backend on the calling thread (the main
    // one), so monitors made on the link's thread only connect to it.
    static void prepare();
};

}  // namespace qiro
