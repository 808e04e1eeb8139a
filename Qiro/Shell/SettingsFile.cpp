#include "Qiro/Shell/SettingsFile.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

void ensurePrivateSettingsFile() {
    const QString file = QSettings().fileName();
    // Qt picks the file once a process; a file outside the config folder of
    // now (a test that moved it) is left alone.
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (file.isEmpty() || !file.startsWith(u'/') || configHome.isEmpty() || !file.startsWith(configHome + u'/'))
        return;
    const QString folder = QFileInfo(file).absolutePath();
    try {
        StoreFolderAccess::createPrivateFolder(folder);
    } catch (const std::exception& e) {
        qCWarning(lcLaunch) << "Couldn't make the settings folder for" << file << ":" << e.what();
        return;
    }
    // The program's own folder ("fernwick.com"), which an earlier run under a
    // lax umask may have left open to others; the folders above it are not ours.
    const QByteArray own = QFile::encodeName(folder);
    struct stat mine {};
    if (::lstat(own.constData(), &mine) == 0 && S_ISDIR(mine.st_mode) && mine.st_uid == ::geteuid() &&
        (mine.st_mode & 07777) != 0700 && ::chmod(own.constData(), 0700) != 0)
        qCWarning(lcLaunch) << "Couldn't make the settings folder owner-only:" << std::strerror(errno);
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);  // the umask may have taken bits away
        ::close(fd);
        return;
    }
    // An earlier run under a lax umask may have left it open to others.
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return;
    if ((info.st_mode & 07777) != 0600 && ::chmod(path.constData(), 0600) != 0)
        qCWarning(lcLaunch) << "Couldn't make the settings file owner-only:" << std::strerror(errno);
}

}  // namespace qiro
