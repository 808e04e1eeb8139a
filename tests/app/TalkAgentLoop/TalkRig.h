#pragma once
// A conversation over the model rig: recording tools (real reads on the rig's
// store, changes that really raise priorities and report a TalkEffect), and a
// scripted step function the turn uses instead of a provider. Each scripted
// entry answers one step call: reply bytes or an error; a cancelling entry
// cancels the turn's token first, as a request cancelled in flight would.

#include "app/support/doubles/LeastTalkToolCalls.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkCommandBar.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkToolCalls.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "app/support/ModelRig.h"
#include "support/TaskRunner.h"
#include "QiroCore/Store/Snapshot.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <QSet>

namespace qiro::test {

inline QByteArray intentJson(const Json& intent) {
    return QByteArray::fromStdString(writeJson(intent));
}

inline QByteArray chatReply(const QString& reply) {
    Json j = Json::object();
    j["kind"] = "chat";
    j["reply"] = reply.toStdString();
    return intentJson(j);
}

inline QByteArray findTasksReply(const QString& text = {}) {
    Json j = Json::object();
    j["kind"] = "tools";
    j["read"] = "find_tasks";
    j["status"] = "any";
    j["text"] = text.toStdString();
    return intentJson(j);
}

inline QByteArray changeReply(const QList<QUuid>& ids, AppCommandRegistry::Action action =
                                                           AppCommandRegistry::Action::taskPriority) {
    TalkOperation op(action, TalkOperation::Scope::last, QString(), QStringLiteral("1"));
    op.ids = ids;
    Json j = Json::object();
    j["kind"] = "tools";
    Json ops = Json::array();
    ops.push_back(op.toJson());
    j["operations"] = ops;
    return intentJson(j);
}

class RecordingTalkTools final : public TalkToolCalls {
public:
    struct Applied {
        TalkIntent intent;
        QSet<QUuid> resolvedDuring;
    };
    QList<Applied> applied;
    QList<TalkIntent> actions;
    std::function<void()> failApply;   // throws, when set
    std::function<void()> failAction;  // throws, when set
    bool reportNothing = false;
    std::function<std::optional<TalkReadTools::ReadResult>(const TalkIntent&)> readOverride;

    QCoro::Task<void> applyToolCalls(const TalkLoopReach& reach, const TalkIntent& intent, const OwnerRequest&, bool,
                                     const std::optional<QString>&, bool, const Report& report,
                                     const std::optional<QUuid>&) override {
        applied.append({intent, reach.talk.resolvedToolIDs});
        if (failApply)
            failApply();
        if (reportNothing)
            co_return;
        Store& store = reach.store;
        const Snapshot before = store.snapshot();
        QList<QUuid> ids;
        for (const TalkOperation& op : intent.operations) {
            for (const QUuid& id : op.ids.value_or(QList<QUuid>())) {
                store.update(id, [](TaskItem& t) { t.setPriority(Priority::p1); });
                ids.append(id);
            }
        }
        TalkMessage message = TalkMessage::reply(QStringLiteral("Changed %1.").arg(ids.size()));
        message.tasks = ids;
        TalkEffect effect;
        effect.delta = TalkStoreDelta::between(before, store.snapshot());
        message.effect = effect;
        report(message);
    }
    void runActionIntent(const TalkLoopReach& reach, const TalkIntent& intent, const OwnerRequest&) override {
        actions.append(intent);
        if (failAction)
            failAction();
        reach.talk.modifyArchive(
            [&](TalkArchive& a) { a.messages.append(TalkMessage::reply(QStringLiteral("Answered."))); });
    }
    TalkReadTools::ReadResult runReadTool(const TalkLoopReach& reach, const TalkIntent& intent) override {
        if (readOverride)
            if (std::optional<TalkReadTools::ReadResult> result = readOverride(intent))
                return *result;
        return LeastTalkToolCalls().runReadTool(reach, intent);
    }
};

class ScriptedSteps {
public:
    struct Call {
        QString input;
        std::optional<QString> note;
    };
    using Entry = std::function<QByteArray()>;

    QList<Call> calls;
    std::deque<Entry> entries;
    std::function<void()> cancelTurn;  // set by the rig

    void reply(QByteArray bytes) {
        entries.push_back([bytes] { return bytes; });
    }
    template <typename Error>
    void fail(Error error) {
        entries.push_back([error]() -> QByteArray { throw error; });
    }
    void cancel() {
        entries.push_back([this]() -> QByteArray {
            cancelTurn();
            throw Cancelled();
        });
    }

    QCoro::Task<QByteArray> step(QString input, std::optional<QString> note) {
        calls.append({input, note});
        // A request waits at least one turn of the event loop.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (entries.empty())
            throw std::runtime_error("no scripted reply");
        Entry entry = entries.front();
        entries.pop_front();
        co_return entry();
    }
};

class TalkRig {
public:
    std::shared_ptr<RecordingTalkTools> tools = std::make_shared<RecordingTalkTools>();
    std::shared_ptr<ScriptedSteps> steps = std::make_shared<ScriptedSteps>();
    std::shared_ptr<TalkTurnSpend> lastSpend;
    std::unique_ptr<ModelRig> rig;

    explicit TalkRig(std::function<void(ModelRig::Options&)> adjust = {}) {
        ModelRig::Options options;
        options.talk.tools = tools;
        options.talk.routerKey = [] { return std::optional<QString>(QStringLiteral("sk-or-test")); };
        options.talk.routerOnline = [] { return true; };
        auto scripted = steps;
        steps->cancelTurn = [this] { talk().cancelTurn(); };
        options.talk.stepHook = [this, scripted](TalkStep, std::shared_ptr<TalkTurnSpend> spend) -> TalkStep {
            lastSpend = spend;
            return [scripted](QString input, std::optional<QString> note) {
                return scripted->step(std::move(input), std::move(note));
            };
        };
        if (adjust)
            adjust(options);
        rig = std::make_unique<ModelRig>(std::move(options));
    }

    AppModel& model() { return *rig->model; }
    TalkState& talk() { return *rig->model->talk(); }
    Store& store() { return *rig->store; }

    // Types the words into the bar and presses Return; runs the turn to its end.
    void send(const QString& words) {
        model().talkSession()->setCommandBarText(words);
        model().talkSession()->sendTalk();
        finish();
    }
    void finish() {
        ASSERT_TRUE(spinUntil([&] { return !talk().reading(); }, 10000)) << "the turn did not end";
    }
    QList<TalkMessage> replies() const {
        QList<TalkMessage> out;
        for (const TalkMessage& m : rig->model->talk()->archive().messages)
            if (!m.owner)
                out.append(m);
        return out;
    }
};

}  // namespace qiro::test
