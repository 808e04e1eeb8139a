#include "QiroCore/Persistence/Files/StoreFileGuard.h"

#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <optional>

namespace qiro::StoreFileGuard {

namespace {

struct Identity {
    dev_t device;
    ino_t inode;
    friend bool operator==(const Identity&, const Identity&) = default;
};

std::optional<Identity> identity(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

// Where a chain of dangling symbolic links ends (the path itself when it is
// none); a link that resolves is left for stat to follow.
QString followDanglingLinks(QString path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(path);
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        if (::stat(name.constData(), &info) == 0) return path;
        const QString target = QFileInfo(path).symLinkTarget();
        if (target.isEmpty()) return path;
        path = target;
    }
    return path;
}

// A file named by the folder that holds it and its name.
struct Place {
    std::optional<Identity> folder;
    QString name;
};

Place placeOf(const QString& path) {
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return Place{identity(info.absolutePath()), info.fileName()};
}

}  // namespace

bool isStoreFile(const QString& rawTarget, const QStringList& storeFiles) {
    if (rawTarget.isEmpty()) return false;
    const QString target = followDanglingLinks(QDir::cleanPath(QFileInfo(rawTarget).absoluteFilePath()));
    const Place place = placeOf(target);
    const std::optional<Identity> file = identity(target);

    for (const QString& storeFile : storeFiles) {
        if (storeFile.isEmpty()) continue;
        const QString source = StoreFileNames::jsonSource(storeFile);
        const QStringList own = StoreFileNames::ownPaths(storeFile);
        for (const QString& path : own) {
            const Place ownPlace = placeOf(path);
            if (place.folder && ownPlace.folder == place.folder && ownPlace.name == place.name) return true;
            if (file && identity(path) == file) return true;
        }
        // Anything inside the backups folder.
        const std::optional<Identity> backups = identity(LocalBackups::folder(source));
        if (backups && place.folder == backups) return true;
        // Files the store keeps beside itself under its own name.
        const Place sourcePlace = placeOf(source);
        const QString prefix = QFileInfo(StoreFileNames::deletingExtension(source)).fileName() + QLatin1Char('.');
        if (place.folder && sourcePlace.folder == place.folder && place.name.startsWith(prefix)) return true;
        if (file) {
            const QDir folder = QFileInfo(source).absoluteDir();
            const QStringList siblings =
                folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& name : siblings) {
                if (identity(folder.filePath(name)) == file) return true;
            }
        }
    }
    return false;
}

}  // namespace qiro::StoreFileGuard
