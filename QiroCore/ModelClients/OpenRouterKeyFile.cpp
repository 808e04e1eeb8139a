#include "QiroCore/ModelClients/OpenRouterKeyFile.h"

#include "QiroCore/Foundation/StoreLocation.h"
#include "QiroCore/Handoff/AgentFiles.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

namespace {

// Plenty for any key; a bigger file is not a key file.
constexpr qint64 kMaxKeyFileBytes = 64 * 1024;

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString messageFor(KeyFileError::Kind kind) {
    switch (kind) {
    case KeyFileError::Kind::keyring:
    case KeyFileError::Kind::undecodable:
        return QStringLiteral("Couldn't reach this computer's keyring.");
    case KeyFileError::Kind::readPermission:
    case KeyFileError::Kind::read:
        return QStringLiteral("Couldn't read the saved connection.");
    case KeyFileError::Kind::remove:
        return QStringLiteral("Couldn't remove the saved connection.");
    default:
        return QStringLiteral("Couldn't save the connection.");
    }
}

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int out = fd;
        fd = -1;
        return out;
    }
};

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

KeyFileError::KeyFileError(Kind kind, QString detail) : Error(messageFor(kind), std::move(detail)), m_kind(kind) {}

const SecretAttributes& OpenRouterKeyFile::keyringAttributes() {
    static const SecretAttributes attributes{{QStringLiteral("service"), QStringLiteral("com.fernwick.qiro.openrouter")},
                                             {QStringLiteral("account"), QStringLiteral("api-key")}};
    return attributes;
}

QString OpenRouterKeyFile::defaultPath() {
    return defaultDataFolder() + QStringLiteral("/Qiro/Connections/openrouter-key");
}

QString OpenRouterKeyFile::pathBesideStore(const QString& storeFile) {
    return QFileInfo(storeFile).absolutePath() + QStringLiteral("/Connections/openrouter-key");
}

OpenRouterKeyFile OpenRouterKeyFile::forOwner() {
    static std::once_flag once;
    static std::shared_ptr<SecretService> keyring;
    std::call_once(once, [] {
        auto service = SecretService::forOwner();
        if (service && service->isAvailable()) keyring = std::move(service);
    });
    return OpenRouterKeyFile{defaultPath(), keyring, {}};
}

std::optional<QString> OpenRouterKeyFile::read() const {
    TestDataIsolation::require(path);
    if (keyring) {
        std::optional<QByteArray> stored;
        try {
            stored = keyring->read(keyringAttributes());
        } catch (const SecretServiceError& error) {
            throw KeyFileError(KeyFileError::Kind::keyring, error.detail());
        }
        if (stored) {
            const std::optional<QString> text = agentfiles::strictUtf8(*stored);
            if (!text) throw KeyFileError(KeyFileError::Kind::undecodable, QStringLiteral("keyring item is not UTF-8"));
            // No plain copy outlives the keyring item.
            removePlainFile();
            const QString key = text->trimmed();
            return key.isEmpty() ? std::nullopt : std::optional<QString>(key);
        }
    }

    // The plain file: never through a link, regular files only; its mode is set
    // back to 0600 on the open descriptor before anything is read.
    Descriptor file;
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT) return std::nullopt;
        throw KeyFileError(KeyFileError::Kind::readPermission, QStringLiteral("open: ") + errnoText(error));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw KeyFileError(KeyFileError::Kind::readPermission, QStringLiteral("not a regular file"));
    if (::fchmod(file.fd, S_IRUSR | S_IWUSR) != 0)
        throw KeyFileError(KeyFileError::Kind::readPermission, QStringLiteral("fchmod: ") + errnoText(errno));
    QByteArray bytes;
    try {
        bytes = agentfiles::readUpTo(file.fd, kMaxKeyFileBytes + 1, path);
    } catch (const Error& error) {
        throw KeyFileError(KeyFileError::Kind::read, error.detail());
    }
    if (bytes.size() > kMaxKeyFileBytes) throw KeyFileError(KeyFileError::Kind::read, QStringLiteral("too large"));
    const std::optional<QString> text = agentfiles::strictUtf8(bytes);
    if (!text) throw KeyFileError(KeyFileError::Kind::read, QStringLiteral("not UTF-8"));
    const QString key = text->trimmed();
    if (key.isEmpty()) return std::nullopt;
    // A keyring key file takes an old plain key in; when that fails the key is
    // not returned and the plain file stays.
    if (keyring) write(key);
    return key;
}

void OpenRouterKeyFile::write(const QString& key) const {
    TestDataIsolation::require(path);
    if (keyring) {
        try {
            keyring->write(QStringLiteral("Qiro OpenRouter key"), keyringAttributes(), key.toUtf8());
        } catch (const SecretServiceError& error) {
            throw KeyFileError(KeyFileError::Kind::keyring, error.detail());
        }
        removePlainFile();
        return;
    }
    writePlainFile(key);
}

void OpenRouterKeyFile::writePlainFile(const QString& key) const {
    const QString folder = QFileInfo(path).absolutePath();
    try {
        agentfiles::makePrivateFolder(folder);
    } catch (const Error& error) {
        throw KeyFileError(KeyFileError::Kind::folder, error.detail());
    }
    const QString temporary =
        folder + QStringLiteral("/.credential-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray temporaryName = QFile::encodeName(temporary);

    Descriptor file;
    file.fd = ::open(temporaryName.constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file.fd < 0)
        throw KeyFileError(KeyFileError::Kind::writePermission, QStringLiteral("create: ") + errnoText(errno));

    // From here on every way out leaves no temporary file behind.
    struct Cleanup {
        const QByteArray& name;
        ~Cleanup() { ::unlink(name.constData()); }
    } cleanup{temporaryName};

    const auto injected = [this](const char* step) { return fault ? fault(step) : 0; };
    const QByteArray bytes = key.toUtf8();
    qsizetype written = 0;
    while (written < bytes.size()) {
        if (const int error = injected("write"))
            throw KeyFileError(KeyFileError::Kind::write, QStringLiteral("write: ") + errnoText(error));
        const ssize_t n = ::write(file.fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw KeyFileError(KeyFileError::Kind::write, QStringLiteral("write: ") + errnoText(errno));
        }
        written += n;
    }
    if (const int error = injected("sync"))
        throw KeyFileError(KeyFileError::Kind::write, QStringLiteral("fsync: ") + errnoText(error));
    if (::fsync(file.fd) != 0) throw KeyFileError(KeyFileError::Kind::write, QStringLiteral("fsync: ") + errnoText(errno));
    if (::close(file.release()) != 0)
        throw KeyFileError(KeyFileError::Kind::write, QStringLiteral("close: ") + errnoText(errno));
    if (const int error = injected("rename"))
        throw KeyFileError(KeyFileError::Kind::rename, QStringLiteral("rename: ") + errnoText(error));
    if (::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        throw KeyFileError(KeyFileError::Kind::rename, QStringLiteral("rename: ") + errnoText(errno));
    syncFolder(folder);
}

void OpenRouterKeyFile::remove() const {
    TestDataIsolation::require(path);
    if (keyring) {
        try {
            keyring->remove(keyringAttributes());
        } catch (const SecretServiceError& error) {
            throw KeyFileError(KeyFileError::Kind::keyring, error.detail());
        }
    }
    removePlainFile();
}

void OpenRouterKeyFile::removePlainFile() const {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw KeyFileError(KeyFileError::Kind::remove, QStringLiteral("unlink: ") + errnoText(errno));
    syncFolder(QFileInfo(path).absolutePath());
}

}  // namespace qiro
