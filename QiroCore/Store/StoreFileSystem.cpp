#include "QiroCore/Store/StoreFileSystem.h"

#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {

namespace {

// Error of one system call, mapped once here.
[[noreturn]] void fail(const char* step, const QString& path, int err) {
    throw Error(QStringLiteral("Kiv couldn't write a file beside your tasks. Check available space and folder "
                               "permissions."),
                QStringLiteral("%1 %2: %3").arg(QLatin1String(step), path, QString::fromLocal8Bit(std::strerror(err))));
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail("open folder", folder, errno);
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        fail("fsync folder", folder, err);
}

class LiveStoreFileSystem final : public StoreFileSystem {
public:
    bool exists(const QString& path) const override { return QFileInfo::exists(path); }

    bool copyFile(const QString& from, const QString& to) override {
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        const QByteArray target = QFile::encodeName(to);
        const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        bool ok = true;
        while (ok) {
            const QByteArray chunk = source.read(1 << 16);
            if (chunk.isEmpty()) {
                ok = source.error() == QFileDevice::NoError;
                break;
            }
            ok = writeAll(fd, chunk.constData(), chunk.size());
        }
        ok = ok && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (!ok) {
            ::unlink(target.constData());
            return false;
        }
        try {
            syncFolder(QFileInfo(to).absolutePath());
        } catch (const Error& e) {
            qCWarning(lcStore) << "copy made but folder not synced:" << e.detail();
        }
        return true;
    }

    void writeFile(const QString& path, const QByteArray& data) override {
        const QFileInfo info(path);
        const QString folder = info.absolutePath();
        const QString temp = folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp");
        const QByteArray tempName = QFile::encodeName(temp);
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            fail("create", temp, errno);
        if (!writeAll(fd, data.constData(), data.size()) || ::fsync(fd) != 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(tempName.constData());
            fail("write", temp, err);
        }
        if (::close(fd) != 0) {
            const int err = errno;
            ::unlink(tempName.constData());
            fail("close", temp, err);
        }
        if (::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
            const int err = errno;
            ::unlink(tempName.constData());
            fail("rename", path, err);
        }
        syncFolder(folder);
    }

    bool removeFile(const QString& path) override {
        return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
    }
};

}  // namespace

QString fileStamp() {
    const double unix = SystemClock().now().unixSeconds();
    return QString::asprintf("%.6f", unix) + QLatin1Char('-') + uuidString(QUuid::createUuid());
}

std::shared_ptr<StoreFileSystem> StoreFileSystem::live() {
    static const std::shared_ptr<StoreFileSystem> shared = std::make_shared<LiveStoreFileSystem>();
    return shared;
}

}  // namespace qiro
