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
#include "QiroCore/Store/StorePersistence.h"
#include "QiroCore/Store/StoreWriterLink.h"

#include <QFileInfo>

#include <future>

namespace qiro {

namespace {

const QString kExportNotWritten =
    QStringLiteral("Kiv couldn't write the export there. Choose a folder you can write to and check available space.");
const QString kExportToFileFailed = QStringLiteral("Kiv couldn't save the export. Choose a separate writable file.");
const QString kImportRunning = QStringLiteral("An import is already on its way. Try again when it is done.");
const QString kImportNotSaved = QStringLiteral("The copies couldn't be saved, so nothing was added.");

// On the writer queue: the safety backup of the store as it is, encoded and
// written on a thread of its own while the save builds its transaction; the
// save commits only once the backup is on disk, and a failed backup rolls the
// import back, so the copies never land without it.
void backUpThenSave(const Snapshot& current, const Snapshot& merged, const QString& file,
                    StorePersistence& persistence, const CivilCalendar& calendar) {
    std::future<void> backup = std::async(std::launch::async, [&current, &file] {
        LocalBackups::write(StoreFormat::encode(current), file, SystemClock().now());
    });
    persistence.saveCommittingAfter(merged, calendar, [&backup] { backup.get(); });
}

// The store's own storage message when it has one: it says why saving is paused.
QString storageMessageOr(const std::optional<Store::StorageError>& error, const QString& fallback) {
    return error ? error->message : fallback;
}

// The copies beside the current data: projects renamed apart from the ones
// there, every list appended, one written form per label. Pure: runs on the
// writer queue for a large import.
Snapshot mergedWithCopies(const Snapshot& current, const Snapshot& copies) {
    Snapshot merged = current;
    QSet<QString> names{QStringLiteral("inbox")};
    for (const Project& p : merged.projects) names.insert(p.name.toCaseFolded());
    for (Project p : copies.projects) {
        p.name = DataPortability::uniqueImportedName(p.name, names);
        merged.projects.append(std::move(p));
    }
    // One written form per label, the store's own forms first: the store's
    // tasks already carry them, so only the copies' labels are brought to them.
    LabelRegistry registry;
    registry.merge(merged.labels + copies.labels);
    QList<TaskItem> tasks = copies.tasks;
    canonicalizeTaskLabels(registry, tasks);
    merged.tasks.append(tasks);
    merged.sections.append(copies.sections);
    merged.comments.append(copies.comments);
    merged.completions.append(copies.completions);
    merged.reminders.append(copies.reminders);
    merged.reminderSettings.excludedTaskIDs.unite(copies.reminderSettings.excludedTaskIDs);
    merged.labels = registry.names;
    if (!merged.aboutMe) merged.aboutMe = copies.aboutMe;
    return merged;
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
    if (m_importing) throw PortabilityError(kImportRunning);

    Snapshot merged = mergedWithCopies(m_snapshot, copies.snapshot);
    if (!m_persistence) throw PortabilityError(PortabilityError::kSavingPaused);
    writerSync([current = m_snapshot, merged, file = *m_fileURL, persistence = m_persistence, calendar = m_calendar] {
        backUpThenSave(current, merged, file, *persistence, calendar);
    });
    replaceDocument(std::move(merged));
    scheduleSave();
    return copies.warnings;
}

void Store::beginImport(Snapshot copies, std::function<void(std::optional<QString>)> done) {
    requireMainThread();
    if (m_savingDisabled) throw PortabilityError(storageMessageOr(m_storageError, PortabilityError::kSavingPaused));
    if (!m_fileURL) throw PortabilityError(PortabilityError::kNoLocalFile);
    if (!m_persistence) throw PortabilityError(PortabilityError::kSavingPaused);
    if (m_importing) throw PortabilityError(kImportRunning);

    m_importing = true;
    // Counted as a write in flight: saves asked for meanwhile wait for it, so
    // none of them writes the store without the copies over it.
    ++m_writesInFlight;
    const quint64 generation = ++m_saveGeneration;  // wraps at 2^64
    // Everything in proportion to the store's size runs on the writer queue:
    // the merge, the safety backup, the save and the index of the result. The
    // main thread only takes the result.
    storeWriterQueue().async([current = m_snapshot, copies = std::move(copies), file = *m_fileURL,
                              persistence = m_persistence, calendar = m_calendar, link = m_link, generation,
                              base = m_revision, done = std::move(done)]() mutable {
        ImportOutcome outcome;
        try {
            outcome.merged = mergedWithCopies(current, copies);
            backUpThenSave(current, outcome.merged, file, *persistence, calendar);
            outcome.index = StoreIndex::build(outcome.merged, calendar);
            outcome.zone = calendar.timeZoneId();
        } catch (const Error& e) {
            qCWarning(lcStore) << "import failed:" << e.what();
            outcome.failure = e.userMessage();
        } catch (const std::exception& e) {
            qCWarning(lcStore) << "import failed:" << e.what();
            outcome.failure = kImportNotSaved;
        }
        link->post([generation, base, outcome = std::move(outcome), copies = std::move(copies),
                    done = std::move(done)](Store& store) mutable {
            store.finishImport(generation, base, std::move(outcome), std::move(copies), done);
        });
    });
}

void Store::finishImport(quint64 generation, quint64 baseRevision, ImportOutcome outcome, Snapshot copies,
                         const std::function<void(std::optional<QString>)>& done) {
    --m_writesInFlight;
    m_importing = false;
    const std::optional<QString> failure = outcome.failure;
    if (!failure) {
        noteWriteOutcome(generation, outcome.merged, std::nullopt);
        if (generation == m_saveGeneration) setStorageError(std::nullopt);
        if (m_revision == baseRevision && outcome.index && outcome.zone == m_calendar.timeZoneId()) {
            // The index was built beside the save: taking the result is a swap.
            change([&](Snapshot& s) {
                s = std::move(outcome.merged);
                m_index = std::move(*outcome.index);
            });
        } else {
            // Changes made while the copies were written stay: the copies go
            // beside them, and the next save writes those changes.
            replaceDocument(mergedWithCopies(m_snapshot, copies));
        }
        scheduleSave();
    } else if (m_writesInFlight == 0) {
        flushScheduledSave();
    }
    // What is left of the import is let go of on the writer queue, not here.
    storeWriterQueue().async([doomed = std::make_shared<std::pair<ImportOutcome, Snapshot>>(
                                  std::move(outcome), std::move(copies))]() mutable { doomed.reset(); });
    if (done) done(failure);
}

}  // namespace qiro
