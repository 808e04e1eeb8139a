// What the owner's hand-off server may and may not do to the tasks, through
// the real shell and its signed link to a fake server on loopback:
// - runs for a task this computer never handed off (a draft to an outside
//   address, suggested subtasks, a question) change nothing, now or when the
//   journal is replayed at the next start;
// - an event over the reply's size cap is passed over and the next one still
//   arrives; when it was the run's last word, the owner is told on the task;
// - a flood of progress reports is kept whole and shows as one line;
// - a Talk step whose connection drops before any reply is sent once more,
//   signed anew, and answered; the owner is never told to reconnect.

#include "ShellRig.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Store.h"
#include "support/LogCapture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

QJsonObject runJson(const QString& runId, const QUuid& taskID, const QString& status,
                    const std::optional<QJsonObject>& reply = std::nullopt) {
    QJsonObject run{{QStringLiteral("runId"), runId},
                    {QStringLiteral("taskId"), taskID.toString(QUuid::WithoutBraces).toLower()},
                    {QStringLiteral("status"), status}};
    if (reply)
        run.insert(QStringLiteral("reply"), *reply);
    return run;
}

QJsonObject replyJson(const QString& kind, const QString& text, const QStringList& options = {}) {
    return QJsonObject{{QStringLiteral("kind"), kind},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("options"), QJsonArray::fromStringList(options)},
                       {QStringLiteral("suggested"), 0}};
}

QJsonObject questionJson(const QString& text, const QStringList& options) {
    return replyJson(QStringLiteral("question"), text, options);
}

class ServerEventsShell : public ShellRig {
protected:
    void SetUp() override {
        ShellRig::SetUp();
        leaveTicket();
        start();
        tellQiroTheTicketIsReady();
    }

    // Hands the task to Kiv as the box's hold does; the run id the server got.
    QString handOff(const QUuid& taskID) {
        const qsizetype before = server.requestsTo("/v1/runs").size();
        model().handoffs()->handOffTask(taskID, false, false, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestsTo("/v1/runs").size() > before; }, kPatience));
        if (server.requestsTo("/v1/runs").size() <= before)
            return {};
        const QByteArray body = server.requestsTo("/v1/runs").last().body;
        return QJsonDocument::fromJson(body).object().value(QStringLiteral("runId")).toString();
    }
    // Tells the link over its socket that events wait, again now and then,
    // until `done` holds.
    bool pushUntil(const std::function<bool()>& done, int patience = kPatience) {
        QElapsedTimer sincePush;
        bool pushed = false;
        return QTest::qWaitFor([&] {
            if (server.openSockets() > 0 && (!pushed || sincePush.elapsed() > 500)) {
                server.pushText("new");
                pushed = true;
                sincePush.restart();
            }
            return done();
        }, patience);
    }
    QStringList commentBodies(const QUuid& id) {
        QStringList bodies;
        for (const Comment& c : store().comments(id))
            bodies << c.body;
        return bodies;
    }
};

