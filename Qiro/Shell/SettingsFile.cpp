#include "Qiro/Shell/SettingsFile.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

void ensurePrivateSettingsFile() {
    const QString file = QSettings().fileName();
    if (file.isEmpty() || !file.startsWith(u'/'))
        return;
    try {
        StoreFolderAccess::createPrivateFolder(QFileInfo(file).absolutePath());
    } catch (const std::exception& e) {
        qCWarning(lcLaunch) << "Couldn't make the settings folder for" << file << ":" << e.what();
        return;
    }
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
