#pragma once
// The desktop's appearance from the XDG desktop portal (org.freedesktop.portal
// .Settings on the session bus): "color-scheme" (1 dark, 2 light, 0 no
// preference) and "contrast" (1 higher) of "org.freedesktop.appearance", and
// "enable-animations" of "org.gnome.desktop.interface" where the desktop
// offers it. Follows the portal's SettingChanged signal.
//
// The first values are read in the constructor with a short deadline so the
// first frame already has the right colours; a portal that is missing or slow
// leaves the values "not offered" (a slow answer still lands when it comes).
// Older portals without ReadOne are asked with Read.

#include "QiroDesign/Platform/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace qiro {

class PortalAppearance : public DesktopAppearance {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* path = "/org/freedesktop/portal/desktop";
    static constexpr const char* interface = "org.freedesktop.portal.Settings";

    // `bus` is usually the session bus; tests pass a private one. A bus that
    // is not connected leaves every value "not offered".
    explicit PortalAppearance(QDBusConnection bus, QObject* parent = nullptr);

    // True when the session has a bus to ask (so no bus is started on demand).
    static bool sessionBusAvailable();

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage& message);

private:
    void apply(const QString& ns, const QString& key, const QVariant& value);
    bool readInitial(const QString& ns, const QString& key);

    QDBusConnection m_bus;
    bool m_useRead = false;  // the portal lacks ReadOne
};

}  // namespace qiro
