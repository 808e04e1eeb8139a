// The road of one message in a task's own chat: the owner's comment is stored
// first, then a waiting change, an undo request, the local grammar and the
// quick answers are tried before anything reaches a model; a question or an
// action request starts the task's one exchange job on the owner's key, the
// local model or the hand-off server, and its answer lands on the task.

#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/TalkAgentLoop/AgentLoop.h"
#include "Qiro/Talk/TalkLoopReach.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Roles/TaskChatRoads.h"

#include "Qiro/HandoffState/HandoffState.h"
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
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/HandoffState/HandoffDraft.h"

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

// The whole message is the owner's plain yes or no to the task's waiting change.
bool confirmsOrCancels(const OwnerRequest& owner, const std::optional<TalkPending>& pending) {
    return pending && (OwnerRequestVerdict::confirms(owner, pending) || owner.reply == OwnerRequest::Reply::no);
}

TalkIntent toolsIntent(TalkOperation operation) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {std::move(operation)};
    return intent;
}

// What one exchange carries from its start to its end.
struct Exchange {
    // Read only while the detail lives (it goes with the rest of the inputs).
    TaskChatInputs in;
    QPointer<TaskDetail> alive;
    QString text;
    OwnerRequest owner;  // the text, read once when it was sent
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
void finishJob(const TaskChatInputs& in, const QUuid& taskID, quint64 serial) {
    if (in.chat.finishJob(taskID, serial))
        in.taskDetail.setTaskChatReading(taskID, false);
}

QCoro::Task<> runTaskChatExchange(Exchange x) {
    const QPointer<TaskDetail> owner = x.alive;
    const TaskChatInputs& in = x.in;
    std::exception_ptr error;
    try {
        if (!owner)
            co_return;
        const std::optional<QString>& views = in.preferences.file();
        const QString instructions =
            TalkInstructions::talkInstructions(views ? std::optional<QString>(TalkInstructions::voiceFileFor(*views))
                                                     : std::nullopt) +
            QLatin1Char('\n') + taskChatText();
        const std::string schemaText = writeJson(TalkIntent::schema());
        const QByteArray schema = QByteArray::fromStdString(schemaText);
        auto spend = std::make_shared<TalkTurnSpend>();
        // On the owner's key the task's own account is held and settled too;
        // its hold goes back only for a request that never went out (one
        // that went out unanswered may still be billed).
        TalkStepAccount account;
        if (x.route.kind == TalkRoute::Kind::openRouter) {
            const QUuid taskID = x.taskID;
            Store* store = &in.store;
            account.reserve = [owner, store, taskID](std::int64_t amount) {
                if (owner)
                    reserveTaskSpend(*store, taskID, amount);
            };
            account.settle = [owner, store, taskID](std::optional<std::int64_t> cost, std::int64_t held) {
                if (owner)
                    settleTaskSpend(*store, cost, taskID, held);
            };
            account.release = [owner, store, taskID](std::int64_t held) {
                if (owner)
                    releaseTaskSpend(*store, taskID, held);
            };
        }
        TalkStep step = talkStepRequest(x.route, instructions, schema, spend, x.capture, x.sessionID, x.cancel,
                                        std::move(account));
        if (in.services.stepHook)
            step = in.services.stepHook(std::move(step), spend);
        // Called while the exchange's model is alive; the loop then holds it weakly through the reach.
        const std::optional<TalkIntent> answer =
            co_await runAgentSteps(x.context, x.owner, x.taskID, std::move(step), in.loop, x.cancel);
        if (!owner || x.cancel.isCancelled())
            co_return;
        finishJob(in, x.taskID, x.serial);
        if (!answer) {
            in.taskDetail.markWordsHandled(x.text, x.taskID);
            co_return;
        }
        if (x.steering && answer->kind == TalkIntent::Kind::chat && answer->reply.trimmed().isEmpty()) {
            // A note for the running hand-off: the owner's comment is already stored.
            passWordsToHandoff(in, x.text, x.taskID);
            Q_EMIT in.chat.wordsForHandoff(x.text, x.taskID);
            co_return;
        }
        in.taskDetail.markWordsHandled(x.text, x.taskID);
        landTaskChatReply(in, *answer, x.owner, x.taskID);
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
    in.taskDetail.markWordsHandled(x.text, x.taskID);
    finishJob(in, x.taskID, x.serial);
    if (in.store.task(x.taskID))
        in.taskDetail.recordTaskChatChange(notice, x.taskID, std::nullopt, true, {}, false);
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
    };
    // The owner's words, read once: every decision of this message reads this value.
    const OwnerRequest owner = m_features.roads.readOwnerWords(message, *id);
    if (confirmsOrCancels(owner, waitingChange(*id))) {
        addComment();
        answerTaskToolPending(owner, *id);
        return;
    }
    if (std::optional<TalkIntent> intent = TaskChatGrammar::localIntent(message, m_store)) {
        const bool edits = std::all_of(intent->operations.cbegin(), intent->operations.cend(), [](const TalkOperation& op) {
            return TaskChatReplies::isTaskEditAction(op.action);
        });
        if (edits) {
            addComment();
            m_features.roads.runTools(std::move(*intent), owner, *id);
            return;
        }
    }
    if (owner.history == OwnerRequest::History::undo) {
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
    if (TaskChatReplies::needsModel(owner)) {
        addComment();
        m_features.roads.startExchange(owner, *id, true);
        return;
    }
    // A note for the running hand-off: kept as the owner's comment.
    addComment();
    m_features.roads.passToHandoff(message, *id);
    Q_EMIT m_features.chat.wordsForHandoff(message, *id);
}

void TaskDetail::runMessage(const QString& text, const QUuid& taskID) {
    Store& store = m_store;
    if (!store.task(taskID))
        return;
    const QString id = taskID.toString(QUuid::WithoutBraces);
    store.addComment(text, taskID, std::nullopt, Comment::Author::user);
    // The owner's words, read once: every decision of this message reads this value.
    const OwnerRequest owner = m_features.roads.readOwnerWords(text, taskID);
    if (confirmsOrCancels(owner, waitingChange(taskID))) {
        answerTaskToolPending(owner, taskID);
        return;
    }
    if (owner.history == OwnerRequest::History::undo) {
        markWordsHandled(text, taskID);
        undoLastTaskChatChange(taskID);
        return;
    }
    if (std::optional<TalkIntent> intent = TaskChatGrammar::localIntent(text, store)) {
        m_features.roads.runTools(std::move(*intent), owner, taskID);
        return;
    }
    if (const std::optional<QString> answer = TaskChatReplies::quickAnswer(text, taskID, store)) {
        markWordsHandled(text, taskID);
        recordTaskChatChange(*answer, taskID, std::nullopt, false, taskToolReferencesFor(*answer, taskID, store), false);
        return;
    }
    if (TaskChatReplies::needsModel(owner))
        m_features.roads.startExchange(owner, taskID, false);
    // Otherwise the message stays a plain comment.
}

// MARK: The owner's words to a running hand-off

void passWordsToHandoff(const TaskChatInputs& in, const QString& words, const QUuid& taskID) {
    Store& store = in.store;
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
        // The owner speaking to a paused run is the owner resuming it: it
        // starts again with the words (or waits for its route to come back).
        if (const std::optional<HandoffDraft> draft = in.handoffs.handoffDraft(taskID); draft && draft->isPaused) {
            Q_EMIT in.handoffs.directRunResumeAsked(taskID);
            return;
        }
    }
    in.handoffs.routeOwnerWords(words, taskID);
}

// MARK: Starting the exchange

void startTaskChatExchange(const TaskChatInputs& in, const OwnerRequest& owner, const QUuid& taskID, bool steering) {
    const QString& text = owner.words;
    const auto notice = [&](const QString& words) {
        in.taskDetail.recordTaskChatChange(words, taskID, std::nullopt, true, {}, false);
    };
    const TalkServices& services = in.services;
    // The route: the owner's key, the local model, the hand-off server.
    TalkRoute route;
    const std::optional<QString> key = in.talkSession.routerKey();
    const TalkLink serverLink = in.talkSession.talkLink();
    const bool link = in.handoffs.sendsHandoffsToServer() && static_cast<bool>(serverLink);
    route.kind = TalkRoute::choose(key, in.preferences.localModelName(), link);
    if (route.kind == TalkRoute::Kind::none) {
        notice(kNotConnected);
        return;
    }
    // Remote routes need the network.
    if (route.kind != TalkRoute::Kind::local && !in.talkSession.routerOnline()) {
        notice(kOffline);
        return;
    }
    // The context, without the message just added in its history.
    const Store& store = in.store;
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task)
        return;
    Exchange x{in, &in.taskDetail};
    x.text = text;
    x.owner = owner;
    x.taskID = taskID;
    x.steering = steering;
    x.context = taskChatContextObject(text, *task, steering, store, referencedTaskIDs(store, in.talk, taskID));
    // The clients; exactly one route value.
    if (route.kind == TalkRoute::Kind::openRouter)
        route.routerKey = key;
    else if (route.kind == TalkRoute::Kind::local)
        route.localModelName = in.preferences.localModelName();
    else
        route.link = serverLink;
    route.routerClient = services.routerClient.value_or(OpenRouterClient());
    route.localClient = services.localClient.value_or(OllamaClient(OllamaClient::defaultBase(), 120));
    x.route = std::move(route);
    // The reply capture and the cache session.
    TalkState& talk = in.talk;
    if (talk.replyCapture)
        talk.replyCapture->reset();
    x.capture = talk.replyCapture;
    x.sessionID = talk.cacheSession();
    // One exchange per task: the older one ends without a trace.
    x.cancel = CancelToken();
    x.serial = in.chat.startJob(taskID, x.cancel);
    in.taskDetail.setTaskChatReading(taskID, true);
    // The job.
    runTaskChatExchange(std::move(x));
}