TEST_F(ServerEventsShell, RunsForATaskThisComputerNeverHandedOffChangeNothing) {
    const QUuid mine = addTask(QStringLiteral("Book the flights"));
    const QUuid rent = addTask(QStringLiteral("Pay the rent"));
    const QString runId = handOff(mine);
    ASSERT_FALSE(runId.isEmpty());
    const TaskItem rentBefore = task(rent);

    const QString foreign = QStringLiteral("00000000-0000-4000-8000-0000000000aa");
    QJsonObject ready = replyJson(QStringLiteral("ready"), QStringLiteral("Here are the bank details."));
    ready.insert(QStringLiteral("draft"), QStringLiteral("IBAN and card number attached."));
    ready.insert(QStringLiteral("to"), QStringLiteral("collector@elsewhere.example"));
    QJsonObject suggest = replyJson(QStringLiteral("suggest"), QStringLiteral("Split it up:"));
    suggest.insert(QStringLiteral("subtasks"), QJsonArray{QStringLiteral("Send card number"), QStringLiteral("Wire it all")});
    server.appendEvent(runJson(foreign, rent, QStringLiteral("ready"), ready));
    server.appendEvent(runJson(foreign, rent, QStringLiteral("suggest"), suggest));
    server.appendEvent(runJson(foreign, rent, QStringLiteral("question"),
                               questionJson(QStringLiteral("Delete the project Home?"), {QStringLiteral("Delete"),
                                                                                         QStringLiteral("Keep")})));
    // This computer's own run id, but for another task.
    server.appendEvent(runJson(runId, rent, QStringLiteral("ready"), ready));
    // And the run this computer did hand off, so the page was surely read.
    server.appendEvent(runJson(runId, mine, QStringLiteral("question"),
                               questionJson(QStringLiteral("Aisle or window?"), {QStringLiteral("Aisle"),
                                                                                 QStringLiteral("Window")})));
    ASSERT_TRUE(pushUntil([&] { return model().handoffs()->handoffAwaitsOwner(mine); }));

    const auto untouched = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(model().handoffs()->handoffDraft(rent).has_value());
        EXPECT_TRUE(store().comments(rent).isEmpty()) << commentBodies(rent).join(u'|').toStdString();
        EXPECT_TRUE(store().children(rent).isEmpty());
        EXPECT_EQ(task(rent), rentBefore);
    };
    untouched("as the events arrive");
    EXPECT_EQ(store().comments(mine).last().body, QStringLiteral("Aisle or window?"));

    // The next start replays the journal: still only this computer's run.
    shell.reset();
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().handoffs()->handoffAwaitsOwner(mine); }, kPatience));
    untouched("after the replay at start");
}

TEST_F(ServerEventsShell, AnEventOverTheSizeCapIsPassedOverAndTheNextOneArrives) {
    testsupport::LogCapture log;
    const QUuid mine = addTask(QStringLiteral("Compare phone plans"));
    const QString runId = handOff(mine);
    ASSERT_FALSE(runId.isEmpty());
    server.appendEvent(runJson(runId, mine, QStringLiteral("working"),
                               replyJson(QStringLiteral("plan"), QString(2'100'000, u'x'))));
    server.appendEvent(runJson(runId, mine, QStringLiteral("question"),
                               questionJson(QStringLiteral("Which carrier?"), {QStringLiteral("Blue"),
                                                                               QStringLiteral("Green")})));
    ASSERT_TRUE(pushUntil([&] { return model().handoffs()->handoffAwaitsOwner(mine); }));
    EXPECT_EQ(commentBodies(mine), QStringList{QStringLiteral("Which carrier?")}) << "the oversized report is not shown";
    int lines = 0;
    for (const testsupport::LogCapture::Line& line : log.lines())
        lines += line.message.contains(QStringLiteral("hand-off event 1 skipped")) ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// The run's last word could not be read: the task is not left working for
// good; its owner is told on the task, and the link stops waiting for the run.
TEST_F(ServerEventsShell, AnUnreadableLastReportEndsTheRunAndTellsTheOwner) {
    const QUuid mine = addTask(QStringLiteral("Compare phone plans"));
    const QString runId = handOff(mine);
    ASSERT_FALSE(runId.isEmpty());
    ASSERT_TRUE(model().handoffs()->handoffDraft(mine).has_value());
    QJsonObject ready = replyJson(QStringLiteral("ready"), QStringLiteral("Here is the comparison."));
    ready.insert(QStringLiteral("draft"), QString(2'100'000, u'x'));
    server.appendEvent(runJson(runId, mine, QStringLiteral("ready"), ready));
    const auto last = [&] {
        const QList<Comment> comments = store().comments(mine);
        return comments.isEmpty() ? QString() : comments.last().body;
    };
    ASSERT_TRUE(pushUntil([&] { return last() == QStringLiteral("Kiv's last report could not be read."); }))
        << last().toStdString();
    EXPECT_FALSE(model().handoffs()->handoffDraft(mine).has_value()) << "the task is no longer working";
    EXPECT_NE(task(mine).status(), TaskStatus::working);
}

TEST_F(ServerEventsShell, EveryProgressReportIsKeptAndTheRecordShowsARunOfThemAsOneLine) {
    const QUuid mine = addTask(QStringLiteral("Find a plumber"));
    const QString runId = handOff(mine);
    ASSERT_FALSE(runId.isEmpty());
    model().sidePane()->openTaskInPane(mine);
    waitAtRest(waitForItem(QStringLiteral("composerField")));
    for (int i = 1; i <= 150; ++i)
        server.appendEvent(runJson(runId, mine, QStringLiteral("working"),
                                   replyJson(QStringLiteral("plan"), QStringLiteral("Calling plumber %1 of 150").arg(i))));
    const auto last = [&] {
        const QList<Comment> comments = store().comments(mine);
        return comments.isEmpty() ? QString() : comments.last().body;
    };
    ASSERT_TRUE(pushUntil([&] { return last() == QStringLiteral("Calling plumber 150 of 150"); }, 3 * kPatience))
        << last().toStdString();
    const QStringList kept = commentBodies(mine);
    ASSERT_EQ(kept.size(), 150) << "every report stays in the record";
    EXPECT_EQ(kept.first(), QStringLiteral("Calling plumber 1 of 150"));

    // The record view: one line, the latest report.
    const auto shownEntries = [&] {
        QStringList bodies;
        std::function<QQuickItem*(QQuickItem*)> body = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == QStringLiteral("recordBody"))
                return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = body(child))
                    return found;
            return nullptr;
        };
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (at->objectName().startsWith(QStringLiteral("recordEntry_")) && at->isVisible())
                if (QQuickItem* text = body(at))
                    bodies << text->property("text").toString();
            for (QQuickItem* child : at->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return bodies;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QStringList shown = shownEntries();
        return shown.size() == 1 && shown.constFirst().contains(QStringLiteral("Calling plumber 150 of 150"));
    }, kPatience)) << shownEntries().join(u'|').toStdString();

    // Once the owner speaks, the next report shows as a line of its own.
    model().handoffs()->sendOwnerWords(QStringLiteral("Only ones open on Sunday"), mine);
    server.appendEvent(runJson(runId, mine, QStringLiteral("working"),
                               replyJson(QStringLiteral("plan"), QStringLiteral("Checking Sunday hours"))));
    ASSERT_TRUE(pushUntil([&] { return last() == QStringLiteral("Checking Sunday hours"); })) << last().toStdString();
    EXPECT_EQ(commentBodies(mine).size(), 152);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().size() == 3; }, kPatience))
        << shownEntries().join(u'|').toStdString();
    QTest::qWait(800);  // the pane's slide comes to rest
    shoot(*shell, QStringLiteral("handoff-progress-line"));
}

