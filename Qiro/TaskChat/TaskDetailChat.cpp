// The road of one message in a task's own chat: the owner's comment is stored
// first, then a waiting change, an undo request, the local grammar and the
// quick answers are tried before anything reaches a model; a question or an
// action request starts the task's one exchange job on the owner's key, the
// local model or the hand-off server, and its answer lands on the task.

#include "Qiro/Handoff/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/TaskDetail/TaskDetail.h"

#include "Qiro/DirectRuns/ResumeDirectRuns.h"
#include "Qiro/Rows/HandoffState.h"
#include "Qiro/TalkAgentLoop/AgentLoop.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskChat/TaskChatContext.h"
#include "Qiro/TaskChat/TaskChatGrammar.h"
#include "Qiro/TaskChat/TaskChatReplies.h"
#include "Qiro/TaskChat/TaskToolReferences.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTurn.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Assistant/TalkNamedFields.h"
#include "QiroCore/Assistant/TalkPermissions.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Handoff/HandoffDraft.h"

#include <QThread>

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;

const QString kNotConnected =
    QStringLiteral("Connect Kiv first: type /settings in Talk to open the connection cards. Your words are saved here.");
const QString kOffline = QStringLiteral("You're offline. Your words are saved here.");
const QString kOllamaDown = QStringLiteral("Ollama isn't running. Your words are saved here.");
const QString kNoCredit = QStringLiteral("OpenRouter is out of credit. Your words are saved here.");
const QString kNoAnswer = QStringLiteral("Kiv couldn't answer right now. Your words are saved here.");
constexpr int kReplyCharacters = 600;

bool confirmsOrCancels(const QString& text) {
    return TalkPermissions::wordsAskFor(Action::confirm, text) || TalkPermissions::wordsAskFor(Action::cancel, text);
}

TalkIntent toolsIntent(TalkOperation operation) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {std::move(operation)};
    return intent;
}

// What one exchange carries from its start to its end.
struct Exchange {
    QPointer<AppModel> owner;
    QString text;
    QUuid taskID;
    bool steering = false;
    TalkRoute route;
    Json context;
    std::shared_ptr<TalkReplyCapture> capture;
    QString sessionID;
    CancelToken cancel;
    quint64 serial = 0;
};

// The exchange `serial` of the task ended: the task stops reading unless a
// newer exchange took its place.
void finishJob(AppModel& owner, const QUuid& taskID, quint64 serial) {
    if (TaskChatSession::of(owner).finishJob(taskID, serial))
        owner.taskDetail()->setTaskChatReading(taskID, false);
}

QCoro::Task<> runTaskChatExchange(Exchange x) {
    QPointer<AppModel> owner = x.owner;
    std::exception_ptr error;
    try {
        if (!owner)
            co_return;
        const std::optional<QString>& views = owner->preferences()->file();
        const QString instructions =
            TalkInstructions::talkInstructions(views ? std::optional<QString>(TalkInstructions::voiceFileFor(*views))
                                                     : std::nullopt) +
            QLatin1Char('\n') + taskChatText();
        const std::string schemaText = writeJson(TalkIntent::schema());
        const QByteArray schema = QByteArray::fromStdString(schemaText);
        auto spend = std::make_shared<TalkTurnSpend>();
        // On the owner's key the task's own account is held and settled too;
        // a request that got no reply gives its hold back in both.
        TalkStepAccount account;
        if (x.route.kind == TalkRoute::Kind::openRouter) {
            const QUuid taskID = x.taskID;
            account.reserve = [owner, taskID](std::int64_t amount) {
                if (owner)
                    reserveTaskSpend(*owner, taskID, amount);
            };
            account.settle = [owner, taskID](std::optional<std::int64_t> cost, std::int64_t held) {
                if (owner)
                    settleTaskSpend(*owner, cost, taskID, held);
            };
            account.release = [owner, taskID](std::int64_t held) {
                if (owner)
                    releaseTaskSpend(*owner, taskID, held);
            };
        }
        TalkStep step = talkStepRequest(x.route, instructions, schema, spend, x.capture, x.sessionID, x.cancel,
                                        std::move(account));
        if (owner->talkServices().stepHook)
            step = owner->talkServices().stepHook(std::move(step), spend);
        const std::optional<TalkIntent> answer =
            co_await runAgentSteps(x.context, x.text, x.taskID, std::move(step), talkReach(*owner), x.cancel);
        if (!owner || x.cancel.isCancelled())
            co_return;
        finishJob(*owner, x.taskID, x.serial);
        if (!answer) {
            owner->taskDetail()->markWordsHandled(x.text, x.taskID);
            co_return;
        }
        if (x.steering && answer->kind == TalkIntent::Kind::chat && answer->reply.trimmed().isEmpty()) {
            // A note for the running hand-off: the owner's comment is already stored.
            passWordsToHandoff(*owner, x.text, x.taskID);
            Q_EMIT TaskChatSession::of(*owner).wordsForHandoff(x.text, x.taskID);
            co_return;
        }
        owner->taskDetail()->markWordsHandled(x.text, x.taskID);
        landTaskChatReply(*owner, *answer, x.text, x.taskID);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (!owner || x.cancel.isCancelled())
        co_return;
    QString notice = kNoAnswer;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
    } catch (const TalkToolFailure& failure) {
        notice = failure.message();
    } catch (const OllamaError& failure) {
        if (x.route.kind == TalkRoute::Kind::local && failure.failure() == OllamaClient::Failure::notRunning)
            notice = kOllamaDown;
    } catch (const OpenRouterError& failure) {
        if (failure.failure() == OpenRouterFailure::credits)
            notice = kNoCredit;
    } catch (...) {
    }
    owner->taskDetail()->markWordsHandled(x.text, x.taskID);
    finishJob(*owner, x.taskID, x.serial);
    if (owner->store().task(x.taskID))
        owner->taskDetail()->recordTaskChatChange(notice, x.taskID, std::nullopt, true, {}, false);
}

}  // namespace

