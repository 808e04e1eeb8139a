#include "Qiro/TaskDetail/TaskFollowUpsModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/HandoffState/HandoffDraft.h"

#include <limits>
#include <QVariantMap>

namespace qiro {

namespace {

// What `continueAtLimit` takes: a run on the owner's key stopped at its
// limit, with room left to raise it by one more step.
bool canKeepGoing(const TaskItem& task) {
    const std::optional<DirectRun>& run = task.directRun();
    constexpr std::int64_t kStep = DirectRun::kDefaultLimitMicros;
    return !task.isCompleted() && run && run->mode == DirectRun::Mode::openRouter && run->atLimit.value_or(false) &&
           (!run->limitMicros || *run->limitMicros <= std::numeric_limits<std::int64_t>::max() - kStep);
}

}  // namespace

TaskFollowUpsModel::TaskFollowUpsModel(QObject* parent) : TaskReadingModel(parent) {}

Completion* TaskFollowUpsModel::completion() const {
    return m_completion;
}

void TaskFollowUpsModel::setCompletion(Completion* completion) {
    if (!assignInput(*this, m_completion, completion, &TaskFollowUpsModel::completionChanged))
        return;
    refresh();
}

bool TaskFollowUpsModel::hasInputs() const {
    return TaskReadingModel::hasInputs() && m_completion;
}

bool TaskFollowUpsModel::hasContent() const {
    return !m_lookedLine.isEmpty() || !m_choices.isEmpty() || m_readyDraft || m_atLimit || m_keepWatching;
}

QString TaskFollowUpsModel::keepGoingLabel() const {
    return OpenRouterClient::keepGoingLabel();
}

void TaskFollowUpsModel::refresh() {
    QString looked;
    QString prompt;
    QStringList options;
    std::int64_t suggested = -1;
    Asker asker = Asker::none;
    bool ready = false;
    bool limit = false;
    bool watching = false;
    const std::optional<TaskItem> task =
        hasInputs() && m_taskID ? m_store->task(*m_taskID) : std::nullopt;
    if (task && !task->isCompleted() && !m_completion->pendingCompletions().contains(task->id())) {
        const HandoffState& handoffs = m_rows->handoffState();
        const std::optional<HandoffDraft> draft = handoffs.draft(task->id());
        const AgentHandoff::Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
        looked = m_handoffs->lookedLine(task->id()).value_or(QString());
        const auto sample = handoffs.sampleRows().constFind(task->id());
        if (const auto* question = outcome ? outcome->as<AgentHandoff::Question>() : nullptr) {
            // The record shows the question itself (its comment).
            asker = Asker::handoff;
            options = question->options;
            suggested = question->suggested;
        } else if (task->question() && !task->question()->answer && !task->question()->options.isEmpty()) {
            asker = Asker::task;
            prompt = task->question()->prompt;
            options = task->question()->options;
        } else if (sample != handoffs.sampleRows().cend() && sample->question && !sample->choices.isEmpty()) {
            asker = Asker::sample;
            prompt = *sample->question;
            options = sample->choices;
        }
        ready = outcome && outcome->as<AgentHandoff::Outcome::Ready>();
        limit = canKeepGoing(*task);
        const std::optional<TaskResult>& result = task->result();
        watching = !(draft && draft->isOpen()) && result && result->handoff &&
                   result->handoff->as<AgentHandoff::Outcome::Done>() &&
                   result->primaryAction == QLatin1String("Keep watching");
    }
    QVariantList choices;
    for (qsizetype i = 0; i < options.size(); ++i)
        choices.append(QVariantMap{{QStringLiteral("title"), options.at(i)},
                                   {QStringLiteral("kind"), i == suggested ? QStringLiteral("recommended")
                                                                           : QStringLiteral("plain")}});
    if (looked == m_lookedLine && prompt == m_prompt && options == m_options && choices == m_choices &&
        asker == m_asker && ready == m_readyDraft && limit == m_atLimit && watching == m_keepWatching)
        return;
    m_lookedLine = looked;
    m_prompt = prompt;
    m_options = options;
    m_choices = choices;
    m_asker = asker;
    m_readyDraft = ready;
    m_atLimit = limit;
    m_keepWatching = watching;
    Q_EMIT changed();
}

void TaskFollowUpsModel::choose(int index) {
    if (!hasInputs() || !m_taskID || index < 0 || index >= m_options.size())
        return;
    const QString id = m_taskID->toString(QUuid::WithoutBraces);
    switch (m_asker) {
    case Asker::handoff:
        m_handoffs->runHandoffFollowUp(QStringLiteral("answer"), id, index);
        break;
    case Asker::task:
    case Asker::sample:
        m_rows->handoffState().answerWithChoice(*m_taskID, m_options.at(index));
        break;
    case Asker::none:
        break;
    }
}

}  // namespace qiro
