#include "Qiro/DataFiles/ImportJob.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/FreedMemory.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Foundation/WorkPool.h"


#include <mutex>

namespace qiro {

struct ImportJob::State {
    ImportProgress progress;
    std::atomic<bool> done{false};
    std::mutex mutex;  // guards what follows
    std::optional<PreparedImport> result;
    QString failure;
};

ImportJob::ImportJob(const QString& path, bool csv, Instant now, const CivilCalendar& calendar)
    : m_state(std::make_shared<State>()) {
    // The worker holds the state, never the job: a job dropped early leaves
    // the worker a place to put what it was doing.
    workPool().start([state = m_state, path, csv, now, calendar] {
        bool kept = false;
        {
            std::optional<PreparedImport> result;
            QString failure;
            try {
                result = prepareImport(path, csv, now, calendar, state->progress);
            } catch (const ImportCancelled&) {
            } catch (const Error& error) {
                failure = error.userMessage();
            } catch (const std::bad_alloc&) {
                failure = QStringLiteral("This file is too large to import on this computer.");
            } catch (const std::exception& error) {
                qCWarning(lcStorage) << "Reading a chosen file failed:" << error.what();
                failure = PortabilityError::kUnsupportedFile;
            }
            std::lock_guard lock(state->mutex);
            // Cancelled: nothing is kept (the copies go with this thread).
            kept = result && !state->progress.cancelled.load();
            if (kept)
                state->result = std::move(result);
            state->failure = failure;
        }
        state->done.store(true);
        // What the reading held is freed by now: cancelled or failed, none
        // of it is needed again.
        if (!kept)
            freedMemory::giveBack();
    });
}

ImportJob::~ImportJob() {
    cancel();
}

void ImportJob::cancel() {
    m_state->progress.cancelled.store(true);
}

bool ImportJob::done() const {
    return m_state->done.load();
}

ImportProgress::Phase ImportJob::phase() const {
    return ImportProgress::Phase(m_state->progress.phase.load());
}

double ImportJob::fraction() const {
    return m_state->progress.permille.load() / 1000.0;
}

std::optional<PreparedImport> ImportJob::takeResult() {
    std::lock_guard lock(m_state->mutex);
    return std::exchange(m_state->result, std::nullopt);
}

QString ImportJob::failure() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->failure;
}

}  // namespace qiro
