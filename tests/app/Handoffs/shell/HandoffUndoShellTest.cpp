// What a hand-off leaves, through the real shell:
// - a change Kiv made inside a hand-off is undone by "undo" in Talk like any
//   Talk change: the hand-off runs on a local model (a fake Ollama on
//   loopback) whose reply changes the task, the owner types "undo" in the
//   command bar, and the task is as it was;
// - a run stopped at its spending limit says, on its row and in its pane,
//   what was spent and what is only set aside.

#include "ShellRig.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Foundation/Json.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Model/SpendLines.h"
#include "QiroCore/Store/Store.h"
#include "support/FakeHttpServer.h"
#include "Qiro/Page/Page.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

QByteArray ollamaReply(const std::string& content) {
    return QByteArray::fromStdString(R"({"model":"llama3.2","message":{"role":"assistant","content":)" +
                                     nlohmann::json(content).dump() + R"(},"done":true})");
}

class HandoffUndoShell : public ShellRig {
protected:
    void SetUp() override {
        ShellRig::SetUp();
        beforeStart = [this](AppShell& s) { s.setModelClients(std::nullopt, OllamaClient(ollama.url(QString()), 30)); };
        start();
        model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    }

    // The local model's next Talk reply: the undo tool.
    void answerUndo() {
        Json intent = Json::object();
        intent["kind"] = "tools";
        Json operations = Json::array();
        operations.push_back(
            TalkOperation(AppCommandRegistry::Action::undo, TalkOperation::Scope::last, QString(), QString()).toJson());
        intent["operations"] = operations;
        ollama.script("/api/chat", FakeHttpReply::json(200, ollamaReply(writeJson(intent))));
    }
    QString transcriptText() {
        QStringList lines;
        for (const TalkMessage& m : model().talk()->archive().messages)
            lines << (m.owner ? QStringLiteral("> ") : QStringLiteral("< ")) + m.text;
        return lines.join(QStringLiteral(" | "));
    }
    QString lastReply() {
        const QList<TalkMessage>& messages = model().talk()->archive().messages;
        return messages.isEmpty() || messages.last().owner ? QString() : messages.last().text;
    }

    FakeHttpServer ollama;
};

TEST_F(HandoffUndoShell, UndoInTalkTakesBackWhatTheHandoffChanged) {
    const QUuid trip = addTask(QStringLiteral("Plan a Lisbon trip"));
    ASSERT_EQ(task(trip).priority(), Priority::p4);
    ollama.script("/api/chat", FakeHttpReply::json(200, ollamaReply(
        R"({"kind":"tools","text":"Task change","options":[],"suggested":0,)"
        R"("operations":[{"action":"taskPriority","scope":"named","target":"Plan a Lisbon trip","number":1}],)"
        R"("selection":"all","index":0})")));

    // The owner's words go with the hand-off, as an answer to it does.
    HandoffDraft draft(task(trip).description(), QString(), model().uptime());
    draft.isSample = false;
    model().handoffs()->storeHandoffDraft(trip, draft);
    model().handoffRuns().startDirectRun(trip, QStringLiteral("make it priority 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return task(trip).priority() == Priority::p1; }, kPatience))
        << "the hand-off's change";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model().handoffs()->handoffDraft(trip).has_value(); }, kPatience))
        << "the hand-off has finished";

    // The model reads "undo" as the owner's own request for it.
    answerUndo();
    sendInTalk(QStringLiteral("undo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastReply() == QStringLiteral("Undone."); }, kPatience))
        << "transcript: " << transcriptText().toStdString() << " bar: " << model().talkSession()->commandBarText().toStdString()
        << " failure: " << model().talk()->failure().value_or(QString()).toStdString();
    EXPECT_EQ(task(trip).priority(), Priority::p4) << "the task is as it was before the hand-off changed it";
    shoot(*shell, QStringLiteral("handoff-change-undone"));

    // Nothing more to undo from that hand-off: "undo" again says so.
    answerUndo();
    sendInTalk(QStringLiteral("undo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastReply() == QStringLiteral("There is no Talk change to undo."); },
                                kPatience))
        << "reply: " << lastReply().toStdString();
    EXPECT_EQ(task(trip).priority(), Priority::p4);
}

TEST_F(HandoffUndoShell, ARunStoppedAtItsLimitSaysWhatWasSpentAndWhatIsSetAside) {
    // Seven replies without a cost hold $0.49 of the $0.50 while under a cent was
    // spent: the run stopped before its next request, as the refusal leaves it.
    const QString said =
        QStringLiteral("Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in case earlier tries are billed.");
    const QUuid id = addTask(QStringLiteral("Compare heat pumps"), [&](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        run.state = DirectRun::State::finished;
        run.spentMicros = 3'000;
        run.heldMicros = 490'000;
        run.atLimit = true;
        t.setDirectRun(run);
        TaskResult result(TaskResult::Kind::summary, handBackSpendLine(t), said, std::nullopt, std::nullopt,
                          store().now(), AgentHandoff::Outcome::yours(said), std::nullopt);
        t.setResult(result);
        t.setUnread(true);
    });
    store().addComment(said, id, std::nullopt, Comment::Author::agent, std::nullopt, std::nullopt, std::nullopt, true);
    const std::optional<TaskItem> stored = store().task(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(model().rows()->statusWords(*stored).value_or(QString()),
              QStringLiteral("Back with you · Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in "
                             "case earlier tries are billed"));
    model().page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    model().sidePane()->openTaskInPane(id);
    QQuickItem* keepGoing = waitForItem(QStringLiteral("conversationKeepGoing"));
    ASSERT_NE(keepGoing, nullptr);
    waitAtRest(keepGoing);
    QTest::qWait(800);  // the pane's slide and the rows' fades come to rest
    shoot(*shell, QStringLiteral("handoff-limit-set-aside"));
}

}  // namespace
}  // namespace qiro::test
