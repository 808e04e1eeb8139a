#include "QiroCore/Handoff/AgentPathMonitor.h"

#include <QNetworkInformation>

namespace qiro {

NetworkPathMonitor::NetworkPathMonitor(std::function<void()> reachable) {
    // Without a backend (no NetworkManager) nothing restarts the link early; its back-off still does.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [reachable = std::move(reachable)](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online)
                    reachable();
            });
}

void NetworkPathMonitor::prepare() {
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
}

AgentPathMonitor::Factory NetworkPathMonitor::factory() {
    return [](std::function<void()> reachable) -> std::unique_ptr<AgentPathMonitor> {
        return std::make_unique<NetworkPathMonitor>(std::move(reachable));
    };
}

}  // namespace qiro
