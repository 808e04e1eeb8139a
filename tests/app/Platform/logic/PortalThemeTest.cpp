// When file choosers go to the desktop's portal: only where the owner chose
// no platform theme, a session bus is there, the portal can start on it with
// a backend that implements the file chooser, and Qt's portal theme is
// installed. Each case takes one of those away from a scratch session.

#include "Qiro/Platform/PortalTheme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace qiro {
namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A session with everything the portal needs, which each case then changes.
struct Session {
    Session() {
        data = scratch.filePath(QStringLiteral("share"));
        write(data + QStringLiteral("/dbus-1/services/org.freedesktop.portal.Desktop.service"),
              "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/usr/libexec/xdg-desktop-portal\n");
        write(data + QStringLiteral("/xdg-desktop-portal/portals/gtk.portal"),
              "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n"
              "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal.Settings;\nUseIn=gnome\n");
        write(scratch.filePath(QStringLiteral("plugins/libqxdgdesktopportal.so")), "");
        inputs.busAddress = QStringLiteral("unix:path=/run/user/1000/bus");
        inputs.runtimeFolder = scratch.filePath(QStringLiteral("runtime"));
        inputs.dataFolders = {scratch.filePath(QStringLiteral("home-share")), data};
        inputs.pluginFolder = scratch.filePath(QStringLiteral("plugins"));
    }
    QTemporaryDir scratch;
    QString data;
    PortalTheme::Inputs inputs;
};

struct Case {
    const char* name;
    std::function<void(Session&)> change;
    bool portal;
};

class PortalThemeChoice : public ::testing::TestWithParam<Case> {};

TEST_P(PortalThemeChoice, UsesThePortalOnlyWhereItCanAnswer) {
    Session session;
    GetParam().change(session);
    EXPECT_EQ(PortalTheme::shouldUsePortal(session.inputs), GetParam().portal);
}

const Case kCases[] = {
    {"EverythingThere", [](Session&) {}, true},
    {"OwnersThemeKept", [](Session& s) { s.inputs.chosenTheme = QStringLiteral("qt6ct"); }, false},
    {"NoSessionBus", [](Session& s) { s.inputs.busAddress.clear(); }, false},
    {"BusFoundInTheRuntimeFolder",
     [](Session& s) {
         s.inputs.busAddress.clear();
         write(s.inputs.runtimeFolder + QStringLiteral("/bus"), "");
     },
     true},
    {"PortalCannotStart",
     [](Session& s) { QFile::remove(s.data + QStringLiteral("/dbus-1/services/org.freedesktop.portal.Desktop.service")); },
     false},
    {"NoFileChooserBackend",
     [](Session& s) {
         write(s.data + QStringLiteral("/xdg-desktop-portal/portals/gtk.portal"),
               "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n"
               "Interfaces=org.freedesktop.impl.portal.Settings;\nUseIn=gnome\n");
     },
     false},
    {"ThemePluginMissing",
     [](Session& s) { QFile::remove(s.inputs.pluginFolder + QStringLiteral("/libqxdgdesktopportal.so")); }, false},
};

INSTANTIATE_TEST_SUITE_P(Sessions, PortalThemeChoice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
