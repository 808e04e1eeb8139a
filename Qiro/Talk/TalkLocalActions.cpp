#include "Qiro/Talk/TalkLocalActions.h"

#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/HeldCompletions.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkAppContext.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkSurfaces.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Assistant/TalkChoice.h"
#include "QiroCore/Assistant/TalkLocalIntents.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

namespace qiro {

using Action = AppCommandRegistry::Action;

namespace {

[[noreturn]] void malformed() {
    throw OpenRouterError(OpenRouterFailure::malformed);
}

TalkActionReply textReply(const char16_t* text) {
    TalkActionReply reply;
    reply.text = QString::fromUtf16(text);
    return reply;
}

TalkActionOutcome finish(TalkActionReply reply) {
    TalkActionOutcome outcome;
    outcome.reply = std::move(reply);
    return outcome;
}

TalkActionOutcome handOn(TalkIntent intent, std::optional<QList<QUuid>> ids = std::nullopt) {
    TalkActionOutcome outcome;
    outcome.handOn = std::move(intent);
    outcome.handOnIDs = std::move(ids);
    return outcome;
}

// A tools intent whose one operation is `action` with the given scope and value.
TalkIntent toolsIntent(Action action, TalkOperation::Scope scope, const QString& value) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {TalkOperation(action, scope, QString(), value)};
    return intent;
}

// The ids the selection names, or none when it cannot be applied.
std::optional<QList<QUuid>> selected(const TalkIntent& intent, const std::optional<QList<QUuid>>& ids) {
    try {
        return intent.selectedIDs(ids);
    } catch (const TalkIntent::Failure&) {
        return std::nullopt;
    }
}

// Completing the task (not for good) would close a hand-off: its own, or one
// of its open subtasks' unless it repeats.
bool completionHoldsHandoffs(const TaskItem& task, const Store& store, const TalkHandoffs& drafts) {
    const auto open = [&](const QUuid& id) {
        const auto it = drafts.constFind(id);
        return it != drafts.cend() && it->isOpen();
    };
    if (open(task.id()))
        return true;
    if (task.due() && task.due()->isRecurring)
        return false;
    for (const TaskItem& child : store.children(task.id()))
        if (!child.isCompleted() && open(child.id()))
            return true;
    return false;
}

QStringList activeProjectNames(const Store& store) {
    QStringList names;
    for (const Project& project : store.activeProjects())
        if (!project.isArchived() || project.isInbox)
            names << project.name;
    return names;
}

}  // namespace

TalkLocalActions::TalkLocalActions(const TalkLocalReach& reach, TalkHandoffRoute& handoffs)
    : m_reach(reach), m_handoffs(handoffs) {}

Store& TalkLocalActions::store() const {
    return m_reach.store;
}

std::optional<TalkIntent> TalkLocalActions::plainRequest(const TalkIntent& given, const OwnerRequest& owner,
                                                         const State& state) const {
    // Plain requests the app reads itself win over a model's query or chat.
    if (given.kind != TalkIntent::Kind::query && given.kind != TalkIntent::Kind::chat)
        return std::nullopt;
    return TalkLocalIntents::localIntent(owner, talkToolContext(m_reach.reading, m_handoffs, state.lastResultIDs));
}

