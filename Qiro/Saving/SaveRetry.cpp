#include "Qiro/Saving/SaveRetry.h"

#include "Qiro/Base/ModelLogging.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <array>

namespace qiro {

namespace {

// Seconds before each retry; the last one repeats.
constexpr std::array<double, 5> kRetryDelays{2, 4, 8, 16, 30};

}  // namespace

const QString SaveRetry::kSavedAgain = QStringLiteral("Your changes are saved.");
const QString SaveRetry::kStillUnsaved =
    QStringLiteral("Still not saved. Free some space or check the folder's permissions, then try again.");

SaveRetry::SaveRetry(Store& store, DelayScheduler& scheduler, QObject* parent)
    : QObject(parent), m_store(store), m_scheduler(scheduler) {
    connect(&m_store, &Store::storageErrorChanged, this, &SaveRetry::follow);
    follow();
}

SaveRetry::~SaveRetry() {
    m_retryJob.cancel();
}

void SaveRetry::follow() {
    // Changes the store could not write; a failed export leaves the data saved.
    const bool unsaved = m_store.unsavedSince().has_value();
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    if (unsaved) {
        m_retries = 0;
        scheduleRetry();
    } else {
        m_retryJob.cancel();
    }
    Q_EMIT unsavedChanged();
}

void SaveRetry::scheduleRetry() {
    m_retryJob.cancel();
    const double delay = kRetryDelays[std::min<std::size_t>(std::size_t(m_retries), kRetryDelays.size() - 1)];
    m_retryJob = m_scheduler.schedule(delay, this, [this] {
        if (!m_unsaved)
            return;
        ++m_retries;
        qCInfo(lcModel) << "Trying to save again, attempt" << m_retries;
        m_store.retrySave();
        // A failure that repeats changes no message, so the next try is
        // scheduled now; a success cancels it.
        scheduleRetry();
    });
}

void SaveRetry::saveAgain() {
    const Store::SaveOutcome outcome = m_store.save();
    const bool saved = outcome == Store::SaveOutcome::written && !m_store.unsavedSince();
    Q_EMIT savedAgain(saved ? kSavedAgain : kStillUnsaved);
}

}  // namespace qiro
