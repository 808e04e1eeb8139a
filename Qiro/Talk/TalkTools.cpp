#include "Qiro/Talk/TalkTools.h"
#include "Qiro/Talk/TalkReplyOrder.h"

#include "Qiro/Talk/TalkHandoffUndo.h"
#include "Qiro/Talk/TalkToolsReach.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Talk/TalkAppContext.h"
#include "Qiro/Talk/TalkDayPlacement.h"
#include "Qiro/Talk/TalkEntityTools.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkLocalActions.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTaskTools.h"
#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkToolPermissions.h"
#include "Qiro/Talk/TalkTools+Step.h"
#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkFreeTime.h"
#include "QiroCore/Assistant/TalkChoice.h"
#include "QiroCore/Assistant/TalkLocalIntents.h"
#include "QiroCore/Assistant/TalkPayloads.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkStepQuestion.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro {

using namespace TalkToolsDetail;

namespace TalkToolsDetail {

bool isTaskSetAction(Action action) {
    if (action == Action::taskCreate)
        return false;
    const std::string_view raw = AppCommandRegistry::rawValue(action);
    return raw.starts_with("task") || raw.starts_with("agent");
}

bool isStandalone(Action action) {
    return TalkResolution::standaloneActions().contains(action);
}

bool isProposal(Action action) {
    return TalkPreviews::proposalActions().contains(action);
}

bool isPlacement(Action action) {
    return action == Action::place_many || action == Action::daySchedule;
}

bool isHistoryAction(Action action) {
    return action == Action::undo || action == Action::redo || action == Action::confirm || action == Action::cancel;
}

QList<QUuid> distinct(const QList<QUuid>& ids) {
    QList<QUuid> kept;
    QSet<QUuid> seen;
    for (const QUuid& id : ids) {
        if (TalkPreviews::firstOccurrence(id, seen))
            kept.append(id);
    }
    return kept;
}

QList<TaskItem> currentTasks(const QList<QUuid>& ids, const Store& store) {
    QList<TaskItem> tasks;
    for (const QUuid& id : ids) {
        if (std::optional<TaskItem> task = store.task(id))
            tasks.append(*task);
    }
    return tasks;
}

QString failureText(const std::exception_ptr& error, const QString& otherwise) {
    try {
        std::rethrow_exception(error);
    } catch (const TalkToolFailure& failure) {
        return failure.message();
    } catch (...) {
        return otherwise;
    }
}

}  // namespace TalkToolsDetail

CalendarIntegration& TalkTools::calendar() {
    return m_reach.dayCalendar();
}

TalkTools::TalkTools(const TalkToolsReach& reach, std::shared_ptr<TalkHandoffRoute> handoffs)
    : m_reach(reach),
      m_handoffs(handoffs ? std::move(handoffs) : reach.handoffRoute),
      m_services(std::make_unique<TalkAppServices>()),
      m_taskTools(std::make_unique<TalkTaskTools>(reach.store, reach.taskLinks, *m_handoffs)),
      m_entityTools(std::make_unique<TalkEntityTools>(reach.entities, *m_taskTools, *m_handoffs, *m_services)),
      m_localActions(std::make_unique<TalkLocalActions>(reach.local, *m_handoffs)),
      m_order(std::make_shared<TalkReplyOrder>()) {
    m_services->setArchiveTimeZone = [&talk = reach.talk](const QString& zone) {
        talk.modifyArchive([&](TalkArchive& archive) { archive.timeZone = zone; });
    };
}

TalkTools::~TalkTools() = default;

TalkTools* talkDispatcher(const TalkSession& session) {
    return dynamic_cast<TalkTools*>(session.tools());
}

TalkToolContext TalkTools::context(const std::optional<QUuid>& taskID) const {
    TalkToolContext context =
        talkToolContext(m_reach.reading, *m_handoffs, m_reach.talk.lastResultTaskIDs(), m_reach.talk.resolvedToolIDs);
    // A task chat reads its own waiting change.
    if (taskID) {
        const std::optional<TalkPending> pending = pendingFor(taskID);
        context.pendingConfirmation = pending ? std::optional<bool>(pending->confirmation) : std::nullopt;
    }
    return context;
}