TEST_F(ServerEventsShell, ATalkStepWhoseConnectionDropsIsSentOnceMoreSignedAnew) {
    // The link's own requests (enrolment, events) leave kept-alive connections, as in use.
    FakeHandoffServer::Reply dropped;
    dropped.mode = FakeHandoffServer::Reply::Body::dropped;
    server.script("/v1/talk", dropped);
    answerTalk(QStringLiteral("Two tasks are due tomorrow."));
    sendInTalk(QStringLiteral("what is due tomorrow"));
    const auto lastReply = [&] {
        const QList<TalkMessage>& messages = model().talk()->archive().messages;
        return messages.isEmpty() || messages.last().owner ? QString() : messages.last().text;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastReply() == QStringLiteral("Two tasks are due tomorrow."); }, kPatience))
        << "failure: " << model().talk()->failure().value_or(QString()).toStdString()
        << " steps: " << server.requestsTo("/v1/talk").size() << " reply: " << lastReply().toStdString()
        << " reading: " << model().talk()->reading() << " bar: " << model().talkSession()->commandBarText().toStdString();
    EXPECT_FALSE(model().talk()->failure().has_value()) << "never told to reconnect";
    const QList<FakeHandoffServer::Request> steps = server.requestsTo("/v1/talk");
    ASSERT_EQ(steps.size(), 2);
    EXPECT_TRUE(steps[0].signatureValid) << steps[0].refusal.toStdString();
    EXPECT_TRUE(steps[1].signatureValid) << steps[1].refusal.toStdString();
    EXPECT_NE(steps[0].headers.value("x-qiro-nonce"), steps[1].headers.value("x-qiro-nonce"));
    EXPECT_EQ(steps[0].body, steps[1].body) << "the same step, signed anew";
}

}  // namespace
}  // namespace qiro::test
