#pragma once
// Whether file choosers go to the desktop's own chooser through the XDG
// desktop portal. Qt Quick Dialogs shows a native chooser only when the
// platform theme offers one; Qt 6.4 picks its portal theme
// ("xdgdesktopportal") by itself only inside Flatpak or Snap. Elsewhere the
// program asks for it through QT_QPA_PLATFORMTHEME, before the application
// object exists, when:
//   - the owner has not chosen a theme (QT_QPA_PLATFORMTHEME unset or empty):
//     a chosen one (qt6ct, kde, gtk3) is left alone;
//   - a session bus is there (DBUS_SESSION_BUS_ADDRESS or
//     $XDG_RUNTIME_DIR/bus) and the portal can be started on it (its D-Bus
//     service file) with a backend that implements the file chooser (a
//     ".portal" file listing org.freedesktop.impl.portal.FileChooser);
//   - Qt's portal theme plug-in is installed.
// The portal theme keeps the desktop's own theme (palette, fonts, icons)
// underneath and takes over only the file choosers. Without a portal the
// choosers are Qt Quick Dialogs' own (QuickFileChooser).

#include <QString>
#include <QStringList>

namespace qiro::PortalTheme {

inline constexpr const char* kThemeName = "xdgdesktopportal";

struct Inputs {
    QString chosenTheme;     // QT_QPA_PLATFORMTHEME
    QString busAddress;      // DBUS_SESSION_BUS_ADDRESS
    QString runtimeFolder;   // XDG_RUNTIME_DIR
    QStringList dataFolders; // XDG_DATA_HOME, then XDG_DATA_DIRS (or their defaults)
    QString pluginFolder;    // Qt's "platformthemes" plug-in folder
};

// The inputs of this process (any thread, no application object needed).
Inputs fromEnvironment();
bool shouldUsePortal(const Inputs& inputs);
// Sets QT_QPA_PLATFORMTHEME when shouldUsePortal; call before the
// application object is made. True when it did.
bool applyToEnvironment();

}  // namespace qiro::PortalTheme