TalkUndoContext TalkTools::undoContext() const {
    return TalkUndoContext{m_reach.undo, *m_handoffs, m_agentRestores, m_services->applyOpenAtLogin};
}

bool TalkTools::canRestoreEffect(const TalkEffect& effect) const {
    return TalkToolUndo::canRestore(effect, undoContext());
}

TalkToolUndo::Restore TalkTools::restoreEffect(const TalkEffect& effect) {
    // The task chat's Undo says nothing of saving: its write follows, as any edit's.
    return TalkToolUndo::restore(effect, undoContext(), false);
}

void TalkTools::deliver(const TalkMessage& message, const Sink& sink) {
    if (sink) {
        sink(message);
        return;
    }
    m_reach.talk.modifyArchive([&](TalkArchive& archive) { archive.messages.append(message); });
}

void TalkTools::storePending(std::optional<TalkPending> pending, const std::optional<QUuid>& taskID) {
    m_reach.session.setTaskToolPending(std::move(pending), taskID);
}

std::optional<TalkPending> TalkTools::pendingFor(const std::optional<QUuid>& taskID) const {
    return m_reach.session.taskToolPending(taskID);
}

void TalkTools::settlePending(const QString& word, const std::optional<QUuid>& taskID) {
    m_reach.session.clearTaskToolPending(word, taskID);
}

void TalkTools::setLastResult(const QList<QUuid>& ids) {
    m_reach.talk.modifyArchive([&](TalkArchive& archive) { archive.lastResult = ids; });
}

// MARK: Entry

void TalkTools::applyToolCalls(TalkIntent intent, const OwnerRequest& owner, bool confirmed,
                               const std::optional<QList<QUuid>>& confirmedIDs, bool picked, const Sink& sink,
                               const std::optional<QUuid>& taskID) {
    // A caller collecting the replies reads them when the call returns: its
    // step runs at once and writes before it answers.
    if (sink) {
        run(std::move(intent), owner, confirmed, confirmedIDs, picked, sink, taskID, std::nullopt);
        return;
    }
    inOrder([this, intent = std::move(intent), owner, confirmed, confirmedIDs, picked, taskID]() mutable {
        run(std::move(intent), owner, confirmed, confirmedIDs, picked, nullptr, taskID, std::nullopt);
    });
}

void TalkTools::inOrder(std::function<void()> call) {
    m_order->run(std::move(call));
}

void TalkTools::run(TalkIntent intent, const OwnerRequest& owner, bool confirmed,
                    const std::optional<QList<QUuid>>& confirmedIDs, bool picked, const Sink& sink,
                    const std::optional<QUuid>& taskID, const std::optional<InstructionEdit>& proposal) {
    // 1. Preparation: typed edits and completed payloads; a failure ends the call.
    const QString& request = owner.words;
    if (!confirmed) {
        try {
            intent = TalkAgentSteps::typedChangeOperations(intent);
            intent = TalkPayloads::completePayload(intent, owner, context(taskID));
        } catch (...) {
            deliver(TalkMessage::reply(failureText(std::current_exception(), QString::fromUtf16(kValueUnusable))),
                    sink);
            return;
        }
    }

    // 2. The step state, before any handler runs.
    Step step;
    step.request = request;
    step.confirmed = confirmed;
    step.confirmedIDs = confirmedIDs;
    step.picked = picked;
    step.sink = sink;
    step.taskID = taskID;
    step.proposal = proposal;
    step.source = intent.origin == TalkIntent::Origin::runOutcome ? OwnerRequestVerdict::Source::runOutcome
                                                                  : OwnerRequestVerdict::Source::turn;
    if (!confirmed && !picked)
        step.owner = owner;
    step.storeBefore = m_reach.store.snapshot();
    step.viewsBefore = TalkToolUndo::currentViewState(m_reach.page.record);
    step.zoneBefore = TalkToolUndo::currentZone(m_reach.store);
    step.displayBefore = TalkToolUndo::currentDisplayState(m_reach.display);
    step.draftsBefore = m_handoffs->drafts();
    step.fullDraftsBefore = m_reach.undo.handoffUndo->fullDrafts();

    // 3. Batch guard: history, control and dialog actions come alone.
    if (intent.operations.size() > 1) {
        for (const TalkOperation& operation : intent.operations) {
            if (isStandalone(operation.action)) {
                step.reply.text = QString::fromUtf16(kSeparately);
                deliver(step.reply, sink);
                return;
            }
        }
    }

    if (!confirmed) {
        // 5. The owner's own reading of a one-operation step.
        if (!picked && !confirmedIDs && intent.operations.size() == 1) {
            if (std::optional<TalkIntent> local = TalkLocalIntents::localIntent(owner, context(taskID));
                local && !local->operations.isEmpty())
                step.localReading = local->operations.first();
        }
        // 6, 7. Planning and the confirmation decision.
        if (!plan(intent, step))
            return;
    } else {
        step.allowed = confirmedIDs.value_or(QList<QUuid>());
    }
    applyPass(intent, step);
}

