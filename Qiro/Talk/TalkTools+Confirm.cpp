// The owner's answers: a yes to a waiting change (re-checked before it runs),
// a pick among listed tasks, Undo of a reply; and the conversation's seam.

#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkToolsReach.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkLocalActions.h"
#include "Qiro/Talk/TalkRecovery.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools+Step.h"
#include "Qiro/Talk/TalkReplyOrder.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkFreeTime.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Assistant/TalkChoice.h"
#include "QiroCore/Assistant/TalkInstructionEdits.h"
#include "QiroCore/Assistant/TalkLocalIntents.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/Snapshot.h"

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <utility>

namespace qiro {

using namespace TalkToolsDetail;

namespace {

// The task as it reads, without the owner's read mark: opening a task to see
// the change that waits on it must not make that change stale.
TaskItem unmarked(TaskItem task) {
    if (task.unread())
        task.setUnread(std::nullopt);
    return task;
}

Snapshot unmarked(Snapshot snapshot) {
    for (TaskItem& task : snapshot.tasks)
        if (task.unread())
            task = unmarked(task);
    return snapshot;
}

// Whether anything the waiting change was shown with differs now; checked in
// order: tasks, projects, sections, the whole store.
bool isStale(const TalkPending& pending, const Store& store, bool taskChat) {
    for (const TaskItem& expected : pending.expected) {
        const std::optional<TaskItem> now = store.task(expected.id());
        if (!now || !(unmarked(*now) == unmarked(expected)))
            return true;
    }
    for (const Project& expected : pending.projects) {
        const std::optional<Project> now = store.project(expected.id);
        if (!now || !(*now == expected))
            return true;
    }
    for (const ProjectSection& expected : pending.sections) {
        if (!TalkPreviews::sectionUnchanged(expected, store))
            return true;
    }
    if (pending.expectedStore) {
        Snapshot expected = unmarked(*pending.expectedStore);
        // A task chat writes its own comments; they do not make its change stale.
        if (taskChat)
            expected.comments = store.snapshot().comments;
        if (!(expected == unmarked(store.snapshot())))
            return true;
    }
    return false;
}

}  // namespace

void TalkTools::confirmPending(const std::optional<QUuid>& taskID, const Sink& sink) {
    if (!sink && m_order->held()) {
        inOrder([this, taskID] { confirmPending(taskID, nullptr); });
        return;
    }
    const std::optional<TalkPending> pending = pendingFor(taskID);
    if (!pending || !pending->confirmation) {
        deliver(TalkMessage::reply(QString::fromUtf16(kNothingToConfirm)), sink);
        return;
    }
    TalkIntent intent = pending->intent;
    intent.selection = TalkIntent::Selection::all;
    intent.index = 0;
    const Store& store = m_reach.store;
    if (pending->proposal) {
        const std::optional<QString> current =
            TalkInstructionEdits::currentInstructionText(pending->proposal->target, store);
        if (!current || *current != pending->proposal->old) {
            settlePending(QStringLiteral("Not changed"), taskID);
            deliver(TalkMessage::reply(QString::fromUtf16(kWordsChanged)), sink);
            return;
        }
        settlePending(pending->proposal->pastVerb(), taskID);
    } else if (isStale(*pending, store, taskID.has_value())) {
        settlePending(QStringLiteral("Not changed"), taskID);
        deliver(TalkMessage::reply(QString::fromUtf16(kRequestAgain)), sink);
        return;
    } else {
        settlePending(QStringLiteral("Confirmed"), taskID);
    }
    // Settled before it runs: it can never be confirmed twice.
    run(intent, OwnerRequest::settled(QStringLiteral("confirm")), true, pending->ids, false, sink, taskID,
        pending->proposal);
}

bool TalkTools::resolveChoiceReply(const TalkIntent& intent, const QString& reply) {
    const std::optional<TalkPending> pick = m_reach.talk.archive().pending();
    if (!pick || pick->confirmation)
        return false;
    const TalkChoice::Reply answer = TalkChoice::resolveChoiceReply(*pick, intent, reply, m_reach.store);
    switch (answer.kind) {
    case TalkChoice::Reply::Kind::notAnswer:
        return false;
    case TalkChoice::Reply::Kind::changed:
        // Dropped: the pick's messages are marked cancelled.
        m_reach.session.setTaskToolPending(std::nullopt, std::nullopt);
        deliver(TalkMessage::reply(TalkChoice::changedText()), nullptr);
        m_reach.preferences.scheduleSave();
        return true;
    case TalkChoice::Reply::Kind::chosen:
        break;
    }
    const QUuid chosen = answer.task->id();
    settlePending(answer.resultLine, std::nullopt);
    const TalkChoice::Run run = TalkChoice::runFor(*pick);
    if (run.opens) {
        m_reach.pane.openTaskInPane(chosen);
        TalkMessage opened = TalkMessage::reply(QStringLiteral("Opened."));
        opened.tasks = {chosen};
        opened.resultKind = QStringLiteral("action");
        deliver(opened, nullptr);
        setLastResult({chosen});
        m_reach.preferences.scheduleSave();
        return true;
    }
    applyToolCalls(run.intent, OwnerRequest::settled(reply), false, QList<QUuid>{chosen}, true, nullptr, std::nullopt);
    return true;
}

void TalkTools::chooseCandidate(const QUuid& taskID) {
    if (m_order->held()) {
        inOrder([this, taskID] { chooseCandidate(taskID); });
        return;
    }
    const std::optional<TalkPending> pick = m_reach.talk.archive().pending();
    if (!pick || pick->confirmation)
        return;
    const std::optional<QString> typed = TalkChoice::candidateReply(*pick, taskID);
    if (!typed)
        return;
    TalkIntent intent;
    intent.selection = TalkIntent::Selection::index;
    intent.index = typed->toLongLong();
    resolveChoiceReply(intent, *typed);
}

bool TalkTools::canUndo(const TalkMessage& message) const {
    return TalkToolUndo::canUndo(message, undoContext(), *m_localActions);
}

bool TalkTools::undoMessage(const QUuid& messageID) {
    return TalkToolUndo::undoMessage(messageID, undoContext(), *m_localActions);
}

// MARK: The conversation's seam

QCoro::Task<void> TalkTools::applyToolCalls(const TalkLoopReach&, const TalkIntent& intent, const OwnerRequest& owner,
                                            bool confirmed, const std::optional<QString>&, bool, const Report& report,
                                            const std::optional<QUuid>& taskID) {
    auto reported = std::make_shared<QPromise<void>>();
    reported->start();
    const QFuture<void> done = reported->future();
    // Taken by a step whose replies wait for its write; left when they went at once.
    m_reported = [reported] { reported->finish(); };
    try {
        applyToolCalls(intent, owner, confirmed, std::nullopt, false, report, taskID);
    } catch (...) {
        m_reported = nullptr;
        throw;
    }
    if (std::exchange(m_reported, nullptr))
        co_return;
    const std::shared_ptr<int> awaited = m_reportsAwaited;
    ++*awaited;
    co_await qCoro(done).waitForFinished();
    --*awaited;  // the caller goes on with the replies in this same turn
}

QCoro::Task<void> TalkTools::afterWaitingReplies() {
    if (!m_order->held())
        co_return;
    auto turn = std::make_shared<QPromise<void>>();
    turn->start();
    const QFuture<void> done = turn->future();
    inOrder([turn] { turn->finish(); });
    co_await qCoro(done).waitForFinished();
}

// The conversation's side of the local recovery answers.
struct TalkTools::RecoveryHost final : TalkRecoveryHost {
    TalkTools& tools;
    explicit RecoveryHost(TalkTools& tools) : tools(tools) {}

