#include "Qiro/Shell/CacheFolder.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"

#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

namespace {

void makePrivate(const QString& folder) {
    try {
        StoreFolderAccess::createPrivateFolder(folder);
    } catch (const std::exception& e) {
        qCWarning(lcLaunch) << "Couldn't make the cache folder" << folder << ":" << e.what();
        return;
    }
    // An earlier run (or another Qt program) under a lax umask may have left
    // it open to others.
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return;
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        qCWarning(lcLaunch) << "Couldn't make the cache folder owner-only:" << std::strerror(errno);
}

}  // namespace

void ensurePrivateCacheFolder() {
    const QString own = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!own.isEmpty()) {
        makePrivate(own);
        makePrivate(own + QStringLiteral("/qmlcache"));
    }
    // Where Qt's OpenGL program cache goes first (QOpenGLProgramBinaryCache).
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!shared.isEmpty())
        makePrivate(shared + QStringLiteral("/qtshadercache-") + QSysInfo::buildAbi());
}

}  // namespace qiro
