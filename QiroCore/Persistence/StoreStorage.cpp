#include "QiroCore/Persistence/StoreStorage.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Store/Snapshot.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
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

void syncFolder(const QString& folder) {
    Descriptor dir{::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) throw SQLiteError::fromErrno(errno, folder);
}

}  // namespace

void StoreStorage::writeAtomically(const QByteArray& bytes, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString temporary =
        path + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray temporaryName = QFile::encodeName(temporary);
    Descriptor file{::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (file.fd < 0) throw SQLiteError::fromErrno(errno, temporary);
    auto fail = [&](int error) {
        ::close(file.release());
        ::unlink(temporaryName.constData());
        throw SQLiteError::fromErrno(error, path);
    };
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        written += n;
    }
    if (::fsync(file.fd) != 0) fail(errno);
    if (::close(file.release()) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        throw SQLiteError::fromErrno(error, path);
    }
    if (::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        throw SQLiteError::fromErrno(error, path);
    }
    syncFolder(folder);  // makes the rename itself durable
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
    storage.createDirectory = [](const QString& folder) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
        if (error) throw SQLiteError::fromErrno(error.value(), folder);
    };
    storage.encode = [](const Snapshot& snapshot) { return QByteArray::fromStdString(writeJson(snapshot.toJson())); };
    storage.write = writeAtomically;
    storage.beforeCommit = [] {};
    storage.verifyMigration = [](const Snapshot& expected, const Snapshot& loaded) { return expected == loaded; };
    return storage;
}

}  // namespace qiro
