#include "Qiro/Shell/StoreFolder.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/StoreLocation.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace qiro {

namespace {

[[noreturn]] void failToCreate(const QString& folder, const QString& detail) {
    throw Error(
        QStringLiteral("Qiro couldn't create the folder for your tasks at %1.").arg(QDir::toNativeSeparators(folder)),
        detail);
}

// mkdir -p with a mode for every folder it makes. EEXIST is fine: another
// process may have made the same folder a moment ago.
void makeFolders(const QString& folder, mode_t mode) {
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !QFileInfo(parent).exists())
        makeFolders(parent, mode);

    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), mode) != 0) {
        if (errno != EEXIST)
            failToCreate(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // mkdir masks the mode with the umask; a private folder must stay private
    // and usable by its owner whatever the umask says.
    if (mode == S_IRWXU && ::chmod(path.constData(), mode) != 0)
        failToCreate(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

void ensureStoreFolder(const StoreLocation& location) {
    const QFileInfo info(location.folder);
    if (info.isDir())
        return;
    if (info.exists())
        failToCreate(location.folder, QStringLiteral("the path exists and is not a folder"));

    // Every folder made on the way is the owner's alone, also for a folder
    // chosen with QIRO_STORE: the store opens it owner-only anyway, and a
    // folder above it made open to others would stay so.
    makeFolders(location.folder, S_IRWXU);

    if (!QFileInfo(location.folder).isDir())
        failToCreate(location.folder, QStringLiteral("the folder is missing after creating it"));
}

}  // namespace qiro