// MARK: The roads of the detail

void TaskDetail::sendTaskChat(const QString& text, const QString& taskID) {
    Q_ASSERT(QThread::currentThread() == thread());
    const std::optional<QUuid> id = idFromText(taskID);
    const QString message = text.trimmed();
    if (!id || message.isEmpty())
        return;
    const std::optional<HandoffDraft> draft = draftOf(*id);
    if (!draft || !draft->isOpen()) {
        runMessage(message, *id);
        return;
    }
    // The steering road: the task's hand-off is open; no quick answers here.
    if (!m_store.task(*id))
        return;
    const auto addComment = [&] {
        m_store.addComment(message, *id, std::nullopt, Comment::Author::user);
        m_store.save();
    };
    if (waitingChange(*id) && confirmsOrCancels(message)) {
        addComment();
        answerTaskToolPending(message, taskID);
        return;
    }
    if (std::optional<TalkIntent> intent = TaskChatGrammar::localIntent(message, m_store)) {
        const bool edits = std::all_of(intent->operations.cbegin(), intent->operations.cend(), [](const TalkOperation& op) {
            return TaskChatReplies::isTaskEditAction(op.action);
        });
        if (edits) {
            addComment();
            if (m_hooks.runTools)
                m_hooks.runTools(std::move(*intent), message, *id);
            return;
        }
    }
    if (TaskChatReplies::isUndoRequest(message)) {
        const QList<Comment> comments = m_store.comments(*id);
        const bool undoable = std::any_of(comments.cbegin(), comments.cend(), [&](const Comment& c) {
            return canUndoTaskChatChange(c.id);
        });
        if (undoable) {
            addComment();
            markWordsHandled(message, *id);
            undoLastTaskChatChange(*id);
            return;
        }
    }
    if (TaskChatReplies::needsModel(message)) {
        addComment();
        if (m_hooks.startExchange)
            m_hooks.startExchange(message, *id, true);
        return;
    }
    // A note for the running hand-off: kept as the owner's comment.
    addComment();
    if (m_hooks.passToHandoff)
        m_hooks.passToHandoff(message, *id);
    Q_EMIT m_features.chat.wordsForHandoff(message, *id);
}

void TaskDetail::runMessage(const QString& text, const QUuid& taskID) {
    Store& store = m_store;
    if (!store.task(taskID))
        return;
    const QString id = taskID.toString(QUuid::WithoutBraces);
    store.addComment(text, taskID, std::nullopt, Comment::Author::user);
    store.save();
    if (waitingChange(taskID) && confirmsOrCancels(text)) {
        answerTaskToolPending(text, id);
        return;
    }
    if (TaskChatReplies::isUndoRequest(text)) {
        markWordsHandled(text, taskID);
        undoLastTaskChatChange(taskID);
        return;
    }
    if (std::optional<TalkIntent> intent = TaskChatGrammar::localIntent(text, store)) {
        if (m_hooks.runTools)
            m_hooks.runTools(std::move(*intent), text, taskID);
        return;
    }
    if (const std::optional<QString> answer = TaskChatReplies::quickAnswer(text, taskID, store)) {
        markWordsHandled(text, taskID);
        recordTaskChatChange(*answer, taskID, std::nullopt, false, taskToolReferencesFor(*answer, taskID, store), false);
        return;
    }
    if (TaskChatReplies::needsModel(text) && m_hooks.startExchange)
        m_hooks.startExchange(text, taskID, false);
    // Otherwise the message stays a plain comment.
}

// MARK: The owner's words to a running hand-off

void passWordsToHandoff(AppModel& model, const QString& words, const QUuid& taskID) {
    Store& store = model.store();
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task)
        return;
    // A working direct run reads the owner's words at its next step.
    if (const SharedOptional<DirectRun>& run = task->directRun();
        run && (run->state == DirectRun::State::working || run->state == DirectRun::State::paused)) {
        store.update(taskID, [&words](TaskItem& t) {
            DirectRun queued = *t.directRun();
            queued.pendingOwnerWords =
                queued.pendingOwnerWords ? *queued.pendingOwnerWords + QStringLiteral("\n\n") + words : words;
            t.setDirectRun(queued);
        });
        store.save();
        // The owner speaking to a paused run is the owner resuming it: it
        // starts again with the words (or waits for its route to come back).
        if (const std::optional<HandoffDraft> draft = model.handoffs()->handoffDraft(taskID); draft && draft->isPaused) {
            resumeDirectRun(directRunInputs(model), taskID);
            return;
        }
    }
    model.handoffs()->routeOwnerWords(words, taskID);
}