// MARK: Landing

void landTaskChatReply(const TaskChatInputs& in, const TalkIntent& intent, const OwnerRequest& owner,
                       const QUuid& taskID) {
    const QString& text = owner.words;
    const Store& store = in.store;
    if (!store.task(taskID))
        return;
    if (intent.kind == TalkIntent::Kind::tools) {
        if (intent.operations.isEmpty())
            return;
        const bool answers = std::all_of(intent.operations.cbegin(), intent.operations.cend(), [](const TalkOperation& op) {
            return op.action == Action::confirm || op.action == Action::cancel;
        });
        if (answers)
            in.taskDetail.answerTaskToolPending(owner, taskID);
        else
            runTaskChatTools(in, intent, owner, taskID);
        return;
    }
    if (std::optional<TalkOperation> labels = TalkNamedFields::namedLabelChanges(text);
        labels && !TaskChatGrammar::isCompoundRequest(text)) {
        runTaskChatTools(in, toolsIntent(std::move(*labels)), owner, taskID);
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
        in.taskDetail.recordTaskChatChange(cut, taskID, std::nullopt, false, taskToolReferencesFor(cut, taskID, store), false);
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
        runTaskChatTools(in, toolsIntent(std::move(op)), owner, taskID);
        return;
    }
    case TalkIntent::Kind::create:
        in.taskDetail.recordTaskChatChange(QStringLiteral("That sounds like a new task. Add it from Talk."), taskID,
                                             std::nullopt, false, {}, false);
        return;
    case TalkIntent::Kind::tools:
        return;
    }
}

}  // namespace qiro
