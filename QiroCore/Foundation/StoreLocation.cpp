#include "QiroCore/Foundation/StoreLocation.h"

#include "QiroCore/Foundation/Error.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qiro {

namespace {

// The home folder from the user database for the real user id.
QString homeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_dir ||
        result->pw_dir[0] != '/')
        return {};
    return QString::fromLocal8Bit(result->pw_dir);
}

}  // namespace

QString homeFolder() {
    // $HOME, as Qt's settings, cache and config folders and the autostart
    // entry take it, so the store never lands in another home than they do.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    return homeFromUserDatabase();
}

QString defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(xdg));
    const QString home = homeFolder();
    if (home.isEmpty()) throw Error(QStringLiteral("Qiro can't find your home folder, so it has nowhere to keep your tasks."));
    return home + QStringLiteral("/.local/share");
}

StoreLocation resolveStoreLocation() {
    if (const char* store = std::getenv("QIRO_STORE")) {
        // QIRO_STORE names the store file; its folder is the store folder.
        // An empty value or a bare name means the current folder.
        QString path = QString::fromLocal8Bit(store);
        StoreLocation loc;
        loc.isDefault = false;
        if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) {
            loc.folder = QDir::cleanPath(QDir::current().absoluteFilePath(path.isEmpty() ? QStringLiteral(".") : path));
            loc.storeFile = loc.folder + QStringLiteral("/store.json");
        } else {
            const QFileInfo info(QDir::current().absoluteFilePath(path));
            loc.folder = QDir::cleanPath(info.absolutePath());
            loc.storeFile = QDir::cleanPath(info.absoluteFilePath());
        }
        return loc;
    }
    StoreLocation loc;
    loc.folder = QDir::cleanPath(defaultDataFolder() + QStringLiteral("/Qiro"));
    loc.storeFile = loc.folder + QStringLiteral("/store.json");
    loc.isDefault = true;
    return loc;
}

}  // namespace qiro
