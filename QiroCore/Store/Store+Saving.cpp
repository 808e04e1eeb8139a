// The change step and saving: coalesced asynchronous writes on the writer queue
// (at most one per turn of the event loop, generations deciding whose outcome
// counts), the blocking save, and the recovery file that keeps changes made
// while saving is paused.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreWriterLink.h"

namespace qiro {

const QString Store::kSaveFailedMessage = QStringLiteral(
    "Kiv couldn't save your latest changes. Keep Kiv open and check available space and folder permissions, then "
    "try Save again.");

namespace {

QString fileName(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// One write prepared on the main thread: everything it needs is a value copy.
struct WriteJob {
    std::function<std::optional<Store::StorageError>()> run;
    bool toRecoveryFile = false;
};

}  // namespace

void Store::scheduleSave() {
    if (m_onChange)
        m_onChange();
    requestSave();
}

void Store::requestSave() {
    if (!m_fileURL)
        return;
    if (m_savingDisabled)
        m_changedWhilePaused = true;  // kept in the recovery file rather than lost
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    if (m_writesInFlight > 0)
        return;  // the write in flight starts the next one when it finishes
    // Queued on this object: dropped when the store goes first.
    QMetaObject::invokeMethod(this, [this] { flushScheduledSave(); }, Qt::QueuedConnection);
}

void Store::flushScheduledSave() {
    if (!m_saveScheduled)
        return;
    m_saveScheduled = false;
    writeSnapshot();
}

QString Store::recoveryFile() const {
    if (m_recoveryFile.isEmpty() && m_fileURL)
        m_recoveryFile = *m_fileURL + QStringLiteral(".recovered-") + fileStamp() + QStringLiteral(".json");
    return m_recoveryFile;
}

std::function<std::optional<Store::StorageError>()> Store::persistJob() {
    if (!m_fileURL)
        return {};
    if (m_savingDisabled) {
        if (!m_changedWhilePaused)
            return {};
        const QString base = m_openError ? m_openError->message : QString();
        if (m_openRefused)
            return [base]() -> std::optional<StorageError> {
                return StorageError{StorageProblem::recoveryFailed,
                                    base + QStringLiteral(" Kiv won't write in that folder, so the changes you made "
                                                          "since are only in this window: export them to a folder "
                                                          "of your own before quitting.")};
            };
        return [snapshot = m_snapshot, files = m_files, target = recoveryFile(),
                base]() -> std::optional<StorageError> {
            try {
                const std::string bytes = writeJson(snapshot.toJson());
                files->writeFile(target, QByteArray::fromStdString(bytes));
                return StorageError{StorageProblem::openFailed,
                                    base + QStringLiteral(" The changes you made since are kept in ") +
                                        fileName(target) + QStringLiteral(".")};
            } catch (const std::exception& e) {
                qCWarning(lcStore) << "recovery file not written:" << e.what();
                return StorageError{StorageProblem::recoveryFailed,
                                    base + QStringLiteral(" Kiv couldn't keep the changes you made since in a "
                                                          "separate file either, so keep Kiv open and check "
                                                          "available space and folder permissions.")};
            }
        };
    }
    if (!m_persistence)
        return {};
    return [snapshot = m_snapshot, persistence = m_persistence,
            calendar = m_calendar]() -> std::optional<StorageError> {
        try {
            if (std::optional<QString> warning = persistence->save(snapshot, calendar))
                return StorageError{StorageProblem::backupFailed, *warning};
            return std::nullopt;
        } catch (const std::exception& e) {
            qCWarning(lcStore) << "save failed:" << e.what();
        } catch (...) {
            qCWarning(lcStore) << "save failed";
        }
        return StorageError{StorageProblem::saveFailed, kSaveFailedMessage};
    };
}

void Store::writeSnapshot() {
    auto job = persistJob();
    if (!job)
        return;
    const quint64 generation = ++m_saveGeneration;  // wraps at 2^64
    ++m_writesInFlight;
    storeWriterQueue().async([job = std::move(job), link = m_link, generation] {
        std::optional<StorageError> outcome = job();
        link->post([generation, outcome = std::move(outcome)](Store& store) {
            store.finishWrite(generation, outcome);
        });
    });
}

void Store::finishWrite(quint64 generation, std::optional<StorageError> outcome) {
    --m_writesInFlight;
    // An older write's outcome is stale once a later write has started.
    if (generation == m_saveGeneration)
        setStorageError(std::move(outcome));
    if (m_writesInFlight == 0)
        flushScheduledSave();
}

Store::SaveOutcome Store::save() {
    m_saveScheduled = false;
    const bool toRecovery = m_savingDisabled;
    auto job = persistJob();
    if (!job)
        return SaveOutcome::notWritten;
    ++m_saveGeneration;
    std::optional<StorageError> outcome = writerSync(job);
    setStorageError(outcome);
    if (toRecovery)
        return outcome && outcome->kind == StorageProblem::recoveryFailed ? SaveOutcome::recoveryFailed
                                                                          : SaveOutcome::keptInRecoveryFile;
    return outcome && outcome->kind == StorageProblem::saveFailed ? SaveOutcome::failed : SaveOutcome::written;
}

std::optional<QString> Store::finishBeforeQuit() {
    std::optional<QString> message = saveBeforeQuit();
    if (m_persistence)
        writerSync([persistence = m_persistence] { persistence->close(); });
    return message;
}

std::optional<QString> Store::saveBeforeQuit() {
    if (!m_fileURL)
        return std::nullopt;
    if (m_savingDisabled && !m_changedWhilePaused)
        return std::nullopt;
    const SaveOutcome outcome = save();
    switch (outcome) {
    case SaveOutcome::written:
    case SaveOutcome::notWritten:
        return std::nullopt;
    case SaveOutcome::keptInRecoveryFile:
        return QStringLiteral("Saving was paused, so Kiv kept the changes you made in this session in ") +
               fileName(recoveryFile()) +
               QStringLiteral(", beside your task file. The original file is unchanged.");
    case SaveOutcome::recoveryFailed:
        return QStringLiteral("Saving was paused and Kiv couldn't keep the changes you made in this session in a "
                              "separate file. They will be lost if Kiv quits now; check available space and "
                              "folder permissions first.");
    case SaveOutcome::failed:
        break;
    }
    // The data could not be written: keep the changes aside rather than lose them.
    try {
        const QString target = recoveryFile();
        writerSync([snapshot = m_snapshot, files = m_files, target] {
            files->writeFile(target, QByteArray::fromStdString(writeJson(snapshot.toJson())));
        });
        return QStringLiteral("Kiv couldn't save your latest changes to your task file, so it kept them in ") +
               fileName(target) + QStringLiteral(", beside it.");
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "recovery file not written at quit:" << e.what();
    }
    return kSaveFailedMessage;
}

}  // namespace qiro
