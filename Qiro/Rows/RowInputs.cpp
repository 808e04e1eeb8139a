// What a task row draws (TaskRowInput), its face, the counters views
// re-read rows by, and the row-facing reads of the hand-off state. Rows, the
// list models and the page read these; they change nothing but the counters.

#include "Qiro/Rows/RowInputs.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Roles/ConnectionWait.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/HandoffState/RowHandoffRules.h"
#include "Qiro/Selection/RowMark.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Text/RowDueLabel.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <utility>

namespace qiro {

RowInputs::RowInputs(Store& store, Features features, Handoffs handoffs, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_selection(features.selection),
      m_completion(features.completion),
      m_page(features.page),
      m_requests(features.requests),
      m_handoffState(handoffs.state),
      m_handoffInputs(handoffs.inputs),
      m_drafts(handoffs.drafts),
      m_window(features.window),
      m_wait(handoffs.wait) {
    followRowInputs();
}

// MARK: The counters

void RowInputs::raiseAgentRevision() {
    ++m_agentRevision;
    Q_EMIT agentRevisionChanged();
}

void RowInputs::bumpRowRevision() {
    if (m_batchDepth > 0) {
        m_bumpWaiting = true;
        return;
    }
    ++m_rowRevision;
    Q_EMIT rowRevisionChanged();
}

void RowInputs::beginRowChanges() {
    ++m_batchDepth;
}

void RowInputs::endRowChanges() {
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (std::exchange(m_bumpWaiting, false))
        bumpRowRevision();
}

void RowInputs::followRowInputs() {
    const auto bump = [this] { bumpRowRevision(); };
    connect(&m_store, &Store::snapshotChanged, this, bump);
    connect(&m_handoffState, &HandoffState::changed, this, bump);
    // The clock's minute is an input too (a due time passing makes a row
    // overdue, midnight makes "Tomorrow" today), as are interactivity, the
    // open task and the connection wait: the model raises those.
    connect(&m_completion, &Completion::pendingCompletionsChanged, this, bump);
    for (auto signal : {&Page::destinationChanged, &Page::viewOptionsChanged, &Page::savedFiltersChanged})
        connect(&m_page, signal, this, bump);
    for (auto signal : {&Selection::selectedTasksChanged, &Selection::editingTaskChanged})
        connect(&m_selection, signal, this, bump);
    for (auto signal : {&ViewRequests::landedTaskChanged, &ViewRequests::landingIDChanged})
        connect(&m_requests, signal, this, bump);
}

// MARK: What a row draws

bool RowInputs::taskNeedsYou(const TaskItem& task) const {
    return qiro::taskNeedsYou(task, m_store, m_handoffState.facts());
}

std::optional<QString> RowInputs::statusWords(const TaskItem& task) const {
    return qiro::statusWords(task, m_handoffState.facts());
}

TaskRowInput RowInputs::rowInput(const TaskItem& task, const std::optional<QString>& title, bool showProject,
                                RowOrderKey orderKey, bool calendarRail, bool boardCard, bool isSnapshot) {
    TaskRowInput in;
    in.task = task;
    in.title = title;
    in.showProject = showProject;
    in.calendarRail = calendarRail;
    in.boardCard = boardCard;
    in.orderKey = orderKey;
    const QUuid id = task.id();
    in.selecting = m_selection.hasSelectedTasks();
    in.marked = in.selecting && m_selection.selectedTasks().contains(id);
    in.current = m_selection.rowMark(id)->current();
    in.focusToken = in.current ? int(m_requests.rowFocusToken()) : 0;
    in.editing = m_selection.editingTask() == id;

    const auto sample = m_handoffState.sampleRows().constFind(id);
    const bool hasSample = sample != m_handoffState.sampleRows().cend();
    const std::optional<HandoffDraft> draft = m_handoffState.draft(id);
    in.done = task.isCompleted() || m_completion.isPendingCompletion(id) ||
              (hasSample && sample->kind == SampleRowState::Kind::done);
    in.attention = taskNeedsYou(task);
    in.face = rowState(task);
    // A hand-off that finished "done" shows its face only while the row is
    // done: reopened, the task is the owner's again.
    if (const AgentHandoff::Outcome* finished = draft ? draft->flow.outcome() : nullptr;
        finished && finished->as<AgentHandoff::Outcome::Done>() && !in.done)
        in.face = std::nullopt;
    const bool waiting = in.face == RobotFace::waiting || (hasSample && sample->kind == SampleRowState::Kind::waiting);
    const std::optional<TaskResult>& result = task.result();
    const bool openResult = result && result->handoff && !result->handoffStopped.value_or(false) &&
                            (result->handoff->as<AgentHandoff::Outcome::Ready>() ||
                             result->handoff->as<AgentHandoff::Question>() ||
                             result->handoff->as<AgentHandoff::Outcome::Suggest>());
    using K = SampleRowState::Kind;
    if (hasSample && sample->kind == K::queued)
        in.appearance = CompletionAppearance::queued;
    else if (hasSample && sample->kind == K::working)
        in.appearance = CompletionAppearance::working;
    else if (hasSample && sample->kind == K::needsYou)
        in.appearance = CompletionAppearance::needsYou;
    else if (hasSample && sample->kind == K::waiting)
        in.appearance = CompletionAppearance::waiting;
    else if (hasSample && sample->kind == K::stuck)
        in.appearance = CompletionAppearance::stuck;
    else
        in.appearance = task.status() == TaskStatus::working ? CompletionAppearance::working
                                                             : CompletionAppearance::plain;
    in.withOrlo = draft && draft->isOpen();
    if (m_requests.landedTask() == id)
        in.landing = m_requests.landingID();
    if (const std::optional<Project> project = m_store.project(task.projectID())) {
        in.projectName = project->name;
        if (project->id != m_store.inbox().id)
            in.projectColor = project->color;
    }
    if (task.due())
        in.dueLabel = rowDueLabel(*task.due(), m_store.calendar(), m_store.now());
    in.overdue = m_store.isOverdue(task);
    in.reorderable =
        !in.selecting && m_window.isInteractive() && !isSnapshot && !calendarRail && m_page.rowsReorderable();
    in.awaitingConnection = m_wait.pendingConnectionTask() == id;
    if (boardCard) {
        in.note = statusWords(task);
        const QList<TaskItem> children = m_store.children(id);
        if (!children.isEmpty()) {
            const auto doneCount = std::count_if(children.cbegin(), children.cend(),
                                                 [](const TaskItem& t) { return t.isCompleted(); });
            in.subtaskCount = QString::number(doneCount) + QLatin1Char('/') + QString::number(children.size());
        }
        // The card's own face; the row's decides its needs-you mark.
        const std::optional<RobotFace> rowFace = in.face;
        std::optional<RobotFace> cardFace = in.face;
        if (in.done)
            cardFace = RobotFace::checked;
        else if (openResult)
            cardFace = RobotFace::look;
        else if (waiting)
            cardFace = RobotFace::rest;
        else if (in.face == RobotFace::look && !in.attention)
            cardFace = RobotFace::working;
        else if (draft && draft->awaitsOwner())
            cardFace = RobotFace::look;
        const AgentHandoff::Outcome* finished = draft ? draft->flow.outcome() : nullptr;
        if (in.done)
            in.cardState = BoardCardState::done;
        else if (result && result->handoff && result->handoff->as<AgentHandoff::Outcome::Yours>())
            in.cardState = BoardCardState::yours;
        else if (draft && (std::holds_alternative<AgentHandoff::TakenBack>(draft->flow.state()) ||
                           (finished && finished->as<AgentHandoff::Outcome::Yours>())))
            in.cardState = BoardCardState::yours;
        else if (qiro::boardCardNeedsYou(task, m_store, m_handoffState.facts(), rowFace.has_value()))
            in.cardState = BoardCardState::needsYou;
        else if (waiting)
            in.cardState = BoardCardState::waiting;
        else if (cardFace)
            in.cardState = BoardCardState::working;
        else
            in.cardState = BoardCardState::yours;
        in.face = cardFace;
    }
    return in;
}

TaskRowInput RowInputs::rowInputFor(const QString& taskID, bool showProject, const QString& title, bool boardCard,
                                   bool calendarRail) {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    if (!task)
        return {};
    const RowOrderKey key = m_page.destination().kind() == Destination::Kind::today ? RowOrderKey::dayOrder
                                                                                            : RowOrderKey::childOrder;
    return rowInput(*task, title.isEmpty() ? std::nullopt : std::optional(title), showProject, key, calendarRail,
                    boardCard, false);
}

// MARK: The face a task shows

std::optional<RobotFace> RowInputs::rowState(const TaskItem& task) const {
    if (const std::optional<HandoffDraft> draft = m_handoffState.draft(task.id())) {
        if (const AgentHandoff::Outcome* outcome = draft->flow.outcome()) {
            if (outcome->as<AgentHandoff::Outcome::Yours>())
                return std::nullopt;
            if (outcome->as<AgentHandoff::Outcome::Done>())
                return RobotFace::done;
            return RobotFace::look;
        }
        if (std::holds_alternative<AgentHandoff::TakenBack>(draft->flow.state()))
            return std::nullopt;
        if (draft->isPaused || m_handoffState.asleep().contains(task.id()))
            return RobotFace::waiting;
        const SharedOptional<DirectRun>& run = task.directRun();
        if (run && run->mode == DirectRun::Mode::openRouter && run->state == DirectRun::State::working)
            return RobotFace::look;
        return RobotFace::working;
    }
    const SharedOptional<TaskResult>& result = task.result();
    if (result && result->handoffStopped.value_or(false))
        return std::nullopt;
    if (task.unread().value_or(false))
        return std::nullopt;
    if (result && result->handoff)
        return std::nullopt;
    if (taskNeedsYou(task) || result)
        return RobotFace::look;
    if (task.status() == TaskStatus::working)
        return RobotFace::working;
    const auto row = m_handoffState.sampleRows().constFind(task.id());
    if (row == m_handoffState.sampleRows().cend())
        return std::nullopt;
    using K = SampleRowState::Kind;
    switch (row->kind) {
    case K::queued:
    case K::working:
        return RobotFace::working;
    case K::done:
        return RobotFace::done;
    case K::waiting:
        return RobotFace::waiting;
    case K::ready:
    case K::needsYou:
    case K::prep:
    case K::stuck:
        return RobotFace::look;
    }
    return std::nullopt;
}

// MARK: Hand-off state

bool RowInputs::hasHandoffDraft(const QUuid& taskID) const {
    return m_drafts.draftFlow(taskID).has_value();
}

QList<TaskItem> RowInputs::needsYouTasks() const {
    return m_handoffInputs.needsYouTasks(m_store);
}

QSet<QUuid> RowInputs::agentTaskIDs() const {
    return m_handoffInputs.agentTaskIDs();
}

QSet<QUuid> RowInputs::ownerTaskIDs() const {
    return m_handoffInputs.ownerTaskIDs();
}

QSet<QUuid> RowInputs::asleepTaskIDs() const {
    return m_handoffInputs.asleepTaskIDs();
}

}  // namespace qiro
