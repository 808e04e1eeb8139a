// Kiv's follow-ups through the real shell, with the owner's hand-off server a
// fake on loopback where a test needs one:
// - an owner whose only connection is the hand-off server asks in Talk and in
//   a task's chat, and both are answered through the server's signed link;
// - a typed answer to "Which task do you mean?" goes on to the turn, whose
//   action runner then settles the choice;
// - "start on" names the one task whose title is exactly the typed name;
// - the task's conversation answers a hand-off's question (and Return in an
//   empty message box takes the suggested answer), declines or copies a
//   ready draft, lets a run at its spending limit go on, and saves the pick
//   of a task's own question;
// - a board card's needs-you mark and state line follow the card's rules.
// With QIRO_SHOTS_DIR set, the conversation's states are saved in light and dark.

#include "app/support/OwnerSaid.h"
#include "ShellRig.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Assistant/TalkChoice.h"
#include "QiroCore/Store/Store.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

class HandoffShell : public ShellRig {
protected:
    const TalkArchive& transcript() { return model().talk()->archive(); }
    QString lastReply() {
        const QList<TalkMessage>& messages = transcript().messages;
        return messages.isEmpty() || messages.last().owner ? QString() : messages.last().text;
    }
    Comment lastComment(const QUuid& id) {
        const QList<Comment> comments = store().comments(id);
        return comments.isEmpty() ? Comment() : comments.last();
    }
    // The server reports the run asking a question; waits until the task awaits its owner.
    void askFromServer(const QUuid& taskID, const QString& runID, const QString& text, const QStringList& options,
                       int suggested) {
        const QJsonObject reply{{QStringLiteral("kind"), QStringLiteral("question")},
                                {QStringLiteral("text"), text},
                                {QStringLiteral("options"), QJsonArray::fromStringList(options)},
                                {QStringLiteral("suggested"), suggested}};
        server.appendEvent(QJsonObject{{QStringLiteral("runId"), runID},
                                       {QStringLiteral("taskId"), taskID.toString(QUuid::WithoutBraces).toLower()},
                                       {QStringLiteral("status"), QStringLiteral("question")},
                                       {QStringLiteral("reply"), reply}});
        // Told over the link's socket, once it listens again (it does after each command).
        QElapsedTimer sincePush;
        bool pushed = false;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (server.openSockets() > 0 && (!pushed || sincePush.elapsed() > 500)) {
                server.pushText("new");
                pushed = true;
                sincePush.restart();
            }
            return model().handoffs()->handoffAwaitsOwner(taskID);
        }, kPatience));
    }
    QJsonObject lastBodyTo(const QByteArray& path) {
        const QList<FakeHandoffServer::Request> requests = server.requestsTo(path);
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }
};

// MARK: Talk and task chat through the hand-off server

TEST_F(HandoffShell, TalkAndTaskChatAreAnsweredThroughTheHandoffServer) {
    leaveTicket();
    start();
    tellQiroTheTicketIsReady();

    answerTalk(QStringLiteral("Two tasks are due today."));
    sendInTalk(QStringLiteral("how should I split the garden work"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastReply() == QStringLiteral("Two tasks are due today."); }, kPatience))
        << "failure: " << model().talk()->failure().value_or(QString()).toStdString() << " reply: "
        << lastReply().toStdString() << " steps: " << server.requestsTo("/v1/talk").size()
        << " messages: " << transcript().messages.size();
    EXPECT_FALSE(model().talk()->failure().has_value());
    EXPECT_FALSE(model().talk()->reading());
    ASSERT_EQ(server.requestsTo("/v1/talk").size(), 1);
    EXPECT_TRUE(server.requestsTo("/v1/talk").first().signatureValid) << "signed with this computer's key";
    const QJsonObject step = talkSteps().first();
    EXPECT_TRUE(step.value(QStringLiteral("instructions")).toString().startsWith(QStringLiteral("Editable voice preferences")));
    EXPECT_EQ(step.value(QStringLiteral("sessionID")).toString(), model().talk()->cacheSession());
    EXPECT_TRUE(QJsonDocument(step).toJson().contains("how should I split the garden work"));
    shoot(*shell, QStringLiteral("handoff-talk-answered"));

    const QUuid trip = addTask(QStringLiteral("Book the Lisbon trip"));
    answerTalk(QStringLiteral("Only the hotel is left."));
    sendInTaskChat(trip, QStringLiteral("what's left here?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastComment(trip).body == QStringLiteral("Only the hotel is left."); },
                                kPatience))
        << "last comment: " << lastComment(trip).body.toStdString();
    EXPECT_EQ(lastComment(trip).author, Comment::Author::agent);
    ASSERT_EQ(server.requestsTo("/v1/talk").size(), 2);
    const QJsonObject chatStep = talkSteps().last();
    EXPECT_TRUE(QJsonDocument(chatStep).toJson().contains("Book the Lisbon trip")) << "the task's own context";
    EXPECT_FALSE(chatStep.value(QStringLiteral("instructions")).toString().isEmpty());
    for (const Comment& comment : store().comments(trip))
        EXPECT_FALSE(comment.body.startsWith(QStringLiteral("Connect Kiv first"))) << comment.body.toStdString();
    shoot(*shell, QStringLiteral("handoff-taskchat-answered"));
}

