// The change step and saving: coalesced asynchronous writes on the writer queue
// (at most one per turn of the event loop, generations deciding whose outcome
// counts), a write started at once whose outcome comes back later, the blocking save, the recovery file that keeps changes that could
// not be saved, and saving before quitting.

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/RecoveredChanges.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreWriterLink.h"

namespace qiro {

const QString Store::kSaveFailedMessage = QStringLiteral(
    "Qiro couldn't save your latest changes. Keep Qiro open and check available space and folder permissions, "
    "then try Save again.");

namespace {

QString fileName(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

bool written(const std::optional<Store::StorageError>& outcome) {
    return !outcome || outcome->kind == Store::StorageProblem::backupFailed;
}

// What a write's outcome means to its caller; `toRecovery`: saving was paused when it started.
Store::SaveOutcome saveOutcome(const std::optional<Store::StorageError>& outcome, bool toRecovery) {
    if (toRecovery)
        return outcome && outcome->kind == Store::StorageProblem::recoveryFailed
                   ? Store::SaveOutcome::recoveryFailed
                   : Store::SaveOutcome::keptInRecoveryFile;
    return outcome && outcome->kind == Store::StorageProblem::saveFailed ? Store::SaveOutcome::failed
                                                                          : Store::SaveOutcome::written;
}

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

void Store::retrySave() {
    if (!m_fileURL || m_savingDisabled || !m_unsavedSince)
        return;
    requestSave();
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

std::function<std::optional<Store::StorageError>()> Store::persistJob(const Snapshot& snapshot) {
    if (!m_fileURL)
        return {};
    if (m_savingDisabled) {
        if (!m_changedWhilePaused)
            return {};
        const QString base = m_openError ? m_openError->message : QString();
        if (m_openRefused)
            return [base]() -> std::optional<StorageError> {
                return StorageError{StorageProblem::recoveryFailed,
                                    base + QStringLiteral(" Qiro won't write in that folder, so the changes you made "
                                                          "since are only in this window: export them to a folder "
                                                          "of your own before quitting.")};
            };
        return [snapshot, files = m_files, target = recoveryFile(), base]() -> std::optional<StorageError> {
            try {
                const std::string bytes = writeJson(snapshot.toJson());
                files->writeFile(target, QByteArray::fromStdString(bytes));
                return StorageError{StorageProblem::openFailed,
                                    base + QStringLiteral(" The changes you made since are kept in ") +
                                        fileName(target) + QStringLiteral(".")};
            } catch (const std::exception& e) {
                qCWarning(lcStore) << "recovery file not written:" << e.what();
                return StorageError{StorageProblem::recoveryFailed,
                                    base + QStringLiteral(" Qiro couldn't keep the changes you made since in a "
                                                          "separate file either, so keep Qiro open and check "
                                                          "available space and folder permissions.")};
            }
        };
    }
    if (!m_persistence)
        return {};
    return [snapshot, persistence = m_persistence, calendar = m_calendar]() -> std::optional<StorageError> {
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
    const Snapshot snapshot = m_snapshot;
    auto job = persistJob(snapshot);
    if (!job)
        return;
    startWrite(std::move(job), snapshot, {});
}

void Store::saveInBackground(std::function<void(SaveOutcome)> settled) {
    m_saveScheduled = false;
    const Snapshot snapshot = m_snapshot;
    auto job = persistJob(snapshot);
    if (job) {
        startWrite(std::move(job), snapshot, std::move(settled));
    } else if (settled) {
        m_link->post([settled = std::move(settled)](Store&) { settled(SaveOutcome::notWritten); });
    }
}

void Store::startWrite(std::function<std::optional<StorageError>()> job, const Snapshot& snapshot,
                       std::function<void(SaveOutcome)> settled) {
    const quint64 generation = ++m_saveGeneration;  // wraps at 2^64
    const bool toRecovery = m_savingDisabled;
    ++m_writesInFlight;
    storeWriterQueue().async([job = std::move(job), link = m_link, generation, snapshot, toRecovery,
                              settled = std::move(settled)]() mutable {
        std::optional<StorageError> outcome = job();
        link->post([generation, snapshot, toRecovery, outcome = std::move(outcome),
                    settled = std::move(settled)](Store& store) {
            store.finishWrite(generation, snapshot, outcome);
            if (settled)
                settled(saveOutcome(outcome, toRecovery));
        });
    });
}

void Store::finishWrite(quint64 generation, const Snapshot& snapshot, std::optional<StorageError> outcome) {
    --m_writesInFlight;
    noteWriteOutcome(generation, snapshot, outcome);
    // An older write's outcome is stale once a later write has started.
    if (generation == m_saveGeneration)
        setStorageError(std::move(outcome));
    if (m_writesInFlight == 0)
        flushScheduledSave();
}

void Store::noteWriteOutcome(quint64 generation, const Snapshot& snapshot,
                             const std::optional<StorageError>& outcome) {
    if (m_savingDisabled)
        return;  // nothing reaches the store file while saving is paused
    if (!written(outcome)) {
        if (!m_unsavedSince)
            m_unsavedSince = now();
        return;
    }
    // Writes run in order, but a blocking save may report before an older
    // asynchronous write does: the newest written document stands.
    if (generation < m_writtenGeneration)
        return;
    m_writtenGeneration = generation;
    m_written = snapshot;
    if (generation != m_saveGeneration)
        return;  // a later write is on its way: its outcome decides
    m_unsavedSince.reset();
    if (m_recoveryAfterFailure) {
        m_recoveryAfterFailure = false;
        storeWriterQueue().async([files = m_files, target = recoveryFile()] {
            if (!files->removeFile(target))
                qCWarning(lcStore) << "stale recovery file not removed:" << target;
        });
    }
}

Store::SaveOutcome Store::save() {
    m_saveScheduled = false;
    const bool toRecovery = m_savingDisabled;
    const Snapshot snapshot = m_snapshot;
    auto job = persistJob(snapshot);
    if (!job)
        return SaveOutcome::notWritten;
    const quint64 generation = ++m_saveGeneration;
    std::optional<StorageError> outcome = writerSync(job);
    noteWriteOutcome(generation, snapshot, outcome);
    setStorageError(outcome);
    return saveOutcome(outcome, toRecovery);
}

void Store::closeFiles() {
    if (m_persistence)
        writerSync([persistence = m_persistence] { persistence->close(); });
}

std::optional<QString> Store::finishBeforeQuit() {
    const std::optional<QuitReport> report = saveForQuit();
    closeFiles();
    if (!report)
        return std::nullopt;
    return report->sentence;
}

QString Store::quitLossSentence() const {
    const UnsavedChanges lost = unsavedChanges(m_written, m_snapshot);
    QString what = lost.tasks > 0 ? QStringLiteral("your changes to ") + plural::counted(lost.tasks, u"task", u"tasks")
                                  : QStringLiteral("your latest changes");
    if (lost.tasks > 0 && lost.other)
        what += QStringLiteral(" and more");
    if (m_unsavedSince) {
        const bool today = m_calendar.startOfDay(*m_unsavedSince) == m_calendar.startOfDay(now());
        what += QStringLiteral(" since ") +
                (today ? formatDate(*m_unsavedSince, m_calendar, u"jmm", u"HH:mm")
                       : formatDate(*m_unsavedSince, m_calendar, u"MMMdjmm", u"MMM d, HH:mm"));
    }
    return QStringLiteral("If you quit now, ") + what + QStringLiteral(" will be lost.");
}

std::optional<Store::QuitReport> Store::saveForQuit() {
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
        return QuitReport{QStringLiteral("Saving was paused, so Qiro kept the changes you made in this session in ") +
                              fileName(recoveryFile()) +
                              QStringLiteral(", beside your task file. The original file is unchanged, and nothing "
                                             "is lost if you quit now."),
                          false};
    case SaveOutcome::recoveryFailed:
        return QuitReport{QStringLiteral("Saving was paused and Qiro couldn't keep the changes you made in this "
                                         "session in a separate file. ") +
                              quitLossSentence() +
                              QStringLiteral(" Keep Qiro open and export them to a folder of your own first."),
                          true};
    case SaveOutcome::failed:
        break;
    }
    // The data could not be written: keep the changes aside rather than lose them.
    try {
        const QString target = recoveryFile();
        writerSync([snapshot = m_snapshot, files = m_files, target] {
            files->writeFile(target, QByteArray::fromStdString(writeJson(snapshot.toJson())));
        });
        m_recoveryAfterFailure = true;
        return QuitReport{QStringLiteral("Qiro couldn't save your latest changes to your task file, so it kept them "
                                         "in ") +
                              fileName(target) +
                              QStringLiteral(", beside it. Nothing is lost if you quit now: when Qiro starts again "
                                             "it offers to bring them back."),
                          false};
    } catch (const std::exception& e) {
        qCWarning(lcStore) << "recovery file not written at quit:" << e.what();
    }
    return QuitReport{QStringLiteral("Qiro couldn't save your latest changes, nor keep them in a separate file. ") +
                          quitLossSentence() +
                          QStringLiteral(" Keep Qiro open, free some space, then choose Save again."),
                      true};
}

}  // namespace qiro
