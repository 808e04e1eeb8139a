#include "Qiro/TalkAgentLoop/AgentLoop.h"

#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkLoopReach.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkToolCalls.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkDayKey.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkLocalIntents.h"
#include "QiroCore/Assistant/TalkPermissions.h"
#include "QiroCore/Assistant/TalkRequestRecovery.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QHash>
#include <QSet>

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;
using Read = AppCommandRegistry::Read;
namespace Steps = TalkAgentSteps;

struct Run {
    std::optional<TalkLoopReach> held;
    CancelToken cancel;
    OwnerRequest owner;  // the owner's words, read once when they were sent
    QString words;
    std::optional<QUuid> taskID;
    int stepIndex = 0;
    std::optional<QString> note;
    QList<Json> toolResults;
    QList<Json> sentResults;
    QList<TalkMessage> changeMessages;
    QList<QUuid> listedIDs;
    QHash<QUuid, TaskItem> readTasks;
    QSet<QByteArray> fingerprints;
    bool truncated = false;

    const TalkLoopReach& reach() const {
        if (!held || !held->owner)
            throw Cancelled();
        return *held;
    }
    void checkAlive() const {
        cancel.throwIfCancelled();
        if (!held || !held->owner)
            throw Cancelled();
    }
    bool hasReadOrChanged() const { return !sentResults.isEmpty() || !changeMessages.isEmpty(); }
};

struct Outcome {
    enum class End { returned, finished, continued };
    Outcome(End end = End::continued, std::optional<TalkIntent> intent = std::nullopt,
            std::optional<QString> note = std::nullopt)
        : end(end), intent(std::move(intent)), note(std::move(note)) {}
    End end;
    std::optional<TalkIntent> intent;
    std::optional<QString> note;
};

bool isTaskOrAgentAction(Action action) {
    const std::string_view raw = AppCommandRegistry::rawValue(action);
    return raw.starts_with("task") || raw.starts_with("agent");
}

bool mentionsWeeklyReview(const QString& words) {
    return words.toLower().contains(QLatin1String("weekly review"));
}

void setWeekCompleted(TalkIntent& intent, const TalkLoopReach& reach) {
    const CivilCalendar& calendar = reach.projector.calendar();
    const Instant now = reach.store.now();
    intent.completedFrom = talkDayKey(calendar.startOfWeek(now), calendar);
    intent.completedTo = talkDayKey(now, calendar);
}

void recordRead(Run& run, const QList<QUuid>& ids) {
    const Store& store = run.reach().store;
    for (const QUuid& id : ids) {
        if (std::optional<TaskItem> task = store.task(id))
            run.readTasks.insert(id, std::move(*task));
        else
            run.readTasks.remove(id);
    }
}

bool isReadAndUnchanged(const QUuid& id, const QHash<QUuid, TaskItem>& readTasks, const Store& store) {
    const auto it = readTasks.constFind(id);
    if (it == readTasks.cend())
        return false;
    const std::optional<TaskItem> now = store.task(id);
    return now && *now == *it;
}

// A. The first chat reply of a Talk turn that refuses what the owner asked
//    for, without reading anything, is sent back for a correction.
void refusalCheck(const Run& run, const TalkIntent& intent) {
    if (run.stepIndex != 0 || !run.toolResults.isEmpty() || run.taskID || intent.kind != TalkIntent::Kind::chat)
        return;
    const TalkLoopReach& reach = run.reach();
    const std::optional<TalkPending>& pending = reach.talk.archive().pending();
    const bool recovery =
        TalkRequestRecovery::decide(run.words, OwnerRequestVerdict::confirms(run.owner, pending)).which !=
        TalkRequestRecovery::Case::none;
    if (recovery || !run.owner.asksChange() || !TalkPermissions::replyRefuses(intent.reply) ||
        TalkLocalIntents::localIntent(run.owner, reach.session.talkToolContext()))
        return;
    throw TalkIntent::FormatFailure(Steps::refusalReason());
}