// MARK: Planning

TalkOperation TalkTools::normalised(TalkOperation operation, const Step& step) const {
    if (step.localReading && step.localReading->action == operation.action &&
        step.localReading->scope == TalkOperation::Scope::named &&
        (operation.scope == TalkOperation::Scope::last || operation.scope == TalkOperation::Scope::named)) {
        operation.scope = TalkOperation::Scope::named;
        operation.target = step.localReading->target;
    }
    if (operation.action == Action::taskProject && !operation.project.isEmpty() &&
        sameNameIgnoringCase(operation.project, operation.destination))
        operation.project.clear();
    if (operation.action == Action::taskSection && !operation.section.isEmpty() &&
        sameNameIgnoringCase(operation.section, operation.destination))
        operation.section.clear();
    return operation;
}

namespace {

// The owner asked to include the tasks handed to Kiv in the plan.
bool includesAgentTasks(const QString& request) {
    static const Regex pattern(QStringLiteral(u"\\b(?:including|include|also|and)\\s+(?:kiv|kiv's|kiv\u2019s|agent)"));
    return pattern.hasMatch(request);
}


QList<QUuid> labelTaskIDs(const QString& target, const Store& store) {
    QString name = target;
    while (name.startsWith(u'@'))
        name.remove(0, 1);
    while (name.endsWith(u'@'))
        name.chop(1);
    QList<QUuid> ids;
    for (const TaskItem& task : store.snapshot().tasks) {
        if (TalkPreviews::taskHasLabel(task, name))
            ids.append(task.id());
    }
    return ids;
}

QList<QUuid> sectionTreeIDs(const QUuid& sectionID, const Store& store) {
    QSet<QUuid> roots;
    for (const TaskItem& task : store.snapshot().tasks) {
        if (task.sectionID() == sectionID)
            roots.insert(task.id());
    }
    const QSet<QUuid> all = TalkPreviews::withSubtasks(roots, store);
    QList<QUuid> ids;
    for (const TaskItem& task : store.snapshot().tasks) {
        if (all.contains(task.id()))
            ids.append(task.id());
    }
    return ids;
}

}  // namespace

