#include "Qiro/HandoffState/RowHandoffRules.h"

#include "QiroCore/Model/SpendLines.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

using Outcome = AgentHandoff::Outcome;

bool opensForOwner(const Outcome& outcome) {
    return outcome.as<Outcome::Ready>() || outcome.as<AgentHandoff::Question>() || outcome.as<Outcome::Suggest>();
}

QString outcomeWords(const Outcome& outcome) {
    if (const auto* ready = outcome.as<Outcome::Ready>())
        return ready->action.toLower().contains(QLatin1String("send")) ? QStringLiteral("Ready to send · your tap")
                                                                        : QStringLiteral("Draft ready");
    if (const auto* question = outcome.as<AgentHandoff::Question>())
        return question->text;
    if (const auto* yours = outcome.as<Outcome::Yours>())
        return QStringLiteral("Back with you · ") + yours->reason;
    if (outcome.as<Outcome::Suggest>())
        return QStringLiteral("Plan ready");
    return QStringLiteral("Done by Kiv");
}

}  // namespace

bool taskNeedsYou(const TaskItem& task, const Store& store, const HandoffFacts& facts) {
    if (task.isCompleted() || store.isProjectArchived(task.projectID()) || facts.pending->contains(task.id()))
        return false;
    if (task.unread().value_or(false))
        return true;
    if (const auto draft = facts.drafts->constFind(task.id()); draft != facts.drafts->cend())
        return draft->awaitsOwner();
    if (const auto row = facts.sampleRows->constFind(task.id()); row != facts.sampleRows->cend()) {
        using K = SampleRowState::Kind;
        if (row->question || row->kind == K::ready || row->kind == K::needsYou || row->kind == K::prep)
            return true;
    }
    if (task.status() == TaskStatus::needsApproval)
        return true;
    return task.question() && !task.question()->answer;
}

std::optional<QString> statusWords(const TaskItem& task, const HandoffFacts& facts) {
    const std::optional<TaskResult>& result = task.result();
    const auto draftIt = facts.drafts->constFind(task.id());
    const HandoffDraft* draft = draftIt != facts.drafts->cend() ? &*draftIt : nullptr;
    if (result && result->handoffStopped.value_or(false) && !task.isCompleted() && !facts.pending->contains(task.id()))
        return QStringLiteral("Back with you");
    if (!draft && !(result && result->handoff)) {
        if (const auto row = facts.sampleRows->constFind(task.id()); row != facts.sampleRows->cend()) {
            if (row->question)
                return *row->question;
            if (row->kind == SampleRowState::Kind::done)
                return QStringLiteral("Done by Kiv");
            if (row->kind == SampleRowState::Kind::working)
                return row->note.isEmpty() ? QStringLiteral("On it") : row->note;
            return row->note;
        }
    }
    if (draft && draft->isPaused)
        return QStringLiteral("Paused · interrupted");
    if (facts.asleep->contains(task.id()))
        return QStringLiteral("Waiting for news");
    if (task.directRun() && task.directRun()->atLimit.value_or(false))
        return handBackSpendLine(task);
    const Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
    const bool finished = outcome != nullptr;
    if (!finished && result && result->handoff)
        outcome = &*result->handoff;
    if (outcome)
        return outcomeWords(*outcome);
    if (draft && std::holds_alternative<AgentHandoff::TakenBack>(draft->flow.state()))
        return QStringLiteral("Back with you");
    const bool draftWorking = draft && std::holds_alternative<AgentHandoff::Working>(draft->flow.state());
    if (draftWorking || (!draft && task.status() == TaskStatus::working)) {
        HandoffDraft::WorkStage stage = HandoffDraft::WorkStage::starting;
        if (draft) {
            stage = draft->workStage;
        } else if (const std::optional<DirectRun>& run = task.directRun();
                   run && run->state == DirectRun::State::working && run->mode == DirectRun::Mode::openRouter) {
            stage = run->partialText ? HandoffDraft::WorkStage::making : HandoffDraft::WorkStage::looking;
        }
        return workStagePhrase(stage, task);
    }
    if (draft)
        return std::nullopt;
    if (task.isCompleted() && task.completedByOrlo().value_or(false))
        return QStringLiteral("Done by Kiv");
    if (result)
        return result->note;
    if (task.status() == TaskStatus::blocked)
        return QStringLiteral("Stuck · open for details");
    if (task.status() == TaskStatus::needsApproval)
        return task.question() ? task.question()->prompt : QStringLiteral("Needs you");
    return std::nullopt;
}

QString workStagePhrase(HandoffDraft::WorkStage stage, const TaskItem& task) {
    const QString title = task.content().toLower();
    const auto has = [&](const char* word) { return title.contains(QLatin1String(word)); };
    switch (stage) {
    case HandoffDraft::WorkStage::starting:
        return QStringLiteral("On it");
    case HandoffDraft::WorkStage::looking:
        if (has("price") || has("cost"))
            return QStringLiteral("Checking prices");
        if (has("compare") || has("options"))
            return QStringLiteral("Comparing options");
        return QStringLiteral("Looking it up");
    case HandoffDraft::WorkStage::making:
        if (has("map") && has("page"))
            return QStringLiteral("Mapping the old pages");
        if (has("page") || has("copy"))
            return QStringLiteral("Drafting the new copy");
        return QStringLiteral("Writing it up");
    case HandoffDraft::WorkStage::checking:
        return QStringLiteral("Checking it over");
    }
    return {};
}

bool boardCardNeedsYou(const TaskItem& task, const Store& store, const HandoffFacts& facts, bool rowFace) {
    const std::optional<TaskResult>& result = task.result();
    if ((result && result->handoffStopped.value_or(false)) || task.isCompleted() || facts.pending->contains(task.id()))
        return false;
    if (result && result->handoff && opensForOwner(*result->handoff))
        return true;
    if (const auto draft = facts.drafts->constFind(task.id()); draft != facts.drafts->cend() && draft->awaitsOwner())
        return true;
    return rowFace && taskNeedsYou(task, store, facts);
}

}  // namespace qiro
