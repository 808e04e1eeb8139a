// The task detail's own state: the tasks whose words are being edited, the
// composer's per-task text, the primary action of an empty composer, the
// suggested subtasks, the brief's templates and the seams the task chat fills
// for the record (waiting change, Undo entries, reading set).

#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Base/ProjectColorName.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Roles/HandoffFollowUps.h"
#include "Qiro/Roles/TaskChatRoads.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/BriefDocument.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

TaskDetail::TaskDetail(Store& store, Features features, QObject* parent)
    : QObject(parent), m_store(store), m_features(features) {}

// MARK: Reads of the features

std::optional<HandoffDraft> TaskDetail::draftOf(const QUuid& taskID) const {
    return m_features.handoffs.draft(taskID);
}

std::optional<TalkPending> TaskDetail::waitingChange(const QUuid& taskID) const {
    return m_features.roads.waitingChange(taskID);
}

// The suggestion is answered: the draft goes back to no flow, the result goes.
void TaskDetail::clearDraftFlow(const QUuid& taskID) {
    if (std::optional<HandoffDraft> draft = draftOf(taskID)) {
        draft->flow = AgentHandoff();
        m_features.handoffs.setDraft(taskID, std::move(draft));
    }
    m_store.update(taskID, [](TaskItem& task) { task.setResult(std::nullopt); });
}

// MARK: Editing marks and hand-off edits

void TaskDetail::setAgentEditing(const QUuid& taskID, bool editing) {
    if (editing)
        m_agentEditingTasks.insert(taskID);
    else
        m_agentEditingTasks.remove(taskID);
}

void TaskDetail::sendHandoffEdit(const std::optional<QUuid>& taskID) {
    ++m_handoffEditPasses;
    m_features.runs.sendHandoffEdits(taskID);
}

void TaskDetail::sendHandoffEditFor(const QString& taskID) {
    sendHandoffEdit(idFromText(taskID));
}

// MARK: Composer

QString TaskDetail::composerWords(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id ? m_composerWords.value(*id) : QString();
}

void TaskDetail::setComposerWords(const QString& taskID, const QString& text) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    if (text.isEmpty())
        m_composerWords.remove(*id);
    else
        m_composerWords.insert(*id, text);
}

void TaskDetail::takePrimaryAction(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    const std::optional<TaskItem> task = m_store.task(*id);
    if (!task || task->isCompleted() || m_features.completion.isPendingCompletion(*id))
        return;
    // Subtasks a hand-off suggested, kept in the result after its draft went
    // (a restart): still added, as one undoable change.
    const std::optional<TaskResult>& result = task->result();
    const auto* suggest = result && result->handoff ? result->handoff->as<AgentHandoff::Outcome::Suggest>() : nullptr;
    if (suggest && !draftOf(*id) && !m_features.followUps.proposesLearnedLine(*id)) {
        m_features.undo.undoableEdit(QStringLiteral("Add subtasks"), std::nullopt,
                                     [&] { m_store.addSubtasks(suggest->titles, *id); });
        return;
    }
    // The task sheet's main follow-up.
    m_features.followUps.performHandoffFollowUp(*id);
}

bool TaskDetail::handoffAwaitsQuestion(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<HandoffDraft> draft = id ? draftOf(*id) : std::nullopt;
    const auto* finished = draft ? std::get_if<AgentHandoff::Finished>(&draft->flow.state()) : nullptr;
    return finished && finished->outcome.as<AgentHandoff::Question>();
}

QVariantMap TaskDetail::projectSummary(const QString& projectID) const {
    const std::optional<QUuid> id = idFromText(projectID);
    const std::optional<Project> project = id ? m_store.project(*id) : std::nullopt;
    const ProjectColor color = project ? project->color : ProjectColor::slate;
    return {{QStringLiteral("name"), project ? project->name : QStringLiteral("Inbox")},
            {QStringLiteral("color"), projectColorName(color)}};
}

// MARK: Suggested subtasks

QStringList TaskDetail::suggestedSubtasks(const QUuid& taskID) const {
    const std::optional<HandoffDraft> draft = draftOf(taskID);
    if (!draft)
        return {};
    const auto* finished = std::get_if<AgentHandoff::Finished>(&draft->flow.state());
    const auto* suggest = finished ? finished->outcome.as<AgentHandoff::Outcome::Suggest>() : nullptr;
    return suggest ? suggest->titles : QStringList{};
}

void TaskDetail::acceptSuggestedSubtasks(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    const QStringList titles = id ? suggestedSubtasks(*id) : QStringList{};
    if (titles.isEmpty())
        return;
    const int added = m_store.addSubtasks(titles, *id);
    const QString answer = QStringLiteral("Added ") + plural::counted(added, u"subtask", u"subtasks");
    clearDraftFlow(*id);
    m_store.addComment(answer, *id, std::nullopt, Comment::Author::user);
}

void TaskDetail::declineSuggestedSubtasks(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id || suggestedSubtasks(*id).isEmpty())
        return;
    clearDraftFlow(*id);
    m_store.addComment(QStringLiteral("Not yet"), *id, std::nullopt, Comment::Author::user);
}

// MARK: Brief templates

QStringList TaskDetail::briefTemplates(const QUuid& taskID) const {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || !task->due() || !task->due()->isRecurring)
        return {};
    const std::optional<Project> project = m_store.project(task->projectID());
    if (!project || !project->brief)
        return {};
    QStringList titles;
    for (const BriefPart& part : BriefDocument::parse(*project->brief).templates)
        titles << part.title;
    return titles;
}

// MARK: Task chat seams of the record

std::optional<QUuid> TaskDetail::recordCommentID(const QUuid& taskID) const {
    // The task's waiting change names the comment that asked for it.
    if (const std::optional<TalkPending> pending = waitingChange(taskID))
        return pending->recordCommentID;
    const auto it = m_recordCommentIDs.constFind(taskID);
    return it == m_recordCommentIDs.constEnd() ? std::nullopt : std::optional<QUuid>(*it);
}

void TaskDetail::setRecordCommentID(const QUuid& taskID, const std::optional<QUuid>& commentID) {
    if (commentID)
        m_recordCommentIDs.insert(taskID, *commentID);
    else
        m_recordCommentIDs.remove(taskID);
    Q_EMIT taskChatChanged();
}

void TaskDetail::setTaskChatUndo(const QUuid& commentID, std::optional<TaskChatUndo> entry) {
    if (entry)
        m_taskChatUndo.insert(commentID, std::move(*entry));
    else
        m_taskChatUndo.remove(commentID);
    Q_EMIT taskChatChanged();
}

bool TaskDetail::isProgressLine(const QUuid& commentID) const {
    return m_features.handoffs.isProgressLine(commentID);
}

bool TaskDetail::canUndoTaskChatChange(const QUuid& commentID) const {
    const auto it = m_taskChatUndo.constFind(commentID);
    return it != m_taskChatUndo.constEnd() && it->canUndo && it->canUndo();
}

void TaskDetail::setTaskChatReading(const QUuid& taskID, bool reading) {
    if (reading == m_taskChatReading.contains(taskID))
        return;
    if (reading)
        m_taskChatReading.insert(taskID);
    else
        m_taskChatReading.remove(taskID);
    Q_EMIT taskChatChanged();
}

}  // namespace qiro
