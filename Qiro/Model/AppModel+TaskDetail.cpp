// The application model's side of the task detail: the tasks whose words are being edited, the composer's per-task text, the
// primary action of an empty composer, the ownership rules, the suggested
// subtasks, the brief's templates and the seams the task chat fills for the
// record (waiting change, Undo entries, reading set).

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoff/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"

#include "Qiro/Briefs/Briefs.h"

#include "Qiro/Handoff/HandoffRuns.h"

#include "Qiro/Rows/HandoffState.h"
#include "Qiro/Undo/UndoToasts.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/BriefDocument.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

namespace qiro {

// MARK: Editing marks and hand-off edits

void AppModel::setAgentEditing(const QUuid& taskID, bool editing) {
    const bool changed = editing ? !m_agentEditingTasks.contains(taskID) : m_agentEditingTasks.contains(taskID);
    if (!changed)
        return;
    if (editing)
        m_agentEditingTasks.insert(taskID);
    else
        m_agentEditingTasks.remove(taskID);
    Q_EMIT agentEditingTasksChanged();
}

bool AppModel::isAgentEditing(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id && m_agentEditingTasks.contains(*id);
}

void AppModel::sendHandoffEdit(const std::optional<QUuid>& taskID) {
    ++m_handoffEditPasses;
    m_runs->sendHandoffEdits(taskID);
}

// MARK: Composer

QString AppModel::composerWords(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id ? m_composerWords.value(*id) : QString();
}

void AppModel::setComposerWords(const QString& taskID, const QString& text) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    if (text.isEmpty())
        m_composerWords.remove(*id);
    else
        m_composerWords.insert(*id, text);
}

void AppModel::takePrimaryAction(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    const std::optional<TaskItem> task = m_store.task(*id);
    if (!task || task->isCompleted() || m_completion->isPendingCompletion(*id))
        return;
    // Subtasks a hand-off suggested, kept in the result after its draft went
    // (a restart): still added, as one undoable change.
    const std::optional<TaskResult>& result = task->result();
    const auto* suggest = result && result->handoff ? result->handoff->as<AgentHandoff::Outcome::Suggest>() : nullptr;
    if (suggest && !m_handoffState->draft(*id) && !m_handoffsFeature->learnedLineComment(*id)) {
        m_undoToasts->undoableEdit(QStringLiteral("Add subtasks"), std::nullopt, [&] { m_store.addSubtasks(suggest->titles, *id); });
        return;
    }
    // The task sheet's main follow-up.
    m_handoffsFeature->performHandoffFollowUp(*id);
}

bool AppModel::handoffAwaitsQuestion(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<HandoffDraft> draft = id ? m_handoffState->draft(*id) : std::nullopt;
    const auto* finished = draft ? std::get_if<AgentHandoff::Finished>(&draft->flow.state()) : nullptr;
    return finished && finished->outcome.as<AgentHandoff::Question>();
}

QVariantMap AppModel::projectSummary(const QString& projectID) const {
    const std::optional<QUuid> id = idFromText(projectID);
    const std::optional<Project> project = id ? m_store.project(*id) : std::nullopt;
    const ProjectColor color = project ? project->color : ProjectColor::slate;
    return {{QStringLiteral("name"), project ? project->name : QStringLiteral("Inbox")},
            {QStringLiteral("color"), QString::fromLatin1(rawValue(color).data(), qsizetype(rawValue(color).size()))}};
}

// MARK: Suggested subtasks

QStringList AppModel::suggestedSubtasks(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return {};
    const std::optional<HandoffDraft> draft = m_handoffState->draft(*id);
    if (!draft)
        return {};
    const auto* finished = std::get_if<AgentHandoff::Finished>(&draft->flow.state());
    const auto* suggest = finished ? finished->outcome.as<AgentHandoff::Outcome::Suggest>() : nullptr;
    return suggest ? suggest->titles : QStringList{};
}

