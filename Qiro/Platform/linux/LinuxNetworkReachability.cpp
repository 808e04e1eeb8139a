// Reachability from Qt's network information (NetworkManager over D-Bus on
// most desktops). "Unknown" counts as online: only a known loss of the
// internet should disable signing in.

#include "Qiro/Platform/NetworkReachability.h"

#include <QNetworkInformation>
#include <QObject>

namespace qiro {

namespace {

bool isOnline(QNetworkInformation::Reachability reachability) {
    return reachability == QNetworkInformation::Reachability::Online ||
           reachability == QNetworkInformation::Reachability::Unknown;
}

class LinuxNetworkReachability final : public NetworkReachability {
public:
    void start(std::function<void(bool online)> update) override {
        stop();
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return;
        QNetworkInformation* info = QNetworkInformation::instance();
        if (!info) return;
        m_connection = QObject::connect(info, &QNetworkInformation::reachabilityChanged, info,
                                        [update](QNetworkInformation::Reachability r) { update(isOnline(r)); });
        update(isOnline(info->reachability()));
    }
    void stop() override { QObject::disconnect(m_connection); }
    ~LinuxNetworkReachability() override { stop(); }

private:
    QMetaObject::Connection m_connection;
};

}  // namespace

std::shared_ptr<NetworkReachability> NetworkReachability::createDefault() {
    return std::make_shared<LinuxNetworkReachability>();
}

}  // namespace qiro