// A waiting choice is no reason to skip the turn: the turn's
// runner settles it with the owner's own words.
TEST_F(HandoffShell, ATypedAnswerToAWaitingChoiceGoesOnToTheTurn) {
    leaveTicket();
    start();
    tellQiroTheTicketIsReady();
    const QUuid mom = addTask(QStringLiteral("Call mom"));
    const QUuid dad = addTask(QStringLiteral("Call dad"));
    TalkTools* dispatcher = talkDispatcher(model());
    ASSERT_NE(dispatcher, nullptr);
    model().talk()->modifyArchive([&](TalkArchive& archive) {
        TalkMessage listed = TalkMessage::reply(QStringLiteral("Here they are."));
        listed.tasks = {mom, dad};
        listed.resultKind = QStringLiteral("query");
        archive.messages.append(listed);
        archive.lastResult = QList<QUuid>{mom, dad};
    });
    TalkIntent complete;
    complete.kind = TalkIntent::Kind::tools;
    complete.origin = TalkIntent::Origin::modelReply;
    complete.operations = {TalkOperation(Action::taskComplete, TalkOperation::Scope::last, QString(), QString())};
    dispatcher->applyToolCalls(complete, ownerSaid(model(), QStringLiteral("complete it")), false, std::nullopt, false, nullptr,
                               std::nullopt);
    ASSERT_EQ(lastReply(), TalkChoice::questionText());
    ASSERT_TRUE(transcript().pending().has_value());

    answerTalk(QStringLiteral("Noted."));
    sendInTalk(QStringLiteral("2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transcript().pending().has_value(); }, kPatience));
    ASSERT_EQ(server.requestsTo("/v1/talk").size(), 1) << "the words went on to the model's turn";
    EXPECT_EQ(talkSteps().first().value(QStringLiteral("message")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(task(dad).isCompleted());
    EXPECT_FALSE(task(mom).isCompleted());
}

// MARK: "start on"

// The name is the typed words after "start on " as they are, compared with
// each title as it is: letter case aside, nothing is trimmed twice.
TEST_F(HandoffShell, StartOnNamesTheOneTaskWhoseTitleIsTheNameAsTyped) {
    leaveTicket();
    start();
    tellQiroTheTicketIsReady();
    const QUuid plan = addTask(QStringLiteral("Plan trip"));
    addTask(QStringLiteral("Plan trip "));
    ASSERT_EQ(task(plan).content(), QStringLiteral("Plan trip"));

    // One title is the name (the other only once trimmed): Kiv starts on it at
    // once, without a model.
    sendInTalk(QStringLiteral("start on PLAN TRIP"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo("/v1/runs").size() == 1; }, kPatience))
        << "reply: " << lastReply().toStdString() << ", model asked " << server.requestsTo("/v1/talk").size();
    EXPECT_EQ(lastBodyTo("/v1/runs").value(QStringLiteral("taskId")).toString(),
              plan.toString(QUuid::WithoutBraces).toLower());
    // The reply comes once the server has answered the run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastReply() == QStringLiteral("Kiv started on Plan trip."); }, kPatience))
        << "reply: " << lastReply().toStdString();
    EXPECT_TRUE(server.requestsTo("/v1/talk").isEmpty()) << "no model was asked";

    // Two spaces: the name keeps its leading space, and no title begins with
    // one, so "start on" names nothing and the words go on to the model.
    addTask(QStringLiteral("Book hotel"));
    answerTalk(QStringLiteral("Which hotel?"));
    sendInTalk(QStringLiteral("start on  book hotel"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return server.requestsTo("/v1/talk").size() == 1 && !model().talk()->reading();
    }, kPatience)) << "reply: " << lastReply().toStdString();
    EXPECT_EQ(talkSteps().first().value(QStringLiteral("message")).toString(), QStringLiteral("start on  book hotel"));
    EXPECT_EQ(server.requestsTo("/v1/runs").size(), 1) << "nothing more was handed off";
}

// MARK: The task's conversation

TEST_F(HandoffShell, AHandoffQuestionIsAnsweredByAChipOrByReturnInTheEmptyMessageBox) {
    leaveTicket();
    start();
    tellQiroTheTicketIsReady();
    const QUuid id = addTask(QStringLiteral("Book the flights"));
    model().handoffs()->handOffTask(id, false, false, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo("/v1/runs").size() == 1; }, kPatience));
    const QString runID = lastBodyTo("/v1/runs").value(QStringLiteral("runId")).toString();
    ASSERT_FALSE(runID.isEmpty());

    askFromServer(id, runID, QStringLiteral("Aisle or window?"), {QStringLiteral("Aisle"), QStringLiteral("Window")}, 1);
    model().sidePane()->openTaskInPane(id);
    QQuickItem* window1 = waitForItem(QStringLiteral("conversationChoice1"));
    ASSERT_NE(window1, nullptr);
    EXPECT_EQ(window1->property("kind").toString(), QStringLiteral("recommended")) << "Kiv's suggestion";
    EXPECT_EQ(item(QStringLiteral("conversationChoice0"))->property("kind").toString(), QStringLiteral("plain"));
    waitAtRest(window1);
    shoot(*shell, QStringLiteral("handoff-conversation-question"));
    click(item(QStringLiteral("conversationChoice0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo("/v1/answer").size() == 1; }, kPatience));
    EXPECT_EQ(lastBodyTo("/v1/answer").value(QStringLiteral("index")).toInt(), 0);
    EXPECT_EQ(lastComment(id).body, QStringLiteral("Aisle"));
    EXPECT_EQ(lastComment(id).author, Comment::Author::user);

    // Asked again: Return in the empty message box takes the suggested answer.
    askFromServer(id, runID, QStringLiteral("Checked bag?"), {QStringLiteral("Yes"), QStringLiteral("No")}, 1);
    QQuickItem* field = waitForItem(QStringLiteral("composerField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo("/v1/answer").size() == 2; }, kPatience));
    EXPECT_EQ(lastBodyTo("/v1/answer").value(QStringLiteral("index")).toInt(), 1);
    EXPECT_EQ(lastComment(id).body, QStringLiteral("No"));
}

TEST_F(HandoffShell, AReadyDraftIsDeclinedOrCopiedFromTheConversation) {
    start();
    const auto readyDraft = [&](const QUuid& id) {
        HandoffDraft draft(QString(), QString(), 0);
        ASSERT_TRUE(draft.flow.finish(AgentHandoff::Outcome::ready(QStringLiteral("Send reply"),
                                                                   QStringLiteral("Dear Sam, Thursday works."))));
        model().handoffs()->storeHandoffDraft(id, draft);
    };
    const QUuid declined = addTask(QStringLiteral("Answer Sam"));
    readyDraft(declined);
    model().sidePane()->openTaskInPane(declined);
    ASSERT_NE(waitForItem(QStringLiteral("conversationDeclineReady")), nullptr);
    waitAtRest(item(QStringLiteral("conversationDeclineReady")));
    shoot(*shell, QStringLiteral("handoff-conversation-ready"));
    click(item(QStringLiteral("conversationDeclineReady")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model().handoffs()->handoffDraft(declined).has_value(); }, kPatience));
    EXPECT_EQ(lastComment(declined).body, QStringLiteral("Not yet"));
    EXPECT_EQ(lastComment(declined).author, Comment::Author::user);

    const QUuid copied = addTask(QStringLiteral("Answer Robin"));
    readyDraft(copied);
    model().sidePane()->openTaskInPane(copied);
    click(waitForItem(QStringLiteral("conversationCopyReady")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model().handoffs()->handoffDraft(copied).has_value(); }, kPatience));
    EXPECT_EQ(lastComment(copied).body, QStringLiteral("Copied"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Dear Sam, Thursday works."));
}

TEST_F(HandoffShell, ARunAtItsSpendingLimitGoesOnForFiftyCentsMore) {
    start();
    const QUuid id = addTask(QStringLiteral("Compare phone plans"), [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        run.state = DirectRun::State::finished;
        run.spentMicros = 500'000;
        run.atLimit = true;
        t.setDirectRun(run);
    });
    model().sidePane()->openTaskInPane(id);
    QQuickItem* keepGoing = waitForItem(QStringLiteral("conversationKeepGoing"));
    ASSERT_NE(keepGoing, nullptr);
    EXPECT_EQ(keepGoing->property("title").toString(), QStringLiteral("Keep going · up to $0.50 more"));
    waitAtRest(keepGoing);
    shoot(*shell, QStringLiteral("handoff-conversation-limit"));
    click(keepGoing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !task(id).directRun()->atLimit.has_value(); }, kPatience));
    EXPECT_EQ(task(id).directRun()->limitMicros.value_or(0), 1'000'000);
    // No connection yet: going on asks for one, for this task.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().handoffs()->pendingConnectionTask() == std::optional<QUuid>(id); },
                                kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("conversationKeepGoing")) ||
                                             !item(QStringLiteral("conversationKeepGoing"))->isVisible(); },
                                kPatience));
}

