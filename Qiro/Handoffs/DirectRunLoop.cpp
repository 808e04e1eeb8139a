// The turn loop of a direct run: gather the task into a turn, ask the route,
// and either repeat the turn with the owner's new words or finish the run with
// the reply. Every wait (the step, the reveal wait, a running task-chat
// exchange) is followed by a cancellation check and a check that the run is
// still the task's; a run that is not ends silently and touches nothing.

#include "Qiro/Handoffs/DirectRuns.h"

#include "Qiro/Handoffs/DirectRunWaits.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/HandoffState/StoppedRun.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Handoffs/QuestionAnswerWords.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/TaskChatRoads.h"
#include "Qiro/Talk/MergedTalkEffect.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "QiroCore/Assistant/StoredTaskContext.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/ContextReceipt.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro {

namespace {

const QString kTurnLimitText = QStringLiteral("This task reached its turn limit.");
const QString kChangesInRecord = QStringLiteral("The task changes are in the Record.");

QSet<QUuid> ownerCommentIDs(const QList<Comment>& comments) {
    QSet<QUuid> ids;
    for (const Comment& c : comments)
        if (c.author == Comment::Author::user)
            ids.insert(c.id);
    return ids;
}

// Owner comments neither heard by the turn nor acted on by the task tools, in stored order.
QStringList newOwnerWords(const QList<Comment>& comments, const QSet<QUuid>& heard, const QSet<QUuid>& handled) {
    QStringList words;
    for (const Comment& c : comments)
        if (c.author == Comment::Author::user && !heard.contains(c.id) && !handled.contains(c.id))
            words << c.body;
    return words;
}

void recordPendingOwnerWords(const DirectRunInputs& in, const QUuid& taskID, const QString& words) {
    const std::optional<HandoffDraft> draft = in.handoffs.handoffDraft(taskID);
    const std::int64_t turns = draft ? draft->localTurns : 0;
    in.store.update(taskID, [&words, turns](TaskItem& t) {
        if (!t.directRun())
            return;
        DirectRun run = *t.directRun();
        run.pendingOwnerWords = words;
        run.turns = turns;
        t.setDirectRun(run);
    });
}

void countTurn(const DirectRunInputs& in, const QUuid& taskID) {
    in.handoffs.modifyHandoffDraft(taskID, [](HandoffDraft& d) { ++d.localTurns; });
}

// The task changes a run made are the assistant's, like a Talk turn's: the
// conversation keeps them on one line with their Undo, so "undo" in Talk
// takes them back (the task's record keeps its own Undo of each too). The
// run's outcome line, when the conversation just heard it, becomes that line.
void keepChangesForTalk(const DirectRunInputs& in, const QUuid& taskID, const QSet<QUuid>& commentsBefore,
                        qsizetype transcriptBefore) {
    QList<TalkMessage> changes;
    QStringList said;
    for (const Comment& c : in.store.comments(taskID)) {
        if (commentsBefore.contains(c.id) || c.author != Comment::Author::agent)
            continue;
        if (std::optional<TalkEffect> effect = in.taskChat.effect(c.id)) {
            TalkMessage change = TalkMessage::reply(c.body);
            change.effect = std::move(effect);
            changes.append(std::move(change));
            said << c.body;
        }
    }
    const std::optional<TaskItem> task = in.store.task(taskID);
    if (changes.isEmpty() || !task)
        return;
    TalkMessage line = TalkMessage::reply(task->content() + QStringLiteral(" · ") + said.join(QLatin1Char(' ')));
    // One change keeps its own effect (its hand-off record stays where the
    // task's record finds it too); several are merged into one Undo.
    line.effect = changes.size() == 1 ? changes.first().effect
                                      : mergedEffect(changes, in.talk, talkHandoffDrafts(in.handoffState));
    line.tasks = {taskID};
    line.resultKind = QStringLiteral("outcome");
    in.talk.modifyArchive([&](TalkArchive& archive) {
        QList<TalkMessage>& messages = archive.messages;
        const bool heardOutcome = messages.size() == transcriptBefore + 1 && !messages.last().owner &&
                                  !messages.last().effect && messages.last().tasks == QList<QUuid>{taskID};
        if (heardOutcome) {
            line.id = messages.last().id;
            messages.last() = std::move(line);
        } else {
            messages.append(std::move(line));
        }
    });
    in.preferences.scheduleSave();
}

// The reply ends the run: the task tools' changes, or the model's own outcome.
//
// The task changes were decided on text the owner never saw (research, the
// task's notes, every comment, imported or not): only the words the owner gave
// this run (the hand-off request and the notes typed while it ran) may ask for
// them, verb by verb; anything else waits in the Record for the owner's yes.
// The run ends first, so that a waiting change is checked against the task as
// the owner sees it, not as the run left it.
QCoro::Task<> finishWithReply(const DirectRunArgs& args, const OpenRouterReply& reply, std::optional<QString> words,
                              bool openRouterRun) {
    const DirectRunInputs& in = *args.in;
    DirectRuns& runs = *args.runs;
    if (!reply.taskIntent) {
        runs.applyHandoffUpdate(args.taskID, reply.outcome, reply.text, std::nullopt, false,
                                openRouterRun ? std::optional<OpenRouterSources>(reply.sources) : std::nullopt);
    } else {
        const qsizetype transcriptBefore = in.talk.archive().messages.size();
        runs.applyHandoffUpdate(args.taskID, AgentHandoff::Outcome::yours(kChangesInRecord), std::nullopt,
                                std::nullopt, true, std::nullopt);
        QSet<QUuid> commentsBefore;
        for (const Comment& c : in.store.comments(args.taskID))
            commentsBefore.insert(c.id);
        TalkIntent changes = *reply.taskIntent;
        changes.origin = TalkIntent::Origin::runOutcome;
        // The run's owner words (its hand-off request, notes, choices), read once here.
        const OwnerRequest owner =
            in.taskChatRoads.readOwnerWords(DirectRunText::ownersOwn(words.value_or(QString())), args.taskID);
        // The run ends once its changes are written and their replies posted.
        co_await in.taskChatRoads.runTools(std::move(changes), owner, args.taskID);
        if (!args.runs)
            co_return;
        keepChangesForTalk(in, args.taskID, commentsBefore, transcriptBefore);
    }
    args.runs->removeJob(args.taskID, args.serial);
}

}  // namespace