    bool confirmedBy(const OwnerRequest& owner) const override {
        return OwnerRequestVerdict::confirms(owner, tools.m_reach.talk.archive().pending());
    }
    void confirmPending() override { tools.confirmPending(std::nullopt, nullptr); }
    void cancelPending() override { tools.settlePending(QStringLiteral("Cancelled"), std::nullopt); }
    void discardPending() override {
        if (tools.pendingFor(std::nullopt))
            tools.storePending(std::nullopt, std::nullopt);
    }
    void applyToolCalls(const TalkIntent& intent, const OwnerRequest& owner) override {
        tools.applyToolCalls(intent, owner, false, std::nullopt, false, nullptr, std::nullopt);
    }
    void append(const TalkActionReply& reply) override { tools.appendActionReply(reply); }
    bool lastRestorableReplyDeleted() const override {
        const QList<TalkMessage>& messages = tools.m_reach.talk.archive().messages;
        for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
            if (!it->owner && tools.canUndo(*it))
                return it->deleted && !it->deleted->isEmpty();
        }
        return false;
    }
    std::optional<QList<QUuid>> lastListedTaskIDs() const override {
        return tools.m_reach.talk.lastResultTaskIDs();
    }
};

void TalkTools::appendActionReply(const TalkActionReply& answer) {
    TalkMessage message = TalkMessage::reply(answer.text);
    message.tasks = answer.tasks;
    if (!answer.resultKind.isEmpty())
        message.resultKind = answer.resultKind;
    message.displayLimit = answer.displayLimit;
    message.field = answer.field;
    message.change = answer.change;
    if (answer.pick) {
        storePending(*answer.pick, std::nullopt);
        message.pick = answer.pick->id;
    }
    // A change the answer made is written by the store's next save; the answer does not wait for it.
    // The answer and its list in one observed change.
    m_reach.talk.modifyArchive([&](TalkArchive& archive) {
        archive.messages.append(message);
        if (answer.lastResult)
            archive.lastResult = *answer.lastResult;
    });
    m_reach.preferences.scheduleSave();
}