TEST_F(HandoffShell, ATasksOpenQuestionIsAnsweredByChoosingAChip) {
    start();
    const QUuid id = addTask(QStringLiteral("Pick the venue"), [](TaskItem& t) {
        t.setStatus(TaskStatus::needsApproval);
        t.setQuestion(AgentQuestion(QStringLiteral("Which venue?"), {QStringLiteral("Hall"), QStringLiteral("Garden")},
                                    false, std::nullopt));
    });
    model().sidePane()->openTaskInPane(id);
    ASSERT_NE(waitForItem(QStringLiteral("conversationChoice1")), nullptr);
    EXPECT_EQ(item(QStringLiteral("conversationPrompt"))->property("text").toString(), QStringLiteral("Which venue?"));
    click(item(QStringLiteral("conversationChoice1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return task(id).question()->answer.has_value(); }, kPatience));
    EXPECT_EQ(*task(id).question()->answer, QStringLiteral("Garden"));
    EXPECT_EQ(lastComment(id).body, QStringLiteral("You chose: Garden"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("conversationChoice1")); }, kPatience))
        << "answered: the chips go";
}

// MARK: Board cards

TEST_F(HandoffShell, BoardCardsTakeTheCardsNeedsYouRuleAndTheSpendLine) {
    start();
    const QUuid project = store().addProject(QStringLiteral("Home"), ProjectColor::blue).id;
    const auto inProject = [&](const QString& title, const std::function<void(TaskItem&)>& edit) {
        return addTask(title, [&](TaskItem& t) {
            t.setProjectID(project);
            edit(t);
        });
    };
    // A stopped hand-off's result: back with the owner, whatever its draft says.
    const QUuid stopped = inProject(QStringLiteral("Fix the gate"), [](TaskItem& t) {
        TaskResult result(TaskResult::Kind::summary, QStringLiteral("Stopped · yours again"), QString(), std::nullopt,
                          std::nullopt, Instant{}, std::nullopt, std::nullopt);
        result.handoffStopped = true;
        t.setResult(result);
    });
    HandoffDraft asking(QString(), QString(), 0);
    ASSERT_TRUE(asking.flow.finish(AgentHandoff::Outcome::question({QStringLiteral("Which paint?"),
                                                                     {QStringLiteral("Green"), QStringLiteral("Grey")}, 0})));
    model().handoffs()->storeHandoffDraft(stopped, asking);
    const QUuid waiting = inProject(QStringLiteral("Paint the fence"), [](TaskItem&) {});
    model().handoffs()->storeHandoffDraft(waiting, asking);
    const QUuid limited = inProject(QStringLiteral("Research heat pumps"), [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        run.state = DirectRun::State::finished;
        run.spentMicros = 1'000'000;
        run.limitMicros = 1'000'000;
        run.atLimit = true;
        t.setDirectRun(run);
    });

    model().page()->setDestination(Destination::project(project));
    model().page()->setPageLayout(ProjectLayout::board);
    const auto card = [&](const QUuid& id) {
        return waitForItem(QStringLiteral("boardCard_") + id.toString(QUuid::WithoutBraces).toUpper());
    };
    const auto chromeState = [&](const QUuid& id) {
        QQuickItem* chrome = test::findItem(card(id), QStringLiteral("cardChrome"));
        return chrome ? chrome->property("cardState").toString() : QString();
    };
    ASSERT_NE(card(waiting), nullptr);
    EXPECT_EQ(chromeState(waiting), QStringLiteral("needsYou"));
    EXPECT_NE(chromeState(stopped), QStringLiteral("needsYou")) << "a stopped hand-off never marks its card";
    QQuickItem* note = test::findItem(card(limited), QStringLiteral("cardNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->property("text").toString(), QStringLiteral("Back with you · Used this task's $1.00 limit"));
    shoot(*shell, QStringLiteral("handoff-board-cards"));
}

}  // namespace
}  // namespace qiro::test
