// The store's data-file operations: the local backups folder, a backup on
// request, the export of the whole store, and the import of a document as
// copies after a safety backup of the current data.
//
// Every file is written on the writer queue behind any save already queued,
// while the main thread waits. Refusals are PortabilityError; file and encoding
// errors reach the caller unchanged (an export's file errors get the export's
// own sentence). An export counts only when its file is on disk with every
// byte, read back after the write.

#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFileGuard.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/Store.h"

#include <QFileInfo>

#include <future>

namespace qiro {

namespace {

const QString kExportNotWritten =
    QStringLiteral("Kiv couldn't write the export there. Choose a folder you can write to and check available space.");
const QString kExportToFileFailed = QStringLiteral("Kiv couldn't save the export. Choose a separate writable file.");

// The store's own storage message when it has one: it says why saving is paused.
QString storageMessageOr(const std::optional<Store::StorageError>& error, const QString& fallback) {
    return error ? error->message : fallback;
}

}  // namespace

std::optional<QString> Store::backupsFolder() const {
    if (!m_fileURL) return std::nullopt;
    return LocalBackups::folder(*m_fileURL);
}

void Store::backupNow() {
    requireMainThread();
    if (m_savingDisabled) throw PortabilityError(storageMessageOr(m_storageError, PortabilityError::kSavingPaused));
    if (!m_fileURL) return;
    writerSync([snapshot = m_snapshot, file = *m_fileURL] {
        LocalBackups::write(StoreFormat::encode(snapshot), file, SystemClock().now());
    });
}

void Store::exportJSON(const QString& target) {
    requireMainThread();
    if (!TestDataIsolation::permits(target))
        throw PortabilityError(kExportNotWritten, QStringLiteral("refused outside the isolated test folder"));
    QStringList own;
    if (m_fileURL) own.append(*m_fileURL);
    if (m_persistence) own.append(m_persistence->source());
    // The folder is opened once: the file is written in the folder that was
    // checked, whatever a link on the way points at by then.
    auto place = std::make_shared<std::optional<StoreFileGuard::Target>>(StoreFileGuard::open(target));
    if (*place ? StoreFileGuard::isStoreFile(**place, own) : StoreFileGuard::isStoreFile(target, own))
        throw PortabilityError(storageMessageOr(m_storageError, PortabilityError::kSeparateExportFile), target);
    if (!*place) throw PortabilityError(kExportNotWritten, QStringLiteral("no folder to write in: ") + target);
    writerSync([snapshot = m_snapshot, place] {
        const QByteArray bytes = StoreFormat::encode(snapshot);
        const StoreFileGuard::Target& checked = **place;
        try {
            StoreStorage::writeAtomically(bytes, checked.folder(), checked.name(), checked.path());
        } catch (const SQLiteError& e) {
            throw PortabilityError(kExportNotWritten, e.detail());
        }
        // Only a file on disk with every byte counts as exported.
        const QFileInfo written(checked.path());
        if (!written.isFile() || written.size() != bytes.size())
            throw PortabilityError(kExportNotWritten, QStringLiteral("not on disk after writing: ") + checked.path());
    });
}

void Store::exportToFile(const QString& target) {
    if (m_savingDisabled) return;
    try {
        exportJSON(target);
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "export failed:" << e.what();
        setStorageError(StorageError{StorageProblem::saveFailed, kExportToFileFailed});
    }
}

QStringList Store::importCopies(const Snapshot& document) {
    requireMainThread();
    if (m_savingDisabled) throw PortabilityError(storageMessageOr(m_storageError, PortabilityError::kSavingPaused));
    DataPortability::Copies copies = DataPortability::importCopies(document);
    if (!m_fileURL) throw PortabilityError(PortabilityError::kNoLocalFile);

    Snapshot merged = m_snapshot;
    QSet<QString> names{QStringLiteral("inbox")};
    for (const Project& p : merged.projects) names.insert(p.name.toCaseFolded());
    for (Project p : copies.snapshot.projects) {
        p.name = DataPortability::uniqueName(p.name, names);
        merged.projects.append(std::move(p));
    }
    merged.tasks.append(copies.snapshot.tasks);
    merged.sections.append(copies.snapshot.sections);
    merged.comments.append(copies.snapshot.comments);
    merged.completions.append(copies.snapshot.completions);
    merged.reminders.append(copies.snapshot.reminders);
    merged.reminderSettings.excludedTaskIDs.unite(copies.snapshot.reminderSettings.excludedTaskIDs);
    // One written form per label, the store's own forms first.
    LabelRegistry registry;
    registry.merge(merged.labels + copies.snapshot.labels);
    canonicalizeTaskLabels(registry, merged.tasks);
    merged.labels = registry.names;
    if (!merged.aboutMe) merged.aboutMe = copies.snapshot.aboutMe;

    if (!m_persistence) throw PortabilityError(PortabilityError::kSavingPaused);
    writerSync([current = m_snapshot, merged, file = *m_fileURL, persistence = m_persistence, calendar = m_calendar] {
        // The safety backup of the store as it is is encoded and written on a
        // thread of its own while the save builds its transaction; the save
        // commits only once the backup is on disk, and a failed backup rolls
        // the import back, so the copies never land without it.
        std::future<void> backup = std::async(std::launch::async, [&current, &file] {
            LocalBackups::write(StoreFormat::encode(current), file, SystemClock().now());
        });
        persistence->saveCommittingAfter(merged, calendar, [&backup] { backup.get(); });
    });
    replaceDocument(std::move(merged));
    scheduleSave();
    return copies.warnings;
}

}  // namespace qiro