namespace DirectRunText {

QString history(const QList<Comment>& comments) {
    QList<const Comment*> kept;
    kept.reserve(comments.size());
    for (const Comment& c : comments)
        if (!SystemWords::isLimitStop(c))
            kept.append(&c);
    const qsizetype first = std::max<qsizetype>(0, kept.size() - kHistoryComments);
    QByteArray joined;
    for (qsizetype i = first; i < kept.size(); ++i) {
        if (i > first)
            joined += "\n\n";
        joined += kept[i]->author == Comment::Author::user ? "Owner: " : "Kiv: ";
        joined += text::utf8Tail(kept[i]->body, kCommentBytes);
    }
    return QString::fromUtf8(text::utf8Tail(joined, static_cast<qsizetype>(kHistoryBytes)));
}

QString ownerWords(const std::optional<QString>& previous, const QStringList& added) {
    QStringList parts;
    if (previous)
        parts << *previous;
    parts << added;
    const QString whole = parts.join(QStringLiteral("\n\n"));
    QString kept = QString::fromUtf8(text::utf8Tail(whole, kOwnerWordsBytes));
    // A line cut at its start could be Kiv's quoted words without their mark.
    if (kept.size() < whole.size() && whole[whole.size() - kept.size() - 1] != u'\n') {
        const qsizetype end = kept.indexOf(u'\n');
        kept = end < 0 ? QString() : kept.mid(end + 1);
    }
    return kept;
}

}  // namespace DirectRunText