bool TalkTools::plan(TalkIntent& intent, Step& step) {
    const TalkToolContext ctx = context(step.taskID);
    const Store& store = m_reach.store;
    QList<QUuid> affected;
    QSet<QUuid> affectedSeen;
    QList<TalkEntityRow> preview;
    QList<QUuid> recorded;
    bool held = false;
    bool destructive = false;
    // A title the owner named that several tasks share, in a one-operation step.
    std::optional<QList<QUuid>> whichTask;
    // What the owner's request says of one operation, on the tasks it would change.
    const auto judge = [&](const TalkOperation& operation, const QList<QUuid>& ids) {
        if (step.picked)
            return;
        const OwnerRequestVerdict::Verdict verdict =
            OwnerRequestVerdict::judge(operation, ids, step.owner, store, step.source);
        switch (verdict.kind) {
        case OwnerRequestVerdict::Verdict::Kind::applies:
            break;
        case OwnerRequestVerdict::Verdict::Kind::whichTask:
            if (!step.taskID && intent.operations.size() == 1)
                whichTask = verdict.candidates;
            else
                held = true;
            break;
        case OwnerRequestVerdict::Verdict::Kind::asks:
            // A proposal asks its own question in the apply pass.
            held = held || !isProposal(operation.action);
            break;
        case OwnerRequestVerdict::Verdict::Kind::refused:
            talkToolFailure(TalkToolPermissions::askExplicitlyText());
        }
    };
    try {
        for (int index = 0; index < intent.operations.size(); ++index) {
            const TalkOperation operation = normalised(intent.operations[index], step);
            intent.operations[index] = operation;
            const Action action = operation.action;
            // A sentence that asks for no change permits none, whatever the tasks.
            if (!step.picked &&
                OwnerRequestVerdict::judge(operation, {}, step.owner, store, step.source).kind ==
                    OwnerRequestVerdict::Verdict::Kind::refused)
                talkToolFailure(TalkToolPermissions::askExplicitlyText());
            destructive = destructive || TalkPreviews::isDestructive(operation);
            const bool taskSet = isTaskSetAction(action);
            QList<QUuid> ids;
            if (taskSet)
                ids = TalkResolution::resolveTaskSet(operation, intent, step.confirmedIDs, step.taskID, ctx);
            if (isPlacement(action)) {
                TalkDaySchedule::Request request;
                if (action == Action::place_many) {
                    if (!operation.ids || operation.ids->isEmpty())
                        talkToolFailure(QString::fromUtf16(kFindBeforePlacing));
                    request.taskIDs = TalkResolution::requireFreshSet(*operation.ids, step.confirmedIDs, ctx);
                }
                request.includeAgentTasks = includesAgentTasks(step.request);
                request.day = TalkFreeTime::resolveToolDay(operation.value, store);
                ids = TalkDayPlacement::placeDayTasks(m_reach.store, m_reach.reading, *m_handoffs, calendar(),
                                                      request, false)
                          .considered;
            }
            switch (action) {
            case Action::taskCreate:
                if (!operation.value.isEmpty())
                    preview.append(TalkEntityRow::fresh(QStringLiteral("New task"), operation.value,
                                                        operation.project.isEmpty() ? QStringLiteral("Inbox")
                                                                                    : operation.project));
                break;
            case Action::taskSubtask:
                for (const QUuid& id : ids)
                    preview += TalkPreviews::subtaskPreviewRows(id, operation, store);
                break;
            case Action::taskDuplicate:
                for (const QUuid& id : ids)
                    preview += TalkPreviews::copyPreviewRows(id, store);
                break;
            case Action::projectDuplicate: {
                const Project project = TalkResolution::resolveProject(
                    operation.target.isEmpty() ? operation.project : operation.target, false, store);
                QList<TaskItem> open;
                for (const TaskItem& task : store.snapshot().tasks) {
                    if (task.projectID() == project.id && !task.isCompleted())
                        open.append(task);
                }
                preview += TalkPreviews::projectCopyPreviewRows(project, open);
                break;
            }
            case Action::labelRename:
            case Action::labelDelete:
                ids = labelTaskIDs(operation.target, store);
                break;
            case Action::sectionMove:
                ids = sectionTreeIDs(TalkResolution::resolveSection(operation, store).id, store);
                break;
            default:
                break;
            }
            const bool ownIDsEmpty = !operation.ids || operation.ids->isEmpty();
            const bool unrecorded = taskSet && ids.size() >= 2 && ownIDsEmpty &&
                                    intent.selection == TalkIntent::Selection::all &&
                                    !TalkResolution::asksForAll(step.request) &&
                                    (operation.scope != TalkOperation::Scope::last ||
                                     !TalkResolution::refersToThem(step.request));
            // Several tasks and no word for all of them: the apply pass asks which.
            if (unrecorded)
                continue;
            TalkOperation judged = operation;
            if (!ids.isEmpty())
                judged.ids = ids;
            judge(judged, ids);
            if (action != Action::taskSubtask && action != Action::taskDuplicate) {
                for (const QUuid& id : ids) {
                    if (TalkPreviews::firstOccurrence(id, affectedSeen))
                        affected.append(id);
                }
            }
            recorded += ids;
            if (!ids.isEmpty())
                intent.operations[index].ids = ids;
        }
    } catch (...) {
        step.reply.text = failureText(std::current_exception(), QString::fromUtf16(kSetChanged));
        deliver(step.reply, step.sink);
        return false;
    }

    // "Which task do you mean?" over the tasks sharing the title; the answer
    // runs the operation on the one task picked.
    if (whichTask && !held) {
        TalkOperation only = intent.operations.first();
        only.ids.reset();
        only.scope = TalkOperation::Scope::named;
        if (const std::optional<TaskItem> first = store.task(whichTask->first()))
            only.target = first->content();
        TalkIntent one = intent;
        one.operations = {only};
        one.selection = TalkIntent::Selection::all;
        one.index = 0;
        const TalkPending pick = TalkChoice::makePick(one, *whichTask, store);
        storePending(pick, step.taskID);
        step.reply.text = TalkChoice::questionText();
        step.reply.resultKind = QStringLiteral("choice");
        step.reply.tasks = *whichTask;
        step.reply.pick = pick.id;
        setLastResult(*whichTask);
        deliver(step.reply, step.sink);
        return false;
    }

    const qsizetype total = affected.size() + preview.size();
    const bool bulk = total > 3 || (destructive && intent.operations.size() >= 2);
    if (!held && !bulk) {
        step.allowed = distinct(recorded);
        return true;
    }

    // Ask first: a large or destructive batch, or a change the words did not
    // name. The question names everything the step would do, counted.
    QSet<QUuid> changedSeen;
    for (const TalkOperation& operation : intent.operations) {
        if (TalkPreviews::isDestructive(operation) || operation.action == Action::taskSubtask ||
            operation.action == Action::taskDuplicate)
            continue;
        for (const QUuid& id : operation.ids.value_or(QList<QUuid>()))
            changedSeen.insert(id);
    }
    const qsizetype changedTasks = changedSeen.size() + preview.size();
    TalkPending pending;
    pending.ids = distinct(recorded);
    QStringList questions;
    QStringList clauses;  // the changes that are no task's, and every removal, in operation order
    // Subtasks the model adds one by one to the same task are asked as one
    // clause that names them all.
    std::optional<TalkOperation> subtasks;
    const auto sameParent = [](const TalkOperation& a, const TalkOperation& b) {
        return a.ids == b.ids && a.scope == b.scope && a.target == b.target && a.project == b.project &&
               a.section == b.section;
    };
    try {
        for (const TalkOperation& operation : intent.operations) {
            if (held && operation.action == Action::taskSubtask && subtasks && sameParent(*subtasks, operation)) {
                if (!operation.value.trimmed().isEmpty())
                    subtasks->values.append(operation.value);
                subtasks->values += operation.values;
                clauses.append(TalkStepQuestion::changeClause(operation));
                questions.last() = TalkStepQuestion::proposedClause(*subtasks, {}, store, &step.owner);
                continue;
            }
            subtasks = operation.action == Action::taskSubtask ? std::optional(operation) : std::nullopt;
            QList<TalkEntityRow> rows;
            const bool removes = TalkPreviews::isDestructive(operation);
            if (removes) {
                rows = TalkPreviews::entityPreviewRows(operation, ctx);
                preview += rows;
                clauses.append(TalkStepQuestion::destructiveClause(operation, rows, store));
            } else {
                clauses.append(TalkStepQuestion::changeClause(operation));
            }
            if (held)
                questions.append(TalkStepQuestion::proposedClause(operation, rows, store, &step.owner));
        }
    } catch (...) {
        step.reply.text = failureText(std::current_exception(), QString::fromUtf16(kSetChanged));
        deliver(step.reply, step.sink);
        return false;
    }
    pending.intent = intent;
    pending.expected = currentTasks(pending.ids, store);
    pending.confirmation = true;
    pending.entities = preview;
    // A change the owner did not name is checked against the whole store.
    if (held || destructive || TalkResolution::containsCopyOrMove(intent.operations))
        pending.expectedStore = store.snapshot();
    storePending(pending, step.taskID);

    // A held step is asked for change by change; a large or destructive one
    // counts the tasks it changes and names the rest.
    step.reply.text = held ? TalkStepQuestion::question(0, questions) : TalkStepQuestion::question(changedTasks, clauses);
    step.reply.tasks = pending.ids;
    if (!preview.isEmpty())
        step.reply.entities = preview;
    if (std::optional<TalkPending> stored = pendingFor(step.taskID))
        step.reply.confirmation = stored->id;
    deliver(step.reply, step.sink);
    return false;
}

}  // namespace qiro