TalkActionOutcome TalkLocalActions::runActionIntent(const TalkIntent& given, const OwnerRequest& owner,
                                                    const State& state) {
    Q_ASSERT(QThread::currentThread() == m_reach.reading.talk.thread());
    const TalkToolContext context = talkToolContext(m_reach.reading, m_handoffs, state.lastResultIDs);

    if (!state.plainRequestRead)
        if (auto local = plainRequest(given, owner, state))
            return handOn(std::move(*local));
    if (given.kind == TalkIntent::Kind::action && !given.operations.isEmpty()) {
        TalkIntent tools = given;
        tools.kind = TalkIntent::Kind::tools;
        return handOn(std::move(tools));
    }

    const TalkIntent intent =
        given.grounded(owner.words, store().now(), store().calendar(), activeProjectNames(store()), store().labels());

    switch (intent.kind) {
    case TalkIntent::Kind::query:
        return finish(answerTasks(intent, TalkQueries::matchingTaskIDs(intent, context)));
    case TalkIntent::Kind::reference: {
        const auto ids = selected(intent, state.lastResultIDs);
        if (!ids)
            return finish(textReply(TalkActions::kWhichTasks));
        QList<QUuid> live;
        for (const QUuid& id : *ids)
            if (TalkQueries::isLiveTask(id, store()))
                live << id;
        return finish(answerTasks(intent, live));
    }
    case TalkIntent::Kind::chat: {
        if (owner.asksChange())
            return finish(textReply(TalkActions::kWhichTaskAndChange));
        TalkActionReply reply;
        reply.text = intent.reply.isEmpty() ? QString::fromUtf16(TalkActions::kWhichTasks) : intent.reply;
        if (TalkActions::asksWhichTasks(reply.text)) {
            reply.tasks = TalkQueries::matchingTaskIDs(intent, context).mid(0, 100);
            reply.resultKind = QStringLiteral("choice");
            if (!reply.tasks.isEmpty())
                reply.lastResult = reply.tasks;
        }
        return finish(std::move(reply));
    }
    case TalkIntent::Kind::create: {
        const OwnerRequest& request = owner;
        if (intent.title.isEmpty() ||
            OwnerRequestVerdict::judge(TalkOperation(Action::taskCreate, TalkOperation::Scope::last, QString(), intent.title),
                                       {}, request, store(), OwnerRequestVerdict::Source::turn)
                    .kind == OwnerRequestVerdict::Verdict::Kind::refused)
            malformed();
        TalkOperation create(Action::taskCreate, TalkOperation::Scope::last, QString(), intent.title);
        create.project = intent.project;
        create.number = intent.priority;
        create.due = intent.date;
        if (!intent.label.isEmpty())
            create.values = {intent.label};
        TalkIntent tools;
        tools.kind = TalkIntent::Kind::tools;
        tools.operations = {create};
        return handOn(std::move(tools));
    }
    case TalkIntent::Kind::tools:
        return handOn(intent);
    case TalkIntent::Kind::action:
        return runAction(intent, owner, state);
    }
    malformed();
}

TalkActionReply TalkLocalActions::answerTasks(const TalkIntent& intent, const QList<QUuid>& ids) {
    TalkActionReply reply;
    reply.tasks = ids;
    reply.resultKind = QStringLiteral("query");
    reply.displayLimit = intent.limit;
    if (intent.field != TalkIntent::Field::none)
        reply.field = intent.field;
    reply.text = TalkActions::oneTaskAnswer(reply.field, ids, store())
                     .value_or(TalkActions::matchCountSentence(ids, store()));
    reply.lastResult = ids;
    return reply;
}

TalkActionReply TalkLocalActions::askWhichTask(const TalkIntent& intent, const QList<QUuid>& ids) {
    TalkActionReply reply;
    reply.text = TalkChoice::questionText();
    reply.tasks = ids;
    reply.resultKind = QStringLiteral("choice");
    reply.pick = TalkChoice::makePick(intent, ids, store());
    return reply;
}

