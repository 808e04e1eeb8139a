#include "Qiro/Platform/PortalTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QFile>

namespace qiro::PortalTheme {

namespace {

const QString kFileChooserBackend = QStringLiteral("org.freedesktop.impl.portal.FileChooser");

bool portalActivatable(const QStringList& dataFolders) {
    for (const QString& folder : dataFolders)
        if (QFileInfo::exists(folder + QStringLiteral("/dbus-1/services/org.freedesktop.portal.Desktop.service")))
            return true;
    return false;
}

bool fileChooserBackend(const QStringList& dataFolders) {
    for (const QString& folder : dataFolders) {
        const QDir portals(folder + QStringLiteral("/xdg-desktop-portal/portals"));
        for (const QString& name : portals.entryList({QStringLiteral("*.portal")}, QDir::Files)) {
            // "Interfaces=a;b;" in the [portal] group. Read as plain lines:
            // QSettings would take the semicolons for comments.
            QFile file(portals.filePath(name));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.startsWith(QLatin1String("Interfaces=")) &&
                    line.mid(11).split(u';', Qt::SkipEmptyParts).contains(kFileChooserBackend))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

Inputs fromEnvironment() {
    Inputs inputs;
    inputs.chosenTheme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    inputs.busAddress = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    inputs.runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    inputs.dataFolders.append(dataHome);
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    inputs.dataFolders += dataDirs.split(u':', Qt::SkipEmptyParts);
    inputs.pluginFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes");
    return inputs;
}

bool shouldUsePortal(const Inputs& inputs) {
    if (!inputs.chosenTheme.isEmpty())
        return false;
    const bool bus = !inputs.busAddress.isEmpty() ||
                     (!inputs.runtimeFolder.isEmpty() && QFileInfo::exists(inputs.runtimeFolder + QStringLiteral("/bus")));
    if (!bus)
        return false;
    if (!QFileInfo::exists(inputs.pluginFolder + QStringLiteral("/libqxdgdesktopportal.so")))
        return false;
    return portalActivatable(inputs.dataFolders) && fileChooserBackend(inputs.dataFolders);
}

bool applyToEnvironment() {
    if (!shouldUsePortal(fromEnvironment()))
        return false;
    qputenv("QT_QPA_PLATFORMTHEME", kThemeName);
    return true;
}

}  // namespace qiro::PortalTheme
