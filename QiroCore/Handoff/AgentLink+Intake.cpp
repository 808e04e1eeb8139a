// Event intake: reading the server's numbered events page by page from the
// cursor, folding them into the journal and handing the runs to the
// application; what a WebSocket push does; the replay at first load; and
// marking finished runs as shown.
//
// Only runs this device handed off are taken: a run enters the journal when
// its hand-off is queued here, and the server's events update those runs and
// no others. An event that cannot be read is passed over with one log line,
// so the cursor never sticks on it. When that event can only have been the
// last word of one open run (no other run was open, and the run said nothing
// after it), the run is ended with a line telling its owner, so the task is
// not left working for good.

#include "QiroCore/Handoff/AgentLink.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Handoff/AgentError.h"

#include <QHash>

#include <utility>

namespace qiro {

namespace {

struct CatchingUp {
    bool& flag;
    ~CatchingUp() { flag = false; }
};

AgentError badPage() {
    return AgentError(AgentError::Code::cannotParseResponse, QStringLiteral("events out of sequence"));
}

const QString kLostReport = QStringLiteral("Kiv's last report could not be read.");

}  // namespace

QCoro::Task<void> AgentLink::catchUp(CancelToken cancel) {
    if (m_catchingUp)
        co_return;  // another catch-up is under way
    m_catchingUp = true;
    CatchingUp reset{m_catchingUp};
    co_await catchUpPages(cancel);
}

QCoro::Task<void> AgentLink::catchUpPages(CancelToken cancel) {
    auto self = shared_from_this();
    for (;;) {
        const AgentEventPage page = co_await m_transport->events(state().cursor, cancel);
        const QList<AgentEvent>& events = page.events;
        if (events.isEmpty()) {
            if (const QList<AgentRun> ended = settleLostReports(); !ended.isEmpty()) {
                co_await m_apply(ended);
                save();
            }
            co_return;
        }
        if (events.size() > kPageSize)
            throw badPage();
        std::int64_t expected = state().cursor + 1;
        for (const AgentEvent& event : events) {
            if (event.sequence != expected)
                throw badPage();
            ++expected;
        }

        const double due = m_lastBatch + kPageGap;
        if (due > m_scheduler->now() && !co_await qiro::sleep(m_scheduler, due - m_scheduler->now(), cancel))
            throw Cancelled();

        QList<AgentRun> plans;
        QList<QString> taskOrder;
        QHash<QString, AgentRun> latest;
        AgentJournal& j = state();
        for (const AgentEvent& event : events) {
            if (!event.unreadable.isEmpty()) {
                // Skipped for good: the cursor moves past it with the page.
                qCWarning(lcHandoff) << "hand-off event" << event.sequence << "skipped:" << event.unreadable;
                noteLostReport(event.sequence);
                continue;
            }
            const AgentRun& run = event.run;
            if (j.stopped.contains(run.runId))
                continue;
            if (j.interruptedTasks && j.interruptedTasks->contains(run.taskId.toLower()) &&
                !j.runs.contains(run.runId)) {
                j.stopped.insert(run.runId);
                continue;
            }
            // Only a run this device started (queued by `enqueue`, not taken
            // back since) and for the task it was started for: the server's
            // word about any other run or task is not taken.
            const auto own = j.runs.constFind(run.runId);
            if (own == j.runs.cend() || own->taskId.compare(run.taskId, Qt::CaseInsensitive) != 0)
                continue;
            j.queuedAt.remove(run.runId);
            j.runs.insert(run.runId, run);
            noteReport(run.runId);
            if (!latest.contains(run.taskId))
                taskOrder.append(run.taskId);
            latest.insert(run.taskId, run);
            if (run.reply && run.reply->kind == QLatin1String("plan"))
                plans.append(run);
        }
        QList<AgentRun> batch = plans;
        for (const QString& taskId : taskOrder)
            batch.append(latest.value(taskId));
        const bool last = events.size() != kPageSize && !page.more;
        if (last)
            batch += settleLostReports();
        co_await m_apply(batch);

        m_lastBatch = m_scheduler->now();
        state().cursor = events.last().sequence;
        save();
        if (last)
            co_return;
    }
}

void AgentLink::noteLostReport(std::int64_t sequence) {
    LostReport lost{sequence, {}};
    const AgentJournal& j = state();
    for (const AgentRun& run : j.runs)
        if (AgentJournal::isOpen(run) && !j.stopped.contains(run.runId))
            lost.runs.append(run.runId);
    m_lostReports.append(lost);
}

void AgentLink::noteReport(const QString& runId) {
    for (LostReport& lost : m_lostReports)
        lost.runs.removeAll(runId);
}

QList<AgentRun> AgentLink::settleLostReports() {
    QList<AgentRun> ended;
    AgentJournal& j = state();
    for (const LostReport& lost : std::exchange(m_lostReports, {})) {
        if (lost.runs.size() != 1) {
            if (!lost.runs.isEmpty())
                qCWarning(lcHandoff) << "hand-off event" << lost.sequence << "belongs to one of" << lost.runs.size()
                                     << "open runs: none is ended";
            continue;
        }
        const auto run = j.runs.constFind(lost.runs.first());
        if (run == j.runs.cend() || !AgentJournal::isOpen(*run) || j.stopped.contains(run->runId))
            continue;
        AgentReply reply;
        reply.kind = QStringLiteral("yours");
        reply.text = kLostReport;
        reply.system = true;
        const AgentRun closed{run->runId, run->taskId, QStringLiteral("yours"), reply, std::nullopt};
        j.queuedAt.remove(closed.runId);
        j.runs.insert(closed.runId, closed);
        ended.append(closed);
    }
    return ended;
}

QCoro::Task<void> AgentLink::pushed(std::int64_t generation) {
    auto self = shared_from_this();
    bool failed = false;
    try {
        co_await catchUp(CancelToken());
    } catch (...) {
        failed = true;
    }
    if (failed) {
        if (m_generation == generation)
            restart();
        co_return;
    }
    if (m_generation != generation)
        co_return;
    if (state().hasOpenRun() || !state().outbox.isEmpty())
        co_return;
    // Nothing left to watch: the listening job ends.
    ++m_generation;
    if (m_job) {
        m_job->cancel();
        m_job.reset();
    }
}

QCoro::Task<void> AgentLink::leaveOutForeignRuns() {
    auto self = shared_from_this();
    const HandedOffTasks::State found = m_handedOff.load();
    std::optional<QStringList> held;
    if (m_heldHere)
        held = co_await m_heldHere();
    AgentJournal& j = state();
    RunIdSet keep = j.tasksQueuedHere();
    if (held)
        for (const QString& task : *held) keep.insert(task.toLower());

    if (found != HandedOffTasks::State::known) {
        // Without a record (an earlier version kept none) it starts from what
        // proves a hand-off from here. Without that proof (a record that can't
        // be read, no word from the application) every stored run stays and
        // counts as this device's from now on.
        if (found == HandedOffTasks::State::unreadable)
            qCWarning(lcHandoff) << "the record of handed-off tasks could not be read: no stored run is left out";
        if (found == HandedOffTasks::State::unreadable || !held)
            for (const QString& task : j.tasksOfRuns().values()) keep.insert(task);
        try {
            m_handedOff.replace(keep.values());
        } catch (const AgentError& error) {
            qCWarning(lcHandoff) << "the record of handed-off tasks could not be written:" << error.what();
            co_return;  // nothing is left out that a later start could not judge again
        }
    } else {
        for (const QString& task : m_handedOff.tasks().values()) keep.insert(task);
    }

    const qsizetype left = j.keepRunsOfTasks(keep);
    if (left == 0)
        co_return;
    qCInfo(lcHandoff) << "left out" << left << "stored runs of tasks handed off elsewhere";
    try {
        save();
    } catch (const AgentError& error) {
        // The next write of the journal takes the change along.
        qCWarning(lcHandoff) << "the journal could not be written:" << error.what();
    }
}

QCoro::Task<void> AgentLink::replay() {
    QList<AgentRun> runs;
    const AgentJournal& j = state();
    for (const AgentRun& run : j.runs) {
        if (j.stopped.contains(run.runId))
            continue;
        const bool unseenDone = run.status == QLatin1String("done") && !j.observed.contains(run.runId);
        if (AgentJournal::isOpen(run) || unseenDone)
            runs.append(run);
    }
    co_await m_apply(runs);
}

void AgentLink::markObserved(const QString& runId) {
    state().observed.insert(runId);
    save();
}

}  // namespace qiro
