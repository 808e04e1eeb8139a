// The two routes' turns and failure reports, and the OpenRouter turn's
// callbacks: the spend held and settled against the task's limit, and the
// research recorded as it arrives (where new owner words interrupt a turn).
//
// Every reservation of a turn closes exactly once: settled when its reply
// arrived, released when none did or nothing was sent. Settlements and
// releases reach the task's run whether or not the run is still current; a
// stale run then still stops quietly.

#include "Qiro/Handoffs/DirectRuns.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Talk/TaskChatReferences.h"
#include "Qiro/TaskChat/TaskChatContext.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Model/RunSpend.h"
#include "QiroCore/Model/SpendLines.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QSet>

namespace qiro {

namespace {

// The model a direct run's outcome request uses.
constexpr OpenRouterClient::Model kRunModel = OpenRouterClient::Model::fast;

TaskOutcomeFields fieldsOf(const LocalTurn& turn) {
    TaskOutcomeFields fields;
    fields.title = turn.title;
    fields.notes = turn.context.text(KivContext::Kind::notes);
    fields.about = turn.context.text(KivContext::Kind::about);
    fields.brief = turn.context.text(KivContext::Kind::brief);
    fields.comments = turn.comments;
    fields.answer = turn.answer;
    return fields;
}

std::optional<OpenRouterTaskTools> payloadOf(const DirectRunInputs& in, const QPointer<Handoffs>& alive,
                                             const QUuid& taskID) {
    if (!alive)
        return std::nullopt;
    const std::optional<std::pair<QString, QString>> payload =
        taskChatPayload(taskID, in.store, referencedTaskIDs(in.store, in.talk, taskID));
    if (!payload)
        return std::nullopt;
    return OpenRouterTaskTools{payload->first, payload->second};
}

// Changes the task's run in place; nothing when the task or its run is gone.
bool changeRun(Store& store, const QUuid& taskID, const std::function<void(DirectRun&)>& change) {
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task || !task->directRun())
        return false;
    store.update(taskID, [&change](TaskItem& t) {
        DirectRun run = *t.directRun();
        change(run);
        t.setDirectRun(run);
    });
    return true;
}

// What one OpenRouter turn of a run holds and how each hold closes.
struct TurnAccount {
    std::shared_ptr<const DirectRunInputs> in;
    QPointer<Handoffs> alive;
    QPointer<DirectRuns> runs;
    QUuid taskID;
    QUuid token;
    CancelToken cancel;
    quint64 serial = 0;
    QList<std::int64_t> open;  // reservations whose request has not answered

    bool current() const {
        return alive && runs && !cancel.isCancelled() && directRunIsCurrent(*alive, taskID, token);
    }

    void reserve(std::int64_t amount) {
        if (!current())
            throw Cancelled();
        Store& store = in->store;
        const std::optional<TaskItem> task = store.task(taskID);
        if (!task || !task->directRun())
            throw Cancelled();
        DirectRun run = *task->directRun();
        if (!RunSpend::reserve(run, amount)) {
            changeRun(store, taskID, [](DirectRun& r) { r.atLimit = true; });
            const std::optional<TaskItem> limited = store.task(taskID);
            runs->applyHandoffUpdate(taskID, AgentHandoff::Outcome::yours(spendLimitLine(*limited)), std::nullopt,
                                     std::nullopt, true, std::nullopt);
            runs->removeJob(taskID, serial);
            throw Cancelled();
        }
        const DirectRun before = *task->directRun();
        store.update(taskID, [&run](TaskItem& t) { t.setDirectRun(run); });
        store.save();
        if (store.saveFailed() || store.savingDisabled()) {
            // Nothing goes out on a hold that was not kept, and the hold goes back.
            changeRun(store, taskID, [&before](DirectRun& r) { r.heldMicros = before.heldMicros; });
            in->handoffs.modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.isPaused = true; });
            runs->removeJob(taskID, serial);
            throw Cancelled();
        }
        open.append(amount);
    }

    void settle(std::optional<std::int64_t> cost, std::int64_t reserved) {
        open.removeOne(reserved);
        if (alive)
            changeRun(in->store, taskID, [&](DirectRun& r) { RunSpend::settle(r, cost, reserved); });
        if (!current())
            throw Cancelled();
    }

    // The holds of requests that never went out go back; a request that went
    // out and got no answer (a time-out, a dropped connection, a stop) may
    // still be billed, so its hold stays set aside.
    void releaseUnsent() {
        const QList<std::int64_t> left = std::exchange(open, {});
        if (!alive || left.isEmpty())
            return;
        changeRun(in->store, taskID, [&left](DirectRun& r) {
            for (const std::int64_t amount : left)
                RunSpend::release(r, amount);
        });
    }

    void research(const OpenRouterResearch& found, const QString& title, const QSet<QUuid>& heard) {
        if (!current())
            throw Cancelled();
        Store& store = in->store;
        const std::optional<TaskItem> task = store.task(taskID);
        if (!task || !task->directRun() || task->directRun()->state != DirectRun::State::working)
            throw Cancelled();
        changeRun(store, taskID, [&](DirectRun& r) {
            if (found.searches)
                r.searches = r.searches.value_or(0) + *found.searches;
            r.sources = found.sources;
            r.partialText = found.text;
            r.researchTitle = title;
        });
        in->handoffs.modifyHandoffDraft(taskID, [&](HandoffDraft& d) {
            d.research = found;
            d.researchTitle = title;
        });
        in->handoffState.scheduleDirectRunStage(HandoffDraft::WorkStage::making, taskID);
        const std::optional<TaskItem> now = store.task(taskID);
        if (!now || now->content() != title)
            throw NewHandoffWords();
        const QSet<QUuid>& handled = in->taskChat.handledWords();
        for (const Comment& c : store.comments(taskID))
            if (c.author == Comment::Author::user && !heard.contains(c.id) && !handled.contains(c.id))
                throw NewHandoffWords();
    }
};