// B. Corrections before anything was read or written in this turn.
void firstReadCorrections(const Run& run, TalkIntent& intent) {
    if (!run.toolResults.isEmpty())
        return;
    const Read expected = Steps::expectedReadTool(run.words);
    const QString lower = run.words.toLower();
    if (expected == Read::get_task)
        intent.due = TalkIntent::DateFilter::any;
    if (expected == Read::agent_status && intent.text.isEmpty()) {
        if (lower.contains(QLatin1String("spent")) || !run.taskID)
            intent.readIDs.clear();
        else
            intent.readIDs = {*run.taskID};
    }
    if (expected != Read::none) {
        if (mentionsWeeklyReview(run.words)) {
            intent.text.clear();
            intent.due = TalkIntent::DateFilter::any;
            intent.status = TalkIntent::Status::done;
            setWeekCompleted(intent, run.reach());
        }
        intent.kind = TalkIntent::Kind::tools;
        intent.read = expected;
        intent.operations.clear();
    } else if (intent.kind == TalkIntent::Kind::tools && intent.operations.size() >= 2) {
        const bool queried = std::any_of(intent.operations.cbegin(), intent.operations.cend(), [](const auto& op) {
            return op.scope == TalkOperation::Scope::query && isTaskOrAgentAction(op.action);
        });
        if (queried) {
            intent.read = Read::find_tasks;
            intent.limit = 100;
            intent.operations.clear();
        }
    }
    if (mentionsWeeklyReview(run.words)) {
        intent.read = Read::find_tasks;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations.clear();
        intent.status = TalkIntent::Status::done;
        intent.due = TalkIntent::DateFilter::any;
        intent.text.clear();
        intent.readIDs.clear();
        intent.limit = 30;
        setWeekCompleted(intent, run.reach());
    }
}

// C. A read: its payload becomes a tool result for the next step.
Outcome readStep(Run& run, TalkIntent intent) {
    intent.operations.clear();
    const TalkLoopReach& reach = run.reach();
    if (run.toolResults.isEmpty())
        reach.session.clearTaskToolPending(QStringLiteral("Cancelled"), run.taskID);
    const TalkReadTools::ReadResult result = reach.session.tools()->runReadTool(reach, intent);
    if (intent.read == Read::find_tasks || intent.read == Read::get_task || intent.read == Read::agent_status)
        run.listedIDs = result.taskIDs;
    if (intent.read == Read::find_tasks) {
        const auto it = result.object.find("truncated");
        run.truncated = it != result.object.end() && it->is_boolean() && it->get<bool>();
    }
    recordRead(run, result.taskIDs);
    run.toolResults.append(result.object);
    if (mentionsWeeklyReview(run.words)) {
        for (const TalkIntent::Status status : {TalkIntent::Status::open, TalkIntent::Status::needsYou}) {
            TalkIntent extra;
            extra.read = Read::find_tasks;
            extra.limit = 30;
            extra.status = status;
            extra.due = status == TalkIntent::Status::open ? TalkIntent::DateFilter::overdue
                                                           : TalkIntent::DateFilter::any;
            const TalkReadTools::ReadResult more = run.reach().session.tools()->runReadTool(run.reach(), extra);
            run.toolResults.append(more.object);
            recordRead(run, more.taskIDs);
            for (const QUuid& id : more.taskIDs) {
                if (!run.listedIDs.contains(id))
                    run.listedIDs.append(id);
            }
        }
    }
    return {};
}

QList<QUuid> targetsOf(const Run& run, const TalkOperation& operation, const TalkIntent& intent) {
    if (operation.ids && !operation.ids->isEmpty())
        return *operation.ids;
    const TalkLoopReach& reach = run.reach();
    switch (operation.scope) {
    case TalkOperation::Scope::open:
        if (run.taskID)
            return {*run.taskID};
        if (reach.pane.openTask())
            return {*reach.pane.openTask()};
        return {};
    case TalkOperation::Scope::last:
        return intent.selectedIDs(run.listedIDs.isEmpty() ? std::nullopt
                                                          : std::optional<QList<QUuid>>(run.listedIDs));
    case TalkOperation::Scope::named:
    case TalkOperation::Scope::query:
        return TalkResolution::resolveTaskSet(operation, intent, std::nullopt, run.taskID, reach.session.talkToolContext());
    }
    return {};
}

