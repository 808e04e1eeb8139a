// The task chat's tools: a tools intent (from the model, the local grammar or
// the owner's confirm/cancel words) scoped to one task and its subtasks,
// applied through the conversation's dispatcher, and every resulting message
// posted on the task with its Undo, its references and its waiting change.

#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkToolCalls.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Roles/TaskChatRoads.h"
#include "Qiro/TaskDetail/TaskChatProposals.h"

#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskChat/TaskChatReplies.h"
#include "Qiro/TaskChat/TaskChatTools.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkNames.h"
#include "QiroCore/Assistant/TalkPayloads.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Store/Snapshot.h"

#include <QPointer>
#include <QRegularExpression>
#include <QThread>

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;
using Scope = TalkOperation::Scope;

const QString kCouldNot = QStringLiteral("I couldn't make that change. Your words are saved here.");

bool startsWith(Action action, const char* prefix) {
    return AppCommandRegistry::rawValue(action).starts_with(prefix);
}

}  // namespace

void TaskDetail::markWordsHandled(const QString& words, const QUuid& taskID) {
    const QString trimmed = words.trimmed();
    const QList<Comment> comments = m_store.comments(taskID);
    for (auto it = comments.crbegin(); it != comments.crend(); ++it) {
        if (it->author == Comment::Author::user && it->body == trimmed) {
            m_features.chat.markHandled(it->id);
            return;
        }
    }
}

void TaskDetail::answerTaskToolPending(const QString& words, const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    // The record's Confirm and Cancel buttons are the owner's own click.
    OwnerRequest owner = OwnerRequest::settled(words);
    if (words == u"confirm")
        owner.reply = OwnerRequest::Reply::yes;
    else if (words == u"cancel")
        owner.reply = OwnerRequest::Reply::no;
    else
        owner = m_features.roads.readOwnerWords(words, *id);
    answerTaskToolPending(owner, *id);
}

void TaskDetail::answerTaskToolPending(const OwnerRequest& owner, const QUuid& taskID) {
    const std::optional<TalkPending> pending = waitingChange(taskID);
    Action action = Action::cancel;
    // A yes with nothing waiting still goes to the tools, which say so.
    if (OwnerRequestVerdict::confirms(owner, pending) || (owner.reply == OwnerRequest::Reply::yes && !pending))
        action = Action::confirm;
    else if (owner.reply != OwnerRequest::Reply::no)
        return;
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    TalkOperation operation;
    operation.action = action;
    intent.operations = {operation};
    m_features.roads.runTools(std::move(intent), owner, taskID);
}