QCoro::Task<OpenRouterReply> runRouterTurn(std::shared_ptr<const DirectRunInputs> in, QPointer<Handoffs> alive,
                                           QPointer<DirectRuns> runs, QUuid taskID, OpenRouterClient client,
                                           QString key, QUuid token, CancelToken cancel, quint64 serial,
                                           LocalTurn turn) {
    auto account = std::make_shared<TurnAccount>();
    account->in = in;
    account->alive = alive;
    account->runs = runs;
    account->taskID = taskID;
    account->token = token;
    account->cancel = cancel;
    account->serial = serial;

    OpenRouterClient::TaskOutcome request;
    request.research = alive ? savedResearch(*in, taskID, turn.title) : std::nullopt;
    request.tools = payloadOf(*in, alive, taskID);
    request.fields = fieldsOf(turn);
    request.key = key;
    request.model = kRunModel;
    request.hold = [account](std::int64_t amount) -> QCoro::Task<> {
        account->reserve(amount);
        co_return;
    };
    request.observeSpend = [account](std::int64_t spent, bool mayStillBeBilled, std::int64_t held) -> QCoro::Task<> {
        account->settle(mayStillBeBilled ? std::nullopt : std::optional<std::int64_t>(spent), held);
        co_return;
    };
    const QString title = turn.title;
    const QSet<QUuid> heard = turn.heard;
    request.researchFinished = [account, title, heard](const OpenRouterResearch& found) -> QCoro::Task<> {
        account->research(found, title, heard);
        co_return;
    };
    if (alive) {
        Store* store = &in->store;
        QPointer<Handoffs> weak = alive;
        request.now = [weak, store] { return weak ? store->now() : Instant{}; };
        request.calendar = in->store.calendar();
    }
    std::exception_ptr failure;
    try {
        co_return co_await client.taskOutcome(std::move(request), cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (sentNothing(failure))
        account->releaseUnsent();
    std::rethrow_exception(failure);
}

QCoro::Task<OpenRouterReply> runLocalTurn(std::shared_ptr<const DirectRunInputs> in, QPointer<Handoffs> alive,
                                          QUuid taskID, OllamaClient client, QString modelName, CancelToken cancel,
                                          LocalTurn turn) {
    std::optional<OpenRouterTaskTools> tools = payloadOf(*in, alive, taskID);
    std::function<Instant()> now;
    CivilCalendar calendar = CivilCalendar(QStringLiteral("UTC"));
    if (alive) {
        Store* store = &in->store;
        QPointer<Handoffs> weak = alive;
        now = [weak, store] { return weak ? store->now() : Instant{}; };
        calendar = in->store.calendar();
    }
    co_return co_await client.taskOutcome(fieldsOf(turn), modelName, std::move(tools), std::move(now),
                                          std::move(calendar), cancel);
}

}  // namespace

std::optional<OpenRouterResearch> savedResearch(const DirectRunInputs& in, const QUuid& taskID, const QString& title) {
    if (const std::optional<HandoffDraft> draft = in.handoffs.handoffDraft(taskID); draft && draft->researchTitle == title)
        return draft->research;
    const std::optional<TaskItem> task = in.store.task(taskID);
    const std::optional<DirectRun>& run = task ? task->directRun() : std::nullopt;
    if (run && run->researchTitle == title && run->partialText) {
        OpenRouterResearch research;
        research.text = *run->partialText;
        research.sources = run->sources.value_or(OpenRouterSources{});
        return research;
    }
    return std::nullopt;
}

DirectRunStep openRouterTurn(std::shared_ptr<const DirectRunInputs> in, QPointer<Handoffs> alive,
                             QPointer<DirectRuns> runs, QUuid taskID, OpenRouterClient client, QString key,
                             QUuid token, CancelToken cancel, quint64 serial) {
    return [=](LocalTurn turn) {
        return runRouterTurn(in, alive, runs, taskID, client, key, token, cancel, serial, std::move(turn));
    };
}

DirectRunStep localTurn(std::shared_ptr<const DirectRunInputs> in, QPointer<Handoffs> alive, QUuid taskID,
                        OllamaClient client, QString modelName, CancelToken cancel) {
    return [=](LocalTurn turn) {
        return runLocalTurn(in, alive, taskID, client, modelName, cancel, std::move(turn));
    };
}

DirectRunFailureReport reportRouterFailure(QPointer<DirectRuns> runs, QUuid taskID, quint64 serial) {
    return [runs, taskID, serial](std::exception_ptr error) {
        OpenRouterFailure failure = OpenRouterFailure::network;
        try {
            std::rethrow_exception(error);
        } catch (const OpenRouterError& e) {
            failure = e.failure();
        } catch (...) {
        }
        if (runs)
            runs->failDirectRun(taskID, failure, serial);
    };
}

DirectRunFailureReport reportLocalFailure(QPointer<DirectRuns> runs, QUuid taskID) {
    return [runs, taskID](std::exception_ptr error) {
        OllamaClient::Failure failure = OllamaClient::Failure::unusable;
        try {
            std::rethrow_exception(error);
        } catch (const OllamaError& e) {
            failure = e.failure();
        } catch (...) {
        }
        if (runs)
            runs->applyHandoffUpdate(taskID, AgentHandoff::Outcome::yours(sentence(failure)), std::nullopt,
                                     std::nullopt, true, std::nullopt);
    };
}

}  // namespace qiro
