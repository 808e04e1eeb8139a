#include "QiroCore/Handoff/AgentFiles.h"

#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Persistence/StoreStorage.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro::agentfiles {

void makePrivateFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    qsizetype from = 1;
    for (;;) {
        const qsizetype slash = clean.indexOf(QLatin1Char('/'), from);
        const QString prefix = slash < 0 ? clean : clean.left(slash);
        const QByteArray name = QFile::encodeName(prefix);
        if (::mkdir(name.constData(), 0700) == 0) {
            // mkdir's mode passes through the umask; set the exact mode on what we made.
            if (::chmod(name.constData(), 0700) != 0) throw AgentError::fromErrno(errno, prefix, true);
        } else if (errno != EEXIST) {
            throw AgentError::fromErrno(errno, prefix, true);
        } else {
            struct stat info {};
            if (::stat(name.constData(), &info) != 0) throw AgentError::fromErrno(errno, prefix, true);
            if (!S_ISDIR(info.st_mode)) throw AgentError::fromErrno(ENOTDIR, prefix, true);
        }
        if (slash < 0) return;
        from = slash + 1;
    }
}

void writePrivateFile(const QByteArray& bytes, const QString& path) {
    try {
        StoreStorage::writeAtomically(bytes, path);
    } catch (const Error& e) {
        throw AgentError(AgentError::Code::fileWriteUnknown, e.detail());
    }
}

QByteArray readFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw AgentError::fromErrno(errno, path, false);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw AgentError::fromErrno(error, path, false);
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

QByteArray readUpTo(int fd, qint64 maxBytes, const QString& path) {
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < maxBytes) {
        const qint64 want = std::min<qint64>(static_cast<qint64>(sizeof buffer), maxBytes - bytes.size());
        const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(want));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw AgentError::fromErrno(errno, path, false);
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    return bytes;
}

OpenedFile::~OpenedFile() {
    if (fd >= 0) ::close(fd);
}

void openForReading(OpenedFile& file, const QString& path, bool followLinks) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    file.fd = ::open(QFile::encodeName(path).constData(), flags);
    if (file.fd < 0) throw AgentError::fromErrno(errno, path, false);
    if (::fstat(file.fd, &file.info) != 0) throw AgentError::fromErrno(errno, path, false);
}

QByteArray readSmallRegularFile(const QString& path, qint64 maxBytes) {
    OpenedFile file;
    openForReading(file, path, true);
    if (!S_ISREG(file.info.st_mode)) throw AgentError(AgentError::Code::fileReadUnknown, path + QStringLiteral(" is not a file"));
    QByteArray bytes = readUpTo(file.fd, maxBytes + 1, path);
    if (bytes.size() > maxBytes) throw AgentError(AgentError::Code::fileReadUnknown, path + QStringLiteral(" is too large"));
    return bytes;
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace qiro::agentfiles