// E. A change: the guards in order, then the dispatcher.
QCoro::Task<Outcome> changeStep(Run& run, const TalkIntent& proposed) {
    if (run.truncated && Steps::wordsCoverEverything(run.words))
        talkToolFailure(Steps::truncatedText());
    TalkIntent intent = Steps::typedChangeOperations(proposed);
    const TalkLoopReach& reach = run.reach();
    QSet<QUuid> stepTargets;
    for (TalkOperation& operation : intent.operations) {
        if (operation.action == Action::daySchedule) {
            operation.action = Action::place_many;
            operation.ids = run.listedIDs;
        }
        const bool targetsTasks = (isTaskOrAgentAction(operation.action) && operation.action != Action::taskCreate) ||
                                  operation.action == Action::place_many;
        if (!targetsTasks)
            continue;
        const QList<QUuid> targets = targetsOf(run, operation, intent);
        operation.ids = targets;
        if (targets.isEmpty())
            talkToolFailure(Steps::staleTasksText());
        for (const QUuid& id : targets) {
            if (!isReadAndUnchanged(id, run.readTasks, reach.store))
                talkToolFailure(Steps::staleTasksText());
            stepTargets.insert(id);
        }
    }
    QSet<QUuid> earlier;
    for (const TalkMessage& message : run.changeMessages)
        earlier.unite(QSet<QUuid>(message.tasks.cbegin(), message.tasks.cend()));
    if (!earlier.isEmpty() && (earlier | stepTargets).size() > Steps::kMaxChangedTasks)
        talkToolFailure(Steps::earlierChangesText());
    Json operations = Json::array();
    for (const TalkOperation& operation : intent.operations)
        operations.push_back(operation.toJson());
    const QByteArray fingerprint = QByteArray::fromStdString(writeSortedJson(operations));
    if (run.fingerprints.contains(fingerprint))
        talkToolFailure(Steps::repeatedChangeText());
    run.fingerprints.insert(fingerprint);

    QList<TalkMessage> collected;
    TalkState& talk = reach.talk;
    talk.resolvedToolIDs = QSet<QUuid>(run.readTasks.keyBegin(), run.readTasks.keyEnd());
    try {
        // The replies come once the step's changes are written; the window goes on meanwhile.
        co_await reach.session.tools()->applyToolCalls(
            reach, intent, run.owner, false, std::nullopt, false,
            [&](const TalkMessage& message) { collected.append(message); }, run.taskID);
        run.reach();  // the conversation may have gone meanwhile
    } catch (...) {
        if (run.held->owner)
            run.held->talk.resolvedToolIDs.clear();
        throw;
    }
    talk.resolvedToolIDs.clear();
    // The dispatcher always reports: a call that delivered nothing failed.
    if (collected.isEmpty())
        talkToolFailure(Steps::stepFailedText());
    run.changeMessages += collected;
    if (reach.session.taskToolPending(run.taskID))
        co_return Outcome{Outcome::End::finished};
    QList<QUuid> listed;
    QStringList texts;
    bool changed = false;
    for (const TalkMessage& message : collected) {
        listed += message.tasks;
        texts.append(message.text);
        changed = changed || message.effect.has_value();
    }
    recordRead(run, listed);
    run.toolResults.append(Steps::writeResult(changed, texts, listed, reach.store, reach.projector.calendar()));
    if (!changed)
        co_return Outcome{Outcome::End::finished};
    co_return Outcome{};
}

