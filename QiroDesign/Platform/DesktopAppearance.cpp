#include "QiroDesign/Platform/DesktopAppearance.h"

#include "QiroDesign/Platform/linux/PortalAppearance.h"

#include <QCoreApplication>
#include <QPointer>

namespace qiro {

namespace {

QPointer<DesktopAppearance>& installed() {
    static QPointer<DesktopAppearance> source;
    return source;
}

}  // namespace

DesktopAppearance::DesktopAppearance(QObject* parent) : QObject(parent) {}

void DesktopAppearance::setColorScheme(ColorScheme scheme) {
    if (m_colorScheme == scheme)
        return;
    m_colorScheme = scheme;
    Q_EMIT changed();
}

void DesktopAppearance::setHighContrast(std::optional<bool> on) {
    if (m_highContrast == on)
        return;
    m_highContrast = on;
    Q_EMIT changed();
}

void DesktopAppearance::setReduceMotion(std::optional<bool> on) {
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    Q_EMIT changed();
}

DesktopAppearance& DesktopAppearance::shared() {
    QPointer<DesktopAppearance>& source = installed();
    if (!source) {
        // Owned by the application object so it goes before the bus does.
        QObject* owner = QCoreApplication::instance();
        if (PortalAppearance::sessionBusAvailable())
            source = new PortalAppearance(QDBusConnection::sessionBus(), owner);
        else
            source = new DesktopAppearance(owner);
    }
    return *source;
}

void DesktopAppearance::install(DesktopAppearance* source) {
    installed() = source;
}

}  // namespace qiro