TalkActionOutcome TalkLocalActions::runAction(const TalkIntent& intent, const OwnerRequest& owner, const State& state) {
    const QString& words = owner.words;
    using Kind = TalkIntent::Action;
    const TalkOperation::Scope scope =
        intent.scope == TalkIntent::Scope::last ? TalkOperation::Scope::last : TalkOperation::Scope::query;
    if (intent.action == Kind::none)
        malformed();
    if (intent.action == Kind::complete && TalkActions::asksForeverOrReset(words)) {
        TalkIntent tools = toolsIntent(Action::taskComplete, scope, QString());
        return handOn(std::move(tools));
    }
    const Action action = *TalkActions::catalogueAction(intent.action);
    const TalkToolContext context = talkToolContext(m_reach.reading, m_handoffs, state.lastResultIDs);

    if ((action == Action::taskComplete || action == Action::agentStart) && owner.stops) {
        if (auto stop = TalkLocalIntents::localIntent(owner, context))
            return handOn(std::move(*stop));
        return finish(textReply(TalkActions::kWhichTaskToStop));
    }
    // The owner's words, read once where the message was sent.
    const OwnerRequest& request = owner;
    const auto verdictOn = [&](const QList<QUuid>& ids) {
        TalkOperation operation(action, TalkOperation::Scope::last, QString(),
                                intent.action == Kind::reschedule ? intent.date : QString());
        if (!ids.isEmpty())
            operation.ids = ids;
        return OwnerRequestVerdict::judge(operation, ids, request, store(), OwnerRequestVerdict::Source::turn).kind;
    };
    if (verdictOn({}) == OwnerRequestVerdict::Verdict::Kind::refused)
        malformed();

    const std::optional<QList<QUuid>> base = intent.scope == TalkIntent::Scope::last
                                                 ? state.lastResultIDs
                                                 : std::optional(TalkQueries::matchingTaskIDs(intent, context));
    const auto ids = selected(intent, base);
    if (!ids)
        return finish(textReply(TalkActions::kWhichTasks));
    if (ids->isEmpty())
        return finish(textReply(TalkActions::kNoTasksToChange));

    QList<TaskItem> tasks;
    for (const QUuid& id : *ids) {
        const auto task = store().task(id);
        if (!task || store().isProjectArchived(task->projectID()) ||
            m_reach.reading.completions.pendingCompletions().contains(id))
            return finish(textReply(TalkActions::kSetChanged));
        tasks << *task;
    }
    const bool all = TalkResolution::asksForAll(words);
    if (intent.scope == TalkIntent::Scope::query && tasks.size() >= 2 && !all)
        return finish(askWhichTask(intent, *ids));
    if (intent.action == Kind::open) {
        if (tasks.size() != 1)
            return finish(askWhichTask(intent, *ids));
        m_reach.pane.openTaskInPane(ids->first());
        TalkActionReply reply = textReply(TalkActions::kOpened);
        reply.tasks = *ids;
        reply.resultKind = QStringLiteral("action");
        reply.lastResult = *ids;
        return finish(std::move(reply));
    }
    if (tasks.size() >= 4) {
        const QString value = intent.action == Kind::reschedule ? intent.date : QString();
        return handOn(toolsIntent(action, TalkOperation::Scope::last, value));
    }
    if (intent.scope == TalkIntent::Scope::last && tasks.size() >= 2 && !all && !TalkResolution::refersToThem(words))
        return finish(askWhichTask(intent, *ids));

    // An unreadable day is the model's fault, whoever would be asked.
    if (intent.action == Kind::reschedule && !intent.date.isEmpty() &&
        !TalkIntent::parseDay(intent.date, store().calendar()))
        malformed();
    // The model chose these tasks and this value: unless the owner's request
    // asks for exactly this, the dispatcher asks which one or waits for a yes.
    if (verdictOn(*ids) != OwnerRequestVerdict::Verdict::Kind::applies)
        return handOn(toolsIntent(action, TalkOperation::Scope::last,
                                  intent.action == Kind::reschedule ? intent.date : QString()),
                      *ids);

    QList<TaskItem> open;
    for (const TaskItem& task : tasks)
        if (!task.isCompleted())
            open << task;
    if (intent.action == Kind::start && (!m_handoffs.hasConnection() || open.size() != tasks.size()))
        malformed();
    if (intent.action == Kind::complete)
        for (const TaskItem& task : tasks)
            if (completionHoldsHandoffs(task, store(), m_handoffs.drafts()))
                return handOn(toolsIntent(Action::taskComplete, TalkOperation::Scope::last, QString()), *ids);
    return finish(applyLocally(intent, words, open, state));
}