QCoro::Task<Outcome> handle(Run& run, TalkIntent intent) {
    refusalCheck(run, intent);
    firstReadCorrections(run, intent);
    if (intent.read != Read::none)
        co_return readStep(run, std::move(intent));
    if (run.toolResults.isEmpty())
        co_return Outcome{Outcome::End::returned, std::move(intent)};
    if (intent.kind == TalkIntent::Kind::query) {
        const TalkLoopReach& reach = run.reach();
        TalkIntent query = intent;
        query.read = Read::find_tasks;
        const TalkReadTools::ReadResult result = reach.session.tools()->runReadTool(reach, query);
        run.listedIDs = result.taskIDs;
        if (Steps::expectedReadTool(run.words) == Read::none) {
            finishAgentTurn(std::nullopt, run.toolResults, run.changeMessages, run.listedIDs, reach.record, run.taskID);
            co_return Outcome{Outcome::End::finished};
        }
        run.toolResults.append(result.object);
        recordRead(run, result.taskIDs);
        co_return Outcome{Outcome::End::continued, std::nullopt, Steps::liveResultsNote()};
    }
    if (intent.kind == TalkIntent::Kind::tools && !intent.operations.isEmpty()) {
        Outcome outcome = co_await changeStep(run, intent);
        if (outcome.end == Outcome::End::finished)
            finishAgentTurn(std::nullopt, run.toolResults, run.changeMessages, run.listedIDs, run.reach().record,
                            run.taskID);
        co_return outcome;
    }
    finishAgentTurn(intent.reply, run.toolResults, run.changeMessages, run.listedIDs, run.reach().record, run.taskID);
    co_return Outcome{Outcome::End::finished};
}

QString failureSentence(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TalkToolFailure& failure) {
        return failure.message();
    } catch (...) {
        return Steps::stepFailedText();
    }
}

}  // namespace

QCoro::Task<std::optional<TalkIntent>> runAgentSteps(Json base, OwnerRequest owner, std::optional<QUuid> taskID,
                                                     TalkStep step, TalkLoopReach reach, CancelToken cancel) {
    Run run;
    run.held.emplace(std::move(reach));
    run.cancel = cancel;
    run.words = owner.words;
    run.owner = std::move(owner);
    run.taskID = taskID;
    while (run.stepIndex < Steps::kMaxSteps) {
        const bool hadNote = run.note.has_value();
        std::exception_ptr failure;
        try {
            run.checkAlive();
            while (run.toolResults.size() > Steps::kMaxToolResults)
                run.toolResults.removeFirst();
            const QString request = Steps::stepRequest(base, run.toolResults, run.stepIndex);
            run.sentResults = run.toolResults;
            if (Steps::exceedsRequestLimit(request))
                talkToolFailure(Steps::tooLargeText());
            const QByteArray reply = co_await step(request, run.note);
            run.checkAlive();
            const Store& store = run.reach().store;
            const TalkIntent intent = TalkIntent::decodeReply(reply, store.now(), store.calendar());
            Outcome outcome = co_await handle(run, intent);
            if (outcome.end == Outcome::End::returned)
                co_return std::move(outcome.intent);
            if (outcome.end == Outcome::End::finished)
                co_return std::nullopt;
            ++run.stepIndex;
            run.note = std::move(outcome.note);
            if (run.stepIndex == Steps::kMaxSteps) {
                finishAgentTurn(Steps::sixStepLimitText(), run.toolResults, run.changeMessages, run.listedIDs,
                                run.reach().record, run.taskID);
                co_return std::nullopt;
            }
            continue;
        } catch (...) {
            failure = std::current_exception();
        }
        if (Steps::isParseFailure(failure) && !hadNote && run.stepIndex != Steps::kMaxSteps - 1) {
            run.note = Steps::retryNote(TalkIntent::formatFailure(failure));
            ++run.stepIndex;
            continue;
        }
        // Give up.
        if (!run.held->owner)
            throw Cancelled();
        run.held->talk.resolvedToolIDs.clear();
        if (!run.hasReadOrChanged())
            std::rethrow_exception(failure);
        finishAgentTurn(failureSentence(failure), run.toolResults, run.changeMessages, run.listedIDs, run.held->record,
                        run.taskID);
        co_return std::nullopt;
    }
    // A parse retry used the last step.
    finishAgentTurn(Steps::sixStepLimitText(), run.toolResults, run.changeMessages, run.listedIDs, run.reach().record,
                    run.taskID);
    co_return std::nullopt;
}

}  // namespace qiro