void AppModel::acceptSuggestedSubtasks(const QString& taskID) {
    const QStringList titles = suggestedSubtasks(taskID);
    const std::optional<QUuid> id = idFromText(taskID);
    if (titles.isEmpty() || !id)
        return;
    const int added = m_store.addSubtasks(titles, *id);
    const QString answer = QStringLiteral("Added ") + plural::counted(added, u"subtask", u"subtasks");
    HandoffDraft draft = *m_handoffState->draft(*id);
    draft.flow = AgentHandoff();
    m_handoffState->setDraft(*id, draft);
    m_store.update(*id, [](TaskItem& task) { task.setResult(std::nullopt); });
    m_store.addComment(answer, *id, std::nullopt, Comment::Author::user);
}

void AppModel::declineSuggestedSubtasks(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (suggestedSubtasks(taskID).isEmpty() || !id)
        return;
    HandoffDraft draft = *m_handoffState->draft(*id);
    draft.flow = AgentHandoff();
    m_handoffState->setDraft(*id, draft);
    m_store.update(*id, [](TaskItem& task) { task.setResult(std::nullopt); });
    m_store.addComment(QStringLiteral("Not yet"), *id, std::nullopt, Comment::Author::user);
}

// MARK: Brief templates

QStringList AppModel::briefTemplates(const QUuid& taskID) const {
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

void AppModel::openBrief(const QString& projectID, const QString& templateName) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    // The project's page with its brief in the pane, landing on the template.
    setOpenTask(std::nullopt);
    setDestination(Destination::project(*id));
    m_briefs->setBriefOpen(id);
    m_briefs->setBriefTemplate(templateName.isEmpty() ? std::nullopt : std::optional<QString>(templateName));
}

void AppModel::openBriefs() {
    if (m_destination.kind() == Destination::Kind::project && m_store.project(m_destination.id())) {
        openBrief(idText(m_destination.id()));
        return;
    }
    setOpenTask(std::nullopt);
    setDestination(Destination::fixed(Destination::Kind::inbox));
    m_briefs->setBriefOpen(Project::inboxID());
    m_briefs->setBriefTemplate(std::nullopt);
}

// MARK: Task chat seams of the record

std::optional<QUuid> AppModel::recordCommentID(const QUuid& taskID) const {
    // The task's waiting change names the comment that asked for it.
    if (const std::optional<TalkPending> pending = m_talkSession->taskToolPending(taskID))
        return pending->recordCommentID;
    const auto it = m_recordCommentIDs.constFind(taskID);
    return it == m_recordCommentIDs.constEnd() ? std::nullopt : std::optional<QUuid>(*it);
}

void AppModel::setRecordCommentID(const QUuid& taskID, const std::optional<QUuid>& commentID) {
    if (commentID)
        m_recordCommentIDs.insert(taskID, *commentID);
    else
        m_recordCommentIDs.remove(taskID);
    Q_EMIT taskChatChanged();
}

void AppModel::setTaskChatUndo(const QUuid& commentID, std::optional<TaskChatUndo> entry) {
    if (entry)
        m_taskChatUndo.insert(commentID, std::move(*entry));
    else
        m_taskChatUndo.remove(commentID);
    Q_EMIT taskChatChanged();
}

bool AppModel::hasTaskChatUndo(const QString& commentID) const {
    const std::optional<QUuid> id = idFromText(commentID);
    return id && hasTaskChatUndo(*id);
}

bool AppModel::canUndoTaskChatChange(const QString& commentID) const {
    const std::optional<QUuid> id = idFromText(commentID);
    return id && canUndoTaskChatChange(*id);
}

bool AppModel::canUndoTaskChatChange(const QUuid& commentID) const {
    const auto it = m_taskChatUndo.constFind(commentID);
    return it != m_taskChatUndo.constEnd() && it->canUndo && it->canUndo();
}

bool AppModel::isTaskChatReading(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id && m_taskChatReading.contains(*id);
}

void AppModel::setTaskChatReading(const QUuid& taskID, bool reading) {
    if (reading == m_taskChatReading.contains(taskID))
        return;
    if (reading)
        m_taskChatReading.insert(taskID);
    else
        m_taskChatReading.remove(taskID);
    Q_EMIT taskChatChanged();
}

}  // namespace qiro
