#include "QiroCore/Persistence/Files/StoreFolderAccess.h"

#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Snapshot/StorePersistence.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>

namespace qiro::StoreFolderAccess {

const QString kForeignFolder = QStringLiteral(
    "Kiv didn't open your tasks because another user owns the folder they are in. Saving is paused. Keep your task "
    "file in a folder of your own.");
const QString kForeignBackupsFolder = QStringLiteral(
    "Kiv didn't open your tasks because another user owns the backups folder beside them. Saving is paused. Remove "
    "that folder or keep your task file in a folder of your own.");

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool onReadOnlyFileSystem(const QString& path) {
    struct statvfs info {};
    return ::statvfs(native(path).constData(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

// 0700. A mode the system will not change (a read-only file system, an
// immutable folder) is left: the folder is then only read.
void makeOwnerOnly(const QString& folder, const struct stat& info) {
    if ((info.st_mode & 07777) == 0700) return;
    if (::chmod(native(folder).constData(), 0700) != 0 && errno != EROFS && errno != EPERM)
        throw SQLiteError::fromErrno(errno, folder);
}

}  // namespace

void createPrivateFolder(const QString& folder) {
    struct stat info {};
    if (::stat(native(folder).constData(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) throw SQLiteError::fromErrno(ENOTDIR, folder);
        return;
    }
    const QString parent = QFileInfo(folder).path();
    if (parent != folder) createPrivateFolder(parent);
    if (::mkdir(native(folder).constData(), 0700) != 0) {
        if (errno == EEXIST) return;  // made a moment ago by another process
        throw SQLiteError::fromErrno(errno, folder);
    }
    // mkdir masks the mode with the umask; a private folder stays usable by its owner.
    if (::chmod(native(folder).constData(), 0700) != 0) throw SQLiteError::fromErrno(errno, folder);
}

bool prepare(const QString& folder, const QString& backupsFolder) {
    struct stat info {};
    if (::stat(native(folder).constData(), &info) != 0) {
        if (errno != ENOENT) throw SQLiteError::fromErrno(errno, folder);
        createPrivateFolder(folder);
        if (::stat(native(folder).constData(), &info) != 0) throw SQLiteError::fromErrno(errno, folder);
    }
    if (!S_ISDIR(info.st_mode)) throw SQLiteError::fromErrno(ENOTDIR, folder);
    struct stat backups {};
    const bool hasBackups = ::stat(native(backupsFolder).constData(), &backups) == 0;
    // Both are checked before either is changed: a refusal leaves both as found.
    if (info.st_uid != ::geteuid())
        throw StoreRefusedError(kForeignFolder, QStringLiteral("owned by uid %1: ").arg(info.st_uid) + folder);
    if (hasBackups && backups.st_uid != ::geteuid())
        throw StoreRefusedError(kForeignBackupsFolder,
                                QStringLiteral("owned by uid %1: ").arg(backups.st_uid) + backupsFolder);
    makeOwnerOnly(folder, info);
    if (hasBackups) makeOwnerOnly(backupsFolder, backups);
    return !onReadOnlyFileSystem(folder) &&
           ::faccessat(AT_FDCWD, native(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool canWrite(const QString& path) {
    struct stat info {};
    const QByteArray name = native(path);
    if (::stat(name.constData(), &info) != 0) return false;
    if (info.st_uid != ::geteuid() || onReadOnlyFileSystem(path)) return false;
    // An owner without the write bit gets it back with the mode 0600; with the
    // bit and still no access, something else (an immutable file) forbids it.
    return (info.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace qiro::StoreFolderAccess