namespace {

// The replies come once the step's changes are written; the window goes on meanwhile.
QCoro::Task<> applyTaskChatTools(TaskChatInputs in, TalkIntent intent, OwnerRequest owner, QUuid taskID) {
    const QString& words = owner.words;
    Q_ASSERT(QThread::currentThread() == in.taskDetail.thread());
    Store& store = in.store;
    const auto post = [&](const QString& text, const std::optional<TalkEffect>& effect = std::nullopt,
                          const QList<QUuid>& ids = {}, bool appWide = false) {
        return in.taskDetail.recordTaskChatChange(text, taskID, effect, false, ids, appWide);
    };
    // 1. These words are dealt with.
    in.taskDetail.markWordsHandled(words, taskID);
    // 2. Undo alone, only on the owner's own words.
    if (intent.operations.size() == 1 && intent.operations.front().action == Action::undo) {
        if (owner.history == OwnerRequest::History::undo) {
            in.talkSession.setTaskToolPending(std::nullopt, taskID);
            in.taskDetail.undoLastTaskChatChange(taskID);
        } else {
            post(QStringLiteral("Please ask explicitly for Undo."));
        }
        co_return;
    }
    // 3. The payload completed from the words.
    TalkIntent completed;
    try {
        completed = TalkPayloads::completePayload(intent, owner, in.talkSession.talkToolContext());
    } catch (const TalkToolFailure& failure) {
        post(failure.message());
        co_return;
    } catch (const std::exception&) {
        post(kCouldNot);
        co_return;
    }
    // 4. Phone calls cannot be placed.
    if (TaskChatTools::declines(completed.reply) && TaskChatTools::speaksOfCalls(completed.reply) &&
        TaskChatTools::speaksOfCalls(words)) {
        post(QStringLiteral("I can't place phone calls."));
        co_return;
    }
    // 5. What the last reply listed.
    const QList<QUuid> referenced = referencedTaskIDs(store, in.talk, taskID);
    bool appWide = false;
    if (const auto& refs = in.talk.archive().taskToolReferences)
        if (const auto it = refs->constFind(taskID); it != refs->cend())
            appWide = it->appWide;
    // 6. Scopes: plain edits stay on this task; picks and sets go to the listed tasks.
    const QList<TaskItem> children = store.children(taskID);
    for (TalkOperation& op : completed.operations)
        if (op.scope == Scope::last && (op.action == Action::taskSubtask || !TaskChatTools::mentionsSubtasks(words)))
            op.scope = Scope::open;
    for (TalkOperation& op : completed.operations) {
        if (op.scope != Scope::named || !(startsWith(op.action, "task") || startsWith(op.action, "agent")))
            continue;
        const bool child = std::any_of(children.cbegin(), children.cend(), [&](const TaskItem& c) {
            return sameNameIgnoringCase(c.content(), op.target);
        });
        if (!child) {
            op.scope = Scope::open;
            op.target.clear();
        }
    }
    const QString plain = TalkNames::stripCourtesyWords(words).toLower();
    std::optional<QString> ordinal;
    for (const char* word : {"first", "second", "third", "fourth", "fifth", "last"})
        if (TaskChatTools::mentionsOrdinalPick(QString::fromLatin1(word), plain)) {
            ordinal = QString::fromLatin1(word);
            break;
        }
    static const QRegularExpression subtaskWords(
        QStringLiteral("\\b(?:sub[ -]?tasks?|children|child|(?:first|second|third|fourth|fifth|last)\\s+one)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const bool set = TaskChatTools::hasWholeWord(plain, {QStringLiteral("them"), QStringLiteral("those"), QStringLiteral("these")}) ||
                     (TaskChatTools::hasWholeWord(plain, {QStringLiteral("all"), QStringLiteral("every"),
                                                          QStringLiteral("each"), QStringLiteral("both")}) &&
                      subtaskWords.match(plain).hasMatch());
    if (!referenced.isEmpty() && (ordinal || set)) {
        for (TalkOperation& op : completed.operations)
            if (startsWith(op.action, "task") && op.action != Action::taskCreate && op.action != Action::taskSubtask) {
                op.scope = Scope::last;
                op.target.clear();
            }
        completed.index = 0;
        if (!ordinal) {
            completed.selection = TalkIntent::Selection::all;
        } else if (*ordinal == u"first") {
            completed.selection = TalkIntent::Selection::first;
        } else if (*ordinal == u"last") {
            completed.selection = TalkIntent::Selection::last;
        } else {
            completed.selection = TalkIntent::Selection::index;
            completed.index = *ordinal == u"second" ? 2 : *ordinal == u"third" ? 3 : *ordinal == u"fourth" ? 4 : 5;
        }
    }
    // 7. Apply, collecting every message.
    const Snapshot before = store.snapshot();
    const std::optional<TalkPending> waiting = in.talkSession.taskToolPending(taskID);
    QList<TalkMessage> messages;
    const QPointer<QObject> alive(&in.taskDetail);
    try {
        co_await in.services.tools->applyToolCalls(
            in.loop, completed, owner, false, std::nullopt, false,
            [&](const TalkMessage& message) { messages.append(message); }, taskID);
    } catch (const TalkToolFailure& failure) {
        if (!alive)
            co_return;
        if (messages.isEmpty()) {
            post(failure.message());
            co_return;
        }
    } catch (const std::exception&) {
    }
    if (!alive)
        co_return;  // the window went while the change was written
    // A proposal answered in words leaves no card to answer it again.
    if (waiting && waiting->proposal && waiting->recordCommentID) {
        const std::optional<TalkPending> now = in.talkSession.taskToolPending(taskID);
        if (!now || now->id != waiting->id)
            forgetTaskChatProposal(in, *waiting->recordCommentID);
    }
    // 8. Nothing came back.
    if (messages.isEmpty()) {
        post(kCouldNot);
        co_return;
    }
    // 9. One reply per message.
    const bool addsSubtasks = std::any_of(completed.operations.cbegin(), completed.operations.cend(),
                                          [](const TalkOperation& op) { return op.action == Action::taskSubtask; });
    const bool ownSentences = std::all_of(completed.operations.cbegin(), completed.operations.cend(),
                                          [](const TalkOperation& op) { return TaskChatTools::isOpenTaskEdit(op); });
    for (const TalkMessage& message : messages) {
        QList<QUuid> subtasks;
        for (const QUuid& id : message.tasks)
            if (const std::optional<TaskItem> t = store.task(id); t && t->parentID() == taskID)
                subtasks << id;
        QList<QUuid> ids;
        if (addsSubtasks)
            ids = subtasks;
        else if (!subtasks.isEmpty())
            ids = referenced.isEmpty() ? subtasks : referenced;
        else if (appWide && !message.tasks.isEmpty())
            ids = referenced;
        const bool wide = appWide && !addsSubtasks;
        if (message.effect) {
            const bool confirms = ownSentences && !message.text.startsWith(QStringLiteral("Earlier changes saved."));
            post(confirms ? TaskChatReplies::confirmationText(completed.operations, taskID, store) : message.text,
                 message.effect, ids, wide);
            // The chat deleted its own task: the application's Undo brings it back.
            if (!store.task(taskID))
                in.undoToasts.registerUndo(QStringLiteral("Delete task"), before, QStringLiteral("Deleted task"));
            continue;
        }
        const QString text = message.text == QStringLiteral("No changes needed.")
                                 ? QStringLiteral("Nothing to change. It's already that way.")
                                 : message.text;
        const QUuid comment = post(text, std::nullopt, ids, wide);
        if (message.proposal) {
            in.talk.modifyArchive([&](TalkArchive& archive) {
                QMap<QUuid, InstructionEdit> proposals =
                    archive.taskChatProposals.value_or(QMap<QUuid, InstructionEdit>());
                proposals.insert(comment, *message.proposal);
                archive.taskChatProposals = proposals;
            });
            in.preferences.scheduleSave();
        }
        if (message.confirmation)
            if (std::optional<TalkPending> pending = in.talkSession.taskToolPending(taskID)) {
                pending->recordCommentID = comment;
                in.talkSession.setTaskToolPending(std::move(pending), taskID);
            }
    }
}

}  // namespace

QCoro::Task<> runTaskChatTools(const TaskChatInputs& in, TalkIntent intent, const OwnerRequest& owner,
                               const QUuid& taskID) {
    return applyTaskChatTools(in, std::move(intent), owner, taskID);
}

}  // namespace qiro