TalkActionReply TalkLocalActions::applyLocally(const TalkIntent& intent, const QString& words,
                                               const QList<TaskItem>& tasks, const State& state) {
    using Kind = TalkIntent::Action;
    // An unreadable day fails before anything changes.
    std::optional<Due> newDue;
    if (intent.action == Kind::reschedule && !intent.date.isEmpty()) {
        const auto day = TalkIntent::parseDay(intent.date, store().calendar());
        if (!day)
            malformed();
        newDue = Due(*day, false, intent.date, false);
    }
    QMap<QUuid, QUuid> runs;
    const Snapshot& snapshot = store().snapshot();
    QList<DayBlock> blocksBefore;
    for (const DayBlock& block : snapshot.dayBlocks)
        if (TalkQueries::blockBelongsToTasks(block, tasks))
            blocksBefore << block;

    QList<TaskItem> before;
    QList<QUuid> changed;
    for (const TaskItem& task : tasks) {
        const auto current = store().task(task.id());
        if (!current || current->isCompleted())
            continue;
        bool didChange = false;
        switch (intent.action) {
        case Kind::complete:
            store().complete(task.id());
            didChange = true;
            break;
        case Kind::reschedule:
            didChange = TalkSurfaces::rescheduleTask(store(), task.id(), newDue, intent.date);
            break;
        case Kind::start: {
            if (m_handoffs.hasOpenHandoff(task.id()))
                break;
            store().addComment(words, task.id(), std::nullopt, Comment::Author::user);
            m_handoffs.handOffTask(task.id(), true);
            const TalkHandoffs drafts = m_handoffs.drafts();
            if (const auto it = drafts.constFind(task.id()); it != drafts.cend()) {
                runs.insert(task.id(), it->token);
                didChange = true;
            }
            break;
        }
        default:
            break;
        }
        if (didChange) {
            before << task;
            changed << task.id();
        }
    }

    TalkActionReply reply;
    reply.tasks = changed;
    reply.resultKind = QStringLiteral("action");
    if (changed.isEmpty()) {
        reply.text = QString::fromUtf16(TalkActions::kNoTasksChanged);
        return reply;
    }
    reply.text = TalkActions::localChangeText(intent.action, changed.size());
    TalkChange change;
    change.action = intent.action;
    change.before = before;
    for (const QUuid& id : changed)
        if (const auto now = store().task(id))
            change.after << *now;
    change.runs = runs;
    if (intent.action == Kind::reschedule) {
        QList<DayBlock> kept;
        for (const DayBlock& block : blocksBefore)
            if (block.taskID() && changed.contains(*block.taskID()))
                kept << block;
        change.blocksBefore = kept;
        change.blocksAfter = TalkQueries::dayBlocksOfTasks(changed, store().snapshot());
    }
    reply.change = change;
    reply.lastResult = changed;
    if (intent.action == Kind::start && !state.hostedModelKey && m_reach.preferences.localModelName())
        reply.text = TalkActions::startedLocallyText();
    return reply;
}

// MARK: Undo

bool TalkLocalActions::canUndo(const QList<TaskItem>& created, const std::optional<TalkChange>& change) const {
    return TalkActions::canUndoLocal(created, change, store(), m_handoffs.drafts());
}

bool TalkLocalActions::undoLocal(const QList<TaskItem>& created, const std::optional<TalkChange>& change) {
    Q_ASSERT(QThread::currentThread() == m_reach.reading.talk.thread());
    if (!canUndo(created, change))
        return false;
    for (const TaskItem& task : created)
        store().deleteTasks(task.id());
    if (change) {
        for (auto it = change->before.crbegin(); it != change->before.crend(); ++it) {
            const TaskItem& task = *it;
            switch (change->action) {
            case TalkIntent::Action::complete:
                store().undoCompletion(task.id());
                break;
            case TalkIntent::Action::reschedule:
                store().update(task.id(), [&](TaskItem& t) {
                    t.setDue(task.due());
                    t.setStartDate(task.startDate());
                });
                if (change->blocksBefore) {
                    const QList<DayBlock> current = store().snapshot().dayBlocks;
                    for (const DayBlock& block : current)
                        if (block.taskID() == task.id())
                            store().removeBlock(block.id);
                    for (const DayBlock& block : *change->blocksBefore)
                        if (block.taskID() == task.id())
                            store().placeBlock(block);
                }
                break;
            case TalkIntent::Action::start:
                m_handoffs.takeBack(task.id(), false);
                store().update(task.id(), [&](TaskItem& t) {
                    t.setResult(task.result() ? std::optional<TaskResult>(*task.result()) : std::nullopt);
                    t.setUnread(task.unread());
                });
                break;
            default:
                break;
            }
        }
    }
    // Written by the store's next save: nothing here waits for the file.
    return true;
}

}  // namespace qiro
