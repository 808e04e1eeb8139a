#pragma once
// The assistant's tools over a real store and application model: a model rig
// (UTC, pinned clock), a hand-off route that keeps its drafts in memory and
// records what it was asked, and the task and entity tools over both.

#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkAppContext.h"
#include "Qiro/Talk/TalkAppServices.h"
#include "Qiro/Talk/TalkEntityTools.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkTaskTools.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "app/support/ModelRig.h"

#include <gtest/gtest.h>


namespace qiro::test {

class FakeRoute final : public TalkHandoffRoute {
public:
    TalkHandoffs held;
    bool connected = true;
    QStringList calls;  // "handOff", "takeBack", "remove", "words:<relayed>:<text>", ...
    Store* store = nullptr;

    TalkHandoffs drafts() const override { return held; }
    bool hasConnection() const override { return connected; }
    void handOffTask(const QUuid& id, bool) override {
        calls << QStringLiteral("handOff");
        held.insert(id, TalkHandoff{QUuid::createUuid(), AgentHandoff()});
    }
    void handOffOrWait(const QUuid& id, bool reduced) override { handOffTask(id, reduced); }
    void takeBack(const QUuid& id, bool) override {
        calls << QStringLiteral("takeBack");
        if (held.contains(id))
            held[id].flow.takeBack();
    }
    void removeDraft(const QUuid& id) override {
        calls << QStringLiteral("remove");
        held.remove(id);
    }
    void sendOwnerWords(const QString& words, const QUuid&, bool relayed) override {
        calls << QStringLiteral("words:%1:%2").arg(relayed ? "kiv" : "owner", words);
    }
    void answerHandoffQuestion(const QUuid& id, std::int64_t index) override {
        calls << QStringLiteral("answer:%1").arg(index);
        held[id] = TalkHandoff{QUuid::createUuid(), AgentHandoff()};
    }
    void keepWatching(const QUuid& id) override {
        calls << QStringLiteral("keepWatching");
        held[id] = TalkHandoff{QUuid::createUuid(), AgentHandoff()};
    }
    void addSuggestedSubtasks(const QUuid&) override { calls << QStringLiteral("addSuggestions"); }
    void holdSuggestedSubtasks(const QUuid&) override { calls << QStringLiteral("holdSuggestions"); }
    void copyHandoffDraft(const QUuid&) override { calls << QStringLiteral("copy"); }
    void finishHandoff(const QUuid&, const QString& words) override { calls << QStringLiteral("finish:") + words; }
    void closeHandoffForCompletion(const QUuid&) override { calls << QStringLiteral("close"); }
    void restoreAllForCompletion(const QUuid& id, bool forever) override {
        calls << QStringLiteral("restoreAll:%1").arg(forever);
        if (held.contains(id))
            held[id].flow.complete();
    }

    // A draft in the given state.
    QUuid give(const QUuid& taskID, AgentHandoff flow = AgentHandoff()) {
        const QUuid token = QUuid::createUuid();
        held.insert(taskID, TalkHandoff{token, std::move(flow)});
        return token;
    }
    static AgentHandoff finished(AgentHandoff::Outcome outcome) {
        return AgentHandoff(AgentHandoff::Finished{std::move(outcome)});
    }
};

class TalkToolsTest : public ::testing::Test {
protected:
    ModelRig rig;
    FakeRoute route;
    TalkAppServices services;
    TalkTaskTools tasks{*rig.store, *rig.model->taskActions(), route};
    TalkEntityTools entities{talkReach(*rig.model).entities, tasks, route, services};
    QMap<QUuid, QUuid> started;
    QList<QUuid> stopped;
    QList<TalkEntityRow> rows;
    QList<QUuid> touched;

    Store& store() { return *rig.store; }
    // The owner's words as the app reads them where they are sent.
    OwnerRequest read(const QString& words) {
        return readOwnerRequest(talkReach(*rig.model).reading, words, std::nullopt,
                                rig.model->talkSession()->talkToolContext());
    }

    static TalkOperation op(AppCommandRegistry::Action action, const QString& value = {}) {
        return TalkOperation(action, TalkOperation::Scope::last, QString(), value);
    }

    static TalkOperation named(AppCommandRegistry::Action action, const QString& target, const QString& value = {}) {
        return TalkOperation(action, TalkOperation::Scope::named, target, value);
    }

    // The sentence the call throws; "" when it throws none.
    static QString failureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const TalkToolFailure& failure) {
            return failure.message();
        }
        return {};
    }

    QString runTask(const TalkOperation& operation, const QUuid& taskID) {
        return failureOf([&] { tasks.runTaskTool(operation, taskID, started, stopped); });
    }

    QString runEntity(const TalkOperation& operation, const TalkIntent& intent = {}) {
        const TalkToolContext context = talkToolContext(talkReach(*rig.model).reading, route);
        return failureOf([&] { entities.runEntityTool(operation, intent, context, rows, touched); });
    }
};

}  // namespace qiro::test