void TalkTools::runActionIntent(const TalkLoopReach&, const TalkIntent& intent, const OwnerRequest& owner) {
    if (!m_order->held()) {
        runActionIntentNow(intent, owner);
        return;
    }
    // Behind a reply waiting for its write; its failure is answered here, as the sender would.
    inOrder([this, intent, owner] {
        try {
            runActionIntentNow(intent, owner);
        } catch (const TalkToolFailure& failure) {
            deliver(TalkMessage::reply(failure.message()), nullptr);
        } catch (const std::exception&) {
            deliver(TalkMessage::reply(TalkAgentSteps::stepFailedText()), nullptr);
        }
    });
}

void TalkTools::runActionIntentNow(const TalkIntent& intent, const OwnerRequest& owner) {
    const QString& words = owner.words;
    // 1. Requests answered here without looking at the intent.
    RecoveryHost host(*this);
    if (TalkRecovery::answerLocally(owner, host, m_reach.store))
        return;
    // 2. An answer to "Which task do you mean?" settles the pick.
    if (resolveChoiceReply(TalkIntent(), words))
        return;
    TalkLocalActions::State state;
    state.lastResultIDs = m_reach.talk.lastResultTaskIDs();
    state.hostedModelKey = m_reach.session.routerKey().has_value();
    // 3. Plain requests the app reads itself win over a model's query or chat.
    if (std::optional<TalkIntent> plain = m_localActions->plainRequest(intent, owner, state)) {
        applyToolCalls(*plain, owner, false, std::nullopt, false, nullptr, std::nullopt);
        return;
    }
    state.plainRequestRead = true;
    if (pendingFor(std::nullopt)) {
        // 4. A waiting change the owner cancels in words.
        const std::optional<TalkIntent> local = TalkLocalIntents::localIntent(owner, context(std::nullopt));
        if (local && local->operations.size() == 1 && local->operations.first().action == Action::cancel) {
            applyToolCalls(*local, owner, false, std::nullopt, false, nullptr, std::nullopt);
            return;
        }
        // 5. Any other request that does not confirm it drops it.
        if (!OwnerRequestVerdict::confirms(owner, pendingFor(std::nullopt)))
            storePending(std::nullopt, std::nullopt);
    }
    const TalkActionOutcome outcome = m_localActions->runActionIntent(intent, owner, state);
    if (outcome.handOn) {
        applyToolCalls(*outcome.handOn, owner, false, outcome.handOnIDs, false, nullptr, std::nullopt);
        return;
    }
    if (outcome.reply)
        appendActionReply(*outcome.reply);
}

TalkReadTools::ReadResult TalkTools::runReadTool(const TalkLoopReach&, const TalkIntent& intent) {
    TalkReadTools::Calendar calendar;
    CalendarIntegration& events = this->calendar();
    calendar.enabled = events.enabled();
    // Only free time reads events: those of the day it names, read without
    // moving the day the Today page has loaded.
    if (calendar.enabled && intent.read == AppCommandRegistry::Read::free_time)
        calendar.entries = events.entriesOn(TalkFreeTime::resolveToolDay(intent.date, m_reach.store));
    return TalkReadTools::runReadTool(intent, context(std::nullopt), calendar);
}

}  // namespace qiro