QCoro::Task<> runDirectTurns(DirectRunArgs args) {
    const auto current = [&args] {
        return args.alive && args.runs && !args.cancel.isCancelled() &&
               directRunIsCurrent(*args.alive, args.taskID, args.token);
    };
    const DirectRunInputs& in = *args.in;
    std::optional<QString> words = args.ownerWords;
    for (;;) {
        // Turn start.
        if (!current())
            co_return;
        Store& store = in.store;
        const std::optional<TaskItem> task = store.task(args.taskID);
        if (!task)
            co_return;
        const std::optional<HandoffDraft> draft = in.handoffs.handoffDraft(args.taskID);
        if (draft->localTurns >= DirectRunText::kTurnLimit) {
            store.update(args.taskID, clearDirectRunResearch);
            args.runs->applyHandoffUpdate(args.taskID, AgentHandoff::Outcome::yours(kTurnLimitText), std::nullopt,
                                          std::nullopt, true, std::nullopt);
            args.runs->removeJob(args.taskID, args.serial);
            co_return;
        }
        LocalTurn turn;
        turn.heard = ownerCommentIDs(store.comments(args.taskID));
        turn.title = task->content();
        // The context layers as the owner wrote them now.
        turn.context = compileTaskContext(store, *task);
        const std::optional<DirectRun>& run = task->directRun();
        const bool local = args.mode == DirectRun::Mode::localModel;
        const ContextReceipt used(turn.context,
                                  local ? ContextReceipt::Route::localModel : ContextReceipt::Route::openRouter,
                                  task->projectID(), args.taskID, local && run ? run->model : std::nullopt,
                                  store.now());
        in.handoffs.modifyHandoffDraft(args.taskID, [&used](HandoffDraft& d) { d.used = used; });
        turn.comments = DirectRunText::history(store.comments(args.taskID));
        turn.answer = words;
        const bool openRouterRun = run && run->mode == DirectRun::Mode::openRouter;
        const QString title = turn.title;
        const QSet<QUuid> heard = turn.heard;

        std::optional<OpenRouterReply> reply;
        std::exception_ptr failure;
        bool newWords = false;
        try {
            reply = co_await args.step(std::move(turn));
        } catch (const Cancelled&) {
            co_return;  // a step that ended the run itself, or a stale one
        } catch (const NewHandoffWords&) {
            newWords = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!current())
            co_return;

        if (reply) {
            // The outcome waits for the wake to end, and for the owner's exchange on the task.
            const std::optional<HandoffDraft> shown = in.handoffs.handoffDraft(args.taskID);
            const double reveal = shown ? shown->revealAfter - in.scheduler->now() : 0;
            if (reveal > 0)
                co_await sleepFor(in.scheduler, reveal, args.cancel);
            if (current() && in.taskChat.hasJob(args.taskID))
                co_await untilTaskChatEnds(in.taskChat, args.taskID, args.cancel);
            if (!current())
                co_return;
            countTurn(in, args.taskID);
            const std::optional<TaskItem> now = in.store.task(args.taskID);
            const QStringList added =
                now ? newOwnerWords(in.store.comments(args.taskID), heard, in.taskChat.handledWords())
                    : QStringList();
            if (now && added.isEmpty() && now->content() == title) {
                co_await finishWithReply(args, *reply, words, openRouterRun);
                co_return;
            }
            words = DirectRunText::ownerWords(words, added);
        } else {
            countTurn(in, args.taskID);
            if (!newWords) {
                args.reportFailure(failure);
                if (args.runs)
                    args.runs->removeJob(args.taskID, args.serial);
                co_return;
            }
            if (in.taskChat.hasJob(args.taskID))
                co_await untilTaskChatEnds(in.taskChat, args.taskID, args.cancel);
            if (!current())
                co_return;
            const QStringList added =
                in.store.task(args.taskID)
                    ? newOwnerWords(in.store.comments(args.taskID), heard, in.taskChat.handledWords())
                    : QStringList();
            words = DirectRunText::ownerWords(words, added);
        }
        // Repeat the turn with the owner's new words.
        recordPendingOwnerWords(in, args.taskID, *words);
        if (args.cancel.isCancelled())
            co_return;
    }
}

}  // namespace qiro
