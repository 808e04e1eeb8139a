#include "support/FullDisk.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/FileStorePersistence.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <mutex>
#include <sqlite3.h>

namespace qiro::test {

struct FullDisk::State {
    QString folder;  // with a trailing slash
    mutable std::mutex mutex;
    qint64 free = 0;
    int refusals = 0;

    bool covers(const QString& path) const { return path.startsWith(folder); }
    // True, and the room taken, when `bytes` fit.
    bool take(qint64 bytes) {
        std::lock_guard lock(mutex);
        if (bytes > free) {
            ++refusals;
            return false;
        }
        free -= bytes;
        return true;
    }
    [[noreturn]] static void noSpace(const QString& path) {
        throw Error(QStringLiteral("Kiv couldn't write a file beside your tasks. Check available space and folder "
                                   "permissions."),
                    QStringLiteral("write %1: No space left on device").arg(path));
    }
};

namespace {

class FullDiskFiles final : public StoreFileSystem {
public:
    explicit FullDiskFiles(std::shared_ptr<FullDisk::State> state) : m_state(std::move(state)) {}

    bool exists(const QString& path) const override { return live().exists(path); }
    bool copyFile(const QString& from, const QString& to) override {
        if (m_state->covers(to) && !m_state->take(QFileInfo(from).size()))
            return false;
        return live().copyFile(from, to);
    }
    void writeFile(const QString& path, const QByteArray& data) override {
        if (m_state->covers(path) && !m_state->take(data.size()))
            FullDisk::State::noSpace(path);
        live().writeFile(path, data);
    }
    bool removeFile(const QString& path) override { return live().removeFile(path); }

private:
    static StoreFileSystem& live() { return *StoreFileSystem::live(); }
    std::shared_ptr<FullDisk::State> m_state;
};

}  // namespace

FullDisk::FullDisk(const QString& folder, qint64 freeBytes)
    : m_state(std::make_shared<State>()),
      m_hook(durable_vfs::SizedFaultHook(
          [state = m_state](durable_vfs::FileOperation op, std::string_view path, std::int64_t bytes) {
              if (op != durable_vfs::FileOperation::Write || path.empty())
                  return SQLITE_OK;
              const QString name = QString::fromUtf8(path.data(), qsizetype(path.size()));
              if (!state->covers(name))
                  return SQLITE_OK;
              return state->take(bytes) ? SQLITE_OK : SQLITE_FULL;
          })) {
    m_state->folder = QDir(folder).absolutePath() + u'/';
    m_state->free = freeBytes;
}

FullDisk::~FullDisk() = default;

void FullDisk::setFree(qint64 bytes) {
    std::lock_guard lock(m_state->mutex);
    m_state->free = bytes;
}

qint64 FullDisk::free() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->free;
}

int FullDisk::refusals() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->refusals;
}

std::shared_ptr<StoreFileSystem> FullDisk::files() const {
    return std::make_shared<FullDiskFiles>(m_state);
}

std::shared_ptr<StoreOpener> FullDisk::opener() const {
    StoreStorage storage = FileStorePersistence::defaultStorage();
    const auto write = storage.write;
    storage.write = [state = m_state, write](const QByteArray& bytes, const QString& path) {
        if (state->covers(path) && !state->take(bytes.size()))
            throw SQLiteError::fromErrno(ENOSPC, path);
        write(bytes, path);
    };
    return std::make_shared<FileStoreOpener>(std::move(storage));
}

QStringList FullDisk::titlesOnDisk(const QString& storeFile) {
    const qint64 room = free();
    setFree(qint64(1) << 30);
    QStringList titles;
    {
        Store reader(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
        for (const TaskItem& t : reader.snapshot().tasks)
            titles << t.content();
    }
    setFree(room);
    titles.sort();
    return titles;
}

}  // namespace qiro::test
