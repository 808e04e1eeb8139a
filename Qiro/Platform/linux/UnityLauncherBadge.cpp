// The launcher badge through the Unity LauncherEntry API, which docks and
// panels of several desktops (Ubuntu Dock, Plasma, Dash to Dock) listen to: a
// broadcast signal naming the application by its desktop file. A signal nobody
// listens to costs nothing, so no check for a listener is made.

#include "Qiro/Platform/LauncherBadge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace qiro {

namespace {

class UnityLauncherBadge final : public LauncherBadge {
public:
    explicit UnityLauncherBadge(const QDBusConnection& bus) : m_bus(bus) {}

    void setCount(int count) override {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/fernwick/qiro/LauncherEntry"),
                                                         QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                         QStringLiteral("Update"));
        QVariantMap properties;
        properties.insert(QStringLiteral("count"), qint64(count));
        properties.insert(QStringLiteral("count-visible"), count > 0);
        signal << QStringLiteral("application://com.fernwick.qiro.desktop") << properties;
        m_bus.send(signal);
    }

private:
    QDBusConnection m_bus;
};

}  // namespace

std::unique_ptr<LauncherBadge> LauncherBadge::createUnity(const QDBusConnection& bus) {
    return std::make_unique<UnityLauncherBadge>(bus);
}

}  // namespace qiro
