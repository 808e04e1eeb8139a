#include "QiroCore/Persistence/Files/FileStorePersistence.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/FileSync.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFileNames.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreDatabase.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace qiro {

const QString FileStorePersistence::kBackupWarning = QStringLiteral(
    "Your tasks were saved, but Kiv couldn't make an automatic backup. Check available space and folder "
    "permissions.");

FileStorePersistence::FileStorePersistence(QString source, StoreStorage storage,
                                           std::shared_ptr<StoreDatabase> database, Snapshot saved,
                                           CivilCalendar calendar, std::shared_ptr<const Clock> clock, bool readOnly)
    : m_source(std::move(source)),
      m_storage(std::move(storage)),
      m_database(std::move(database)),
      m_saved(std::move(saved)),
      m_calendar(std::move(calendar)),
      m_clock(clock ? std::move(clock) : SystemClock::shared()),
      m_isSQLite(m_database != nullptr),
      m_readOnly(readOnly) {}

FileStorePersistence::~FileStorePersistence() {
    if (m_database && !storeWriterQueue().isCurrent()) storeWriterQueue().async([database = std::move(m_database)] {});
}

void FileStorePersistence::close() {
    m_database.reset();
}

StoreStorage FileStorePersistence::defaultStorage() {
    StoreStorage storage = StoreStorage::standard();
    storage.encode = [](const Snapshot& snapshot) { return StoreFormat::encode(snapshot); };
    return storage;
}

void FileStorePersistence::attachDocumentEncoder(StoreDatabase& database) {
    database.setDocumentEncoder([](const Snapshot& snapshot) {
        const QByteArray bytes = StoreFormat::encode(snapshot);
        return parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
}

std::optional<QString> FileStorePersistence::save(const Snapshot& snapshot, const CivilCalendar& calendar) {
    return saveCommittingAfter(snapshot, calendar, {});
}

std::optional<QString> FileStorePersistence::saveCommittingAfter(const Snapshot& snapshot,
                                                                 const CivilCalendar& calendar,
                                                                 const std::function<void()>& beforeCommit) {
    if (m_readOnly) throw SQLiteError(QStringLiteral("The store was opened read-only: ") + m_source, SQLITE_READONLY);
    m_storage.beforeCommit();
    if (m_isSQLite) {
        if (!m_database) {
            // The last transaction failed: compare against what the file really holds.
            std::shared_ptr<StoreDatabase> reopened = StoreDatabase::open(StoreFileNames::sqlite(m_source));
            attachDocumentEncoder(*reopened);
            m_saved = reopened->load(m_calendar);
            m_database = std::move(reopened);
        }
        const Snapshot base = m_saved.rebasingDays(m_calendar, calendar, true);
        try {
            m_database->transaction(base, snapshot, Step::user(), calendar, beforeCommit);
        } catch (...) {
            m_database.reset();
            throw;
        }
    } else {
        const QString folder = QFileInfo(m_source).absolutePath();
        m_storage.createDirectory(folder);
        const QByteArray bytes = m_storage.encode(snapshot);
        if (beforeCommit) beforeCommit();
        m_storage.write(bytes, m_source);
        syncPath(m_source, SyncKind::full);
        syncPath(folder, SyncKind::plain);
    }

    const Snapshot previous = std::exchange(m_saved, snapshot);
    m_calendar = calendar;
    // A store that never held a project (a first start) backs up what it has now.
    const Snapshot& backup = previous.projects.isEmpty() ? snapshot : previous;
    try {
        LocalBackups::writeIfDue(backup, m_source, m_clock->now(), m_storage.encode);
    } catch (const std::exception& e) {
        qCCritical(lcStorage) << "automatic backup failed:" << e.what();
        return kBackupWarning;
    }
    return std::nullopt;
}

}  // namespace qiro
