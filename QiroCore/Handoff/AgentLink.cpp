// The link's life: creation, restoring at start-up, enrolment, suspending and
// resuming, the generation that retires old jobs, and the job loop.

#include "QiroCore/Handoff/AgentLink.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QFileInfo>

#include <algorithm>

namespace qiro {

namespace {

QCoro::Task<std::optional<QStringList>> noInterruptedTasks() {
    co_return QStringList{};
}

}  // namespace

std::shared_ptr<AgentLink> AgentLink::create(QString file, std::optional<QString> legacyFile,
                                             std::optional<QString> keyFile,
                                             std::shared_ptr<AgentTransport> transport, Apply apply,
                                             Interrupted interrupted, Services services) {
    // The last holder may be a job on this thread or an owner elsewhere: delete on the link's thread.
    return std::shared_ptr<AgentLink>(new AgentLink(std::move(file), std::move(legacyFile), std::move(keyFile),
                                                    std::move(transport), std::move(apply), std::move(interrupted),
                                                    std::move(services)),
                                      [](AgentLink* link) { link->deleteLater(); });
}

AgentLink::AgentLink(QString file, std::optional<QString> legacyFile, std::optional<QString> keyFile,
                     std::shared_ptr<AgentTransport> transport, Apply apply, Interrupted interrupted,
                     Services services)
    : m_file((TestDataIsolation::require(file), file), std::move(legacyFile)),
      m_keyFile(std::move(keyFile)),
      m_transport(std::move(transport)),
      m_apply(std::move(apply)),
      m_interrupted(interrupted ? std::move(interrupted) : Interrupted(noInterruptedTasks)),
      m_scheduler(services.scheduler ? std::move(services.scheduler) : ThreadScheduler::system()),
      m_clock(services.clock ? std::move(services.clock) : SystemClock::shared()),
      m_pathMonitorFactory(std::move(services.pathMonitor)),
      m_heldHere(std::move(services.heldHere)),
      m_handedOff(HandedOffTasks::besideJournal(m_file.file())) {
    if (m_keyFile)
        TestDataIsolation::require(*m_keyFile);
    // One gap before creation, so the first batch is never delayed.
    m_lastBatch = m_scheduler->now() - kPageGap;
}

AgentLink::~AgentLink() {
    if (m_job)
        m_job->cancel();
}

// MARK: Start-up and enrolment

QCoro::Task<void> AgentLink::restore() {
    auto self = shared_from_this();
    const bool wasLoaded = m_file.isLoaded();
    if (!wasLoaded)
        m_file.load();
    if (m_file.needsLegacyRecovery()) {
        const std::optional<QStringList> tasks = co_await m_interrupted();
        m_file.finishLegacyRecovery(tasks);
    }
    if (!wasLoaded) {
        co_await leaveOutForeignRuns();
        co_await replay();
    }

    if (state().enrolled || !m_keyFile || !QFileInfo::exists(*m_keyFile))
        co_return;
    bool known = true;
    try {
        co_await m_transport->events(state().cursor);
    } catch (const AgentError& error) {
        if (error.code() != AgentError::Code::userAuthenticationRequired)
            throw;
        known = false;
    }
    if (!known)
        co_return;
    state().enrolled = true;
    try {
        save();
    } catch (...) {
        state().enrolled = false;
        throw;
    }
}

QCoro::Task<void> AgentLink::enroll(QString code) {
    auto self = shared_from_this();
    co_await m_transport->enroll(code);
    state().enrolled = true;
    save();
    restart();
}

void AgentLink::forgetServer() {
    ++m_generation;
    if (m_job) {
        m_job->cancel();
        m_job.reset();
    }
    AgentJournal& journal = state();
    const AgentJournal before = journal;
    // The new server's events start at 1: a kept cursor would skip them.
    journal.cursor = 0;
    journal.enrolled = false;
    journal.outbox.clear();
    journal.runs.clear();
    journal.queuedAt.clear();
    journal.stopped = RunIdSet();
    journal.observed = RunIdSet();
    try {
        save();
    } catch (...) {
        journal = before;
        throw;
    }
}

// MARK: Lifecycle

void AgentLink::resume() {
    m_suspended = false;
    if (!m_pathMonitor && m_pathMonitorFactory) {
        std::weak_ptr<AgentLink> weak = weak_from_this();
        m_pathMonitor = m_pathMonitorFactory([weak] {
            if (auto link = weak.lock())
                link->restart();
        });
    }
    restart();
}

void AgentLink::restart() {
    ++m_generation;
    if (m_job)
        m_job->cancel();
    if (!state().enrolled || m_suspended)
        return;
    CancelToken token;
    m_job = token;
    run(m_generation, token);
}

void AgentLink::suspend() {
    m_suspended = true;
    ++m_generation;
    if (m_job) {
        m_job->cancel();
        m_job.reset();
    }
    m_pathMonitor.reset();
    if (m_file.isLoaded())
        save();
}

// MARK: Pass-through

QCoro::Task<QByteArray> AgentLink::talk(QString json) {
    auto self = shared_from_this();
    co_return co_await m_transport->talk(std::move(json));
}

QCoro::Task<QList<AgentListItem>> AgentLink::list(AgentListRequest request) {
    auto self = shared_from_this();
    co_return co_await m_transport->list(std::move(request));
}

QCoro::Task<BriefEdit> AgentLink::briefEdit(QString said, QString project, QString brief) {
    auto self = shared_from_this();
    co_return co_await m_transport->briefEdit(std::move(said), std::move(project), std::move(brief));
}

// MARK: The job

QCoro::Task<void> AgentLink::run(std::int64_t generation, CancelToken cancel) {
    auto self = shared_from_this();
    ++m_runningJobs;
    double delay = 1.0;
    try {
        while (m_generation == generation && !cancel.isCancelled()) {
            double wait = delay;
            bool failed = false;
            if (!state().outbox.isEmpty()) {
                const AgentCommand command = state().outbox.first();
                try {
                    cancel.throwIfCancelled();
                    co_await sendCommand(command, cancel);
                } catch (...) {
                    failed = true;
                }
                if (!failed) {
                    if (m_generation != generation)
                        break;
                    if (!state().outbox.isEmpty() && state().outbox.first().commandId == command.commandId)
                        state().outbox.removeFirst();
                    try {
                        save();
                        continue;
                    } catch (...) {
                        failed = true;
                    }
                }
            } else {
                try {
                    co_await catchUp(cancel);
                } catch (...) {
                    failed = true;
                }
                if (!failed) {
                    if (m_generation != generation || !state().hasOpenRun())
                        break;
                    if (co_await listenOnce(generation, cancel)) {
                        delay = 1.0;
                        continue;
                    }
                    // A socket that fails is tried again after one second, whatever the delay.
                    failed = true;
                    wait = 1.0;
                }
            }

            // The failure path.
            if (m_generation != generation || cancel.isCancelled())
                break;
            try {
                co_await expireQueued();
            } catch (...) {
            }
            if (state().outbox.isEmpty() && !state().hasOpenRun())
                break;
            if (!co_await qiro::sleep(m_scheduler, wait, cancel, 0.25))
                break;
            delay = std::min(wait * 2, kLongestWait);
        }
    } catch (const std::exception& error) {
        qCWarning(lcHandoff) << "hand-off job ended:" << error.what();
    } catch (...) {
    }
    --m_runningJobs;
}

QCoro::Task<bool> AgentLink::listenOnce(std::int64_t generation, CancelToken cancel) {
    std::weak_ptr<AgentLink> weak = weak_from_this();
    // Named, not a temporary inside the await (GCC 12 ends such temporaries too early).
    AgentPushAction action = [weak, generation]() { return notifyPush(weak, generation); };
    try {
        co_await m_transport->listen(action, cancel);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> AgentLink::notifyPush(std::weak_ptr<AgentLink> link, std::int64_t generation) {
    // The message says only that something is new; the catch-up runs on its own
    // so the socket keeps reading (a second push meanwhile returns at once).
    if (auto strong = link.lock())
        strong->pushed(generation);
    co_return;
}

}  // namespace qiro
