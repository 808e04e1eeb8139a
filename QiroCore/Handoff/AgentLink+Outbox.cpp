// The outbox: queueing a command with its limits and journal bookkeeping,
// sending the head command, and giving back hand-offs the server refused or
// that stayed queued too long while sending failed.

#include "QiroCore/Handoff/AgentLink.h"

#include "QiroCore/Handoff/AgentError.h"

#include <QUuid>

namespace qiro {

namespace {

AgentError tooLong() {
    return AgentError(AgentError::Code::dataLengthExceedsMaximum);
}

bool isRunId(const QString& text) {
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

AgentRun givenBack(const QString& runId, const QString& taskId, const QString& text) {
    AgentReply reply;
    reply.kind = QStringLiteral("yours");
    reply.text = text;
    return AgentRun{runId, taskId, QStringLiteral("yours"), reply, std::nullopt};
}

void dropCommandsOf(QList<AgentCommand>& outbox, const QString& runId) {
    outbox.removeIf([&runId](const AgentCommand& c) { return c.runId == runId; });
}

}  // namespace

void AgentLink::enqueue(const AgentCommand& command) {
    if (!isRunId(command.runId))
        throw tooLong();
    const QByteArray encoded = command.encoded();
    if (encoded.size() > kCommandBytes || (command.title && command.title->size() > kTitleUnits) ||
        (command.notes && command.notes->size() > kNotesUnits) ||
        (command.text && command.text->size() > kTextUnits))
        throw tooLong();

    // The record first: a run in the journal always has its task recorded.
    if (command.path == AgentCommand::runsPath && command.taskId && m_handedOff.isKnown())
        m_handedOff.add(*command.taskId);

    const AgentJournal before = state();
    AgentJournal& j = state();
    if (command.path == AgentCommand::stopPath) {
        j.stopped.insert(command.runId);
        j.queuedAt.remove(command.runId);
        j.runs.remove(command.runId);
        dropCommandsOf(j.outbox, command.runId);
    } else if (command.path == AgentCommand::runsPath && command.taskId) {
        j.queuedAt.insert(command.runId, m_clock->now());
        j.runs.insert(command.runId,
                      AgentRun{command.runId, *command.taskId, QStringLiteral("queued"), std::nullopt, std::nullopt});
    }
    j.outbox.append(command);
    try {
        save();
    } catch (...) {
        state() = before;
        throw;
    }
    restart();
}

QCoro::Task<void> AgentLink::sendCommand(AgentCommand command, CancelToken cancel) {
    bool refused = false;
    try {
        co_await m_transport->send(command, cancel);
    } catch (const AgentRefused&) {
        refused = true;  // handled below: no waiting inside a handler
    }
    // Another refused command just vanishes.
    if (!refused || command.path != AgentCommand::runsPath || !command.taskId)
        co_return;
    QList<AgentRun> back;
    back.append(givenBack(command.runId, *command.taskId, refusedText));
    state().queuedAt.remove(command.runId);
    state().runs.insert(command.runId, back.first());
    co_await m_apply(back);
}

QCoro::Task<void> AgentLink::expireQueued() {
    const Instant now = m_clock->now();
    const QMap<QString, Instant> queued = state().queuedAt;
    QList<AgentRun> expired;
    for (auto it = queued.cbegin(); it != queued.cend(); ++it) {
        const QString& runId = it.key();
        if (now.secondsSince(it.value()) < kExpiry)
            continue;
        const auto stored = state().runs.constFind(runId);
        if (stored == state().runs.cend() || stored->status != QLatin1String("queued"))
            continue;
        const AgentRun run = givenBack(runId, stored->taskId, expiredText);
        AgentJournal& j = state();
        j.queuedAt.remove(runId);
        j.stopped.insert(runId);
        j.runs.insert(runId, run);
        dropCommandsOf(j.outbox, runId);
        j.outbox.append(AgentCommand::stop(runId));
        expired.append(run);
    }
    if (expired.isEmpty())
        co_return;
    save();
    co_await m_apply(expired);
}

}  // namespace qiro
