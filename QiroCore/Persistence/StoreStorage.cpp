#include "QiroCore/Persistence/StoreStorage.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qiro {

namespace {

// Closes the descriptor on every path out of a scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

}  // namespace

void StoreStorage::writeAtomically(const QByteArray& bytes, const QString& path) {
    const QFileInfo info(path);
    Descriptor folder{::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) throw SQLiteError::fromErrno(errno, path);
    writeAtomically(bytes, folder.fd, info.fileName(), path);
}

void StoreStorage::writeAtomically(const QByteArray& bytes, int folder, const QString& name,
                                   const QString& shownPath) {
    const QByteArray finalName = QFile::encodeName(name);
    const QByteArray temporaryName =
        QFile::encodeName(name + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    Descriptor file{
        ::openat(folder, temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (file.fd < 0) throw SQLiteError::fromErrno(errno, shownPath);
    auto fail = [&](int error) {
        if (file.fd >= 0) ::close(file.release());
        ::unlinkat(folder, temporaryName.constData(), 0);
        throw SQLiteError::fromErrno(error, shownPath);
    };
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        written += n;
    }
    if (::fsync(file.fd) != 0) fail(errno);
    if (::close(file.release()) != 0) fail(errno);
    if (::renameat(folder, temporaryName.constData(), folder, finalName.constData()) != 0) fail(errno);
    // Makes the rename itself durable.
    if (::fsync(folder) != 0) throw SQLiteError::fromErrno(errno, shownPath);
}

StoreStorage StoreStorage::standard() {
    StoreStorage storage;
    storage.read = [](const QString& path) {
        Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
        if (file.fd < 0) throw SQLiteError::fromErrno(errno, path);
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw SQLiteError::fromErrno(errno, path);
            if (n == 0) return bytes;
            bytes.append(buffer, n);
        }
    };
    // Folders made on the way are the owner's alone, whatever the umask.
    storage.createDirectory = [](const QString& folder) { StoreFolderAccess::createPrivateFolder(folder); };
    storage.encode = [](const Snapshot& snapshot) { return QByteArray::fromStdString(writeJson(snapshot.toJson())); };
    storage.write = [](const QByteArray& bytes, const QString& path) { writeAtomically(bytes, path); };
    storage.beforeCommit = [] {};
    storage.verifyMigration = [](const Snapshot& expected, const Snapshot& loaded) { return expected == loaded; };
    return storage;
}

}  // namespace qiro