// MARK: Starting the exchange

void startTaskChatExchange(AppModel& model, const QString& text, const QUuid& taskID, bool steering) {
    const auto notice = [&](const QString& words) {
        model.taskDetail()->recordTaskChatChange(words, taskID, std::nullopt, true, {}, false);
    };
    const TalkServices& services = model.talkServices();
    // C1. The route: the owner's key, the local model, the hand-off server.
    TalkRoute route;
    const std::optional<QString> key = model.talkSession()->routerKey();
    const TalkLink serverLink = model.talkSession()->talkLink();
    const bool link = model.handoffs()->sendsHandoffsToServer() && static_cast<bool>(serverLink);
    route.kind = TalkRoute::choose(key, model.preferences()->localModelName(), link);
    if (route.kind == TalkRoute::Kind::none) {
        notice(kNotConnected);
        return;
    }
    // C2. Remote routes need the network.
    if (route.kind != TalkRoute::Kind::local && !model.talkSession()->routerOnline()) {
        notice(kOffline);
        return;
    }
    // C3, C4. The context, without the message just added in its history.
    const Store& store = model.store();
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task)
        return;
    Exchange x;
    x.owner = &model;
    x.text = text;
    x.taskID = taskID;
    x.steering = steering;
    x.context = taskChatContextObject(text, *task, steering, store, referencedTaskIDs(model, taskID));
    // C5. The clients; exactly one route value.
    if (route.kind == TalkRoute::Kind::openRouter)
        route.routerKey = key;
    else if (route.kind == TalkRoute::Kind::local)
        route.localModelName = model.preferences()->localModelName();
    else
        route.link = serverLink;
    route.routerClient = services.routerClient.value_or(OpenRouterClient());
    route.localClient = services.localClient.value_or(OllamaClient(OllamaClient::defaultBase(), 120));
    x.route = std::move(route);
    // C6. The reply capture and the cache session.
    TalkState& talk = *model.talk();
    if (talk.replyCapture)
        talk.replyCapture->reset();
    x.capture = talk.replyCapture;
    x.sessionID = talk.cacheSession();
    // C7. One exchange per task: the older one ends without a trace.
    x.cancel = CancelToken();
    x.serial = TaskChatSession::of(model).startJob(taskID, x.cancel);
    model.taskDetail()->setTaskChatReading(taskID, true);
    // C8. The job.
    runTaskChatExchange(std::move(x));
}

// MARK: Landing

void landTaskChatReply(AppModel& model, const TalkIntent& intent, const QString& text, const QUuid& taskID) {
    const Store& store = model.store();
    if (!store.task(taskID))
        return;
    if (intent.kind == TalkIntent::Kind::tools) {
        if (intent.operations.isEmpty())
            return;
        const bool answers = std::all_of(intent.operations.cbegin(), intent.operations.cend(), [](const TalkOperation& op) {
            return op.action == Action::confirm || op.action == Action::cancel;
        });
        if (answers)
            model.taskDetail()->answerTaskToolPending(text, taskID.toString(QUuid::WithoutBraces));
        else
            runTaskChatTools(model, intent, text, taskID);
        return;
    }
    if (std::optional<TalkOperation> labels = TalkNamedFields::namedLabelChanges(text);
        labels && !TaskChatGrammar::isCompoundRequest(text)) {
        runTaskChatTools(model, toolsIntent(std::move(*labels)), text, taskID);
        return;
    }
    switch (intent.kind) {
    case TalkIntent::Kind::query:
    case TalkIntent::Kind::reference:
    case TalkIntent::Kind::chat: {
        const QString reply = intent.reply.trimmed();
        if (reply.isEmpty())
            return;
        const QString cut = text::graphemePrefix(reply, kReplyCharacters);
        model.taskDetail()->recordTaskChatChange(cut, taskID, std::nullopt, false, taskToolReferencesFor(cut, taskID, store), false);
        return;
    }
    case TalkIntent::Kind::action: {
        TalkOperation op;
        op.scope = TalkOperation::Scope::open;
        switch (intent.action) {
        case TalkIntent::Action::complete:
            op.action = Action::taskComplete;
            break;
        case TalkIntent::Action::reschedule:
            op.action = Action::taskDue;
            op.value = intent.date;
            break;
        case TalkIntent::Action::start:
            op.action = Action::agentStart;
            break;
        case TalkIntent::Action::none:
        case TalkIntent::Action::open:
            return;
        }
        runTaskChatTools(model, toolsIntent(std::move(op)), text, taskID);
        return;
    }
    case TalkIntent::Kind::create:
        model.taskDetail()->recordTaskChatChange(QStringLiteral("That sounds like a new task. Add it from Talk."), taskID,
                                             std::nullopt, false, {}, false);
        return;
    case TalkIntent::Kind::tools:
        return;
    }
}

}  // namespace qiro
