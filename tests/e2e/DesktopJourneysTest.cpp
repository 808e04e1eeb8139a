// Qiro meeting the rest of the desktop, through the real program on the
// journeys' X server and private session bus: a reminder shown by the
// desktop's notification server and answered there, a second launch with a
// task link handing over to the running Qiro, and kiv-mcp relaying an MCP
// client's bytes to the listener on the store folder's socket while Qiro
// runs. Each checks what it caused: the notification's words and moment, the
// task shown in the pane, the store, the bytes on both sides.

#include "FakeNotifications.h"
#include "JourneyFixture.h"
#include "McpListener.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace qiro::e2e::desktop {
namespace {

const QString kButton = QStringLiteral("push button");
// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC, the store's epoch.
constexpr qint64 kStoreEpoch = 978307200;

// Polls `done` with the event loop running until it holds or time is up.
bool within(int timeoutMs, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

class DesktopJourneys : public JourneyFixture {
protected:
    // One column of the task of that title; an unreadable file or no such task fails the journey.
    QVariant taskField(const QString& title, const QString& column) {
        const StoreFile file = store();
        const std::optional<QList<QVariantList>> rows =
            file.rows(QStringLiteral("SELECT %1 FROM task WHERE content = ?").arg(column), {title});
        if (!rows)
            fail(QStringLiteral("the store file cannot be read: ") + file.problem());
        if (rows->size() != 1)
            fail(QStringLiteral("%1 tasks \"%2\" in the store file").arg(rows->size()).arg(title));
        return rows->constFirst().value(0);
    }
    QUuid taskId(const QString& title) { return QUuid::fromRfc4122(taskField(title, QStringLiteral("id")).toByteArray()); }
    bool taskCompletedIn(const QString& title) { return !taskField(title, QStringLiteral("completed_at")).isNull(); }

    static QString linkTo(const QUuid& id) {
        return QStringLiteral("kiv://task/") + id.toString(QUuid::WithoutBraces).toUpper();
    }

    // The side pane showing that task.
    Element pane(const QString& title) {
        return find(QStringLiteral("panel"), QStringLiteral("Task: ") + title);
    }
    bool paneShows(const QString& title) {
        return shows(named(QStringLiteral("panel"), QStringLiteral("Task: ") + title));
    }

    // Qiro started again as a person's file manager or browser starts it for
    // a link: same desktop, same store, the link as its argument.
    struct Launch {
        int exitCode = -1;
        bool ended = false;
        bool crashed = false;
    };
    Launch launchAgain(const QStringList& arguments, const QString& logName) {
        QProcess second;
        second.setProcessEnvironment(run().environment());
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.setStandardOutputFile(scratchPath() + u'/' + logName + QStringLiteral(".log"));
        endWithThisProcess(second);
        second.start(qEnvironmentVariable("QIRO_BINARY"), arguments);
        Launch launch;
        launch.ended = second.waitForStarted(10000) && second.waitForFinished(30000);
        if (!launch.ended) {
            second.kill();
            second.waitForFinished(5000);
            return launch;
        }
        launch.crashed = second.exitStatus() == QProcess::CrashExit;
        launch.exitCode = second.exitCode();
        return launch;
    }
};

// Qiro's clock at 9:45 while two reminders are typed for its 10:01: one at
// a task's due time, one an hour before a task due at 11:01; a third task
// is open in the pane. Then its clock is moved to 10:00:50 (as the
// journeys move it, through its shift file). Both reminders reach the
// desktop's notification server within the minute 10:01 of Qiro's clock, not
// before, each with its task's title and due time and the five actions;
// clicking one brings its task into the pane, and its Complete completes the
// task in the store and takes the notification away.
TEST_F(DesktopJourneys, AReminderShowsAtItsMinuteAndItsNotificationOpensAndCompletesTheTask) {
    FakeNotifications notifications(desktop().sessionBus());
    QString problem;
    ASSERT_TRUE(notifications.start(&problem)) << problem.toStdString();

    // Qiro's clock: today's `time` from now on.
    const QDate today = QDate::currentDate();
    double shift = 0;
    const auto clockAt = [&](QTime time) {
        shift = double(QDateTime::currentDateTime().msecsTo(QDateTime(today, time))) / 1000.0;
        shiftClock(shift);
    };
    const auto qiroTime = [&](const QDateTime& real) { return real.addMSecs(qint64(shift * 1000.0)); };
    // Late enough that the default reminder, 30 minutes before a timed task,
    // is past for the dentist when it is typed (so it never shows); the
    // insurance's comes at 10:31, after the journey.
    clockAt(QTime(9, 45));
    start();
    leaveStartPage();
    const QDateTime minute(today, QTime(10, 1));
    addTasks({QStringLiteral("Call the dentist today 10:01am remind at time"),
              QStringLiteral("Renew the insurance today 11:01am remind 1h before"), QStringLiteral("Buy stamps")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 3; }, QStringLiteral("three tasks"));
    const QUuid dentist = taskId(QStringLiteral("Call the dentist"));
    const QUuid insurance = taskId(QStringLiteral("Renew the insurance"));
    // Stored as typed: each due at its minute, with a reminder 0 and 60 minutes before it.
    EXPECT_EQ(qint64(taskField(QStringLiteral("Call the dentist"), QStringLiteral("due_at")).toDouble()) + kStoreEpoch,
              minute.toSecsSinceEpoch());
    EXPECT_EQ(qint64(taskField(QStringLiteral("Renew the insurance"), QStringLiteral("due_at")).toDouble()) + kStoreEpoch,
              minute.addSecs(60 * 60).toSecsSinceEpoch());
    const std::optional<QList<QVariantList>> reminders =
        store().rows(QStringLiteral("SELECT task_id, fire_at, minutes_before FROM reminder ORDER BY minutes_before"));
    ASSERT_TRUE(reminders) << store().problem().toStdString();
    ASSERT_EQ(reminders->size(), 2);
    EXPECT_EQ(QUuid::fromRfc4122(reminders->at(0).at(0).toByteArray()), dentist);
    EXPECT_TRUE(reminders->at(0).at(1).isNull());
    EXPECT_EQ(reminders->at(0).at(2).toInt(), 0);
    EXPECT_EQ(QUuid::fromRfc4122(reminders->at(1).at(0).toByteArray()), insurance);
    EXPECT_TRUE(reminders->at(1).at(1).isNull());
    EXPECT_EQ(reminders->at(1).at(2).toInt(), 60);

    click(row(QStringLiteral("Buy stamps")));
    pane(QStringLiteral("Buy stamps"));

    // Ten seconds before the minute; then the reminders' own wait, and a
    // minute more for a machine that lags.
    clockAt(QTime(10, 0, 50));
    if (!within(70000, [&] { return notifications.notified().size() >= 2 || !run().running(); }))
        fail(QStringLiteral("%1 notifications by 10:02 of Qiro's clock").arg(notifications.notified().size()));
    expectAlive(QStringLiteral("the reminders"));
    const QList<Notified> shown = notifications.notified();
    ASSERT_EQ(shown.size(), 2);
    const QStringList actions{QStringLiteral("default"), QStringLiteral("Open"), QStringLiteral("complete"),
                              QStringLiteral("Complete"), QStringLiteral("snooze30"),
                              QStringLiteral("Snooze 30 min"), QStringLiteral("snooze3h"),
                              QStringLiteral("Snooze 3 hours"), QStringLiteral("snoozeTomorrow"),
                              QStringLiteral("Tomorrow")};
    struct Expected {
        QString title;
        QString dueTime;  // as the body names it
    };
    for (const Expected& e : {Expected{QStringLiteral("Call the dentist"), QStringLiteral("10:01")},
                              Expected{QStringLiteral("Renew the insurance"), QStringLiteral("11:01")}}) {
        SCOPED_TRACE(e.title.toStdString());
        const auto it = std::find_if(shown.cbegin(), shown.cend(), [&](const Notified& n) { return n.summary == e.title; });
        ASSERT_NE(it, shown.cend()) << "no notification of " << e.title.toStdString();
        const QDateTime at = qiroTime(it->at);
        EXPECT_GE(at, minute) << "shown at " << at.toString(Qt::ISODateWithMs).toStdString() << " of Qiro's clock";
        EXPECT_LT(at, minute.addSecs(60)) << "shown at " << at.toString(Qt::ISODateWithMs).toStdString()
                                          << " of Qiro's clock";
        EXPECT_EQ(it->app, QStringLiteral("Qiro"));
        EXPECT_TRUE(it->body.contains(e.dueTime)) << "the body names the due time: " << it->body.toStdString();
        EXPECT_EQ(it->actions, actions);
    }
    shoot(QStringLiteral("reminder-shown"));

    // A click on the dentist's notification: the task it reminds of, in the pane.
    const Notified n = shown.at(shown.at(0).summary == QLatin1String("Call the dentist") ? 0 : 1);
    notifications.invokeAction(n.id, QStringLiteral("default"));
    pane(QStringLiteral("Call the dentist"));
    EXPECT_FALSE(paneShows(QStringLiteral("Buy stamps")));
    EXPECT_FALSE(taskCompletedIn(QStringLiteral("Call the dentist")));
    shoot(QStringLiteral("reminder-opened"));

    // Its Complete button: done in the store, the notification withdrawn.
    notifications.invokeAction(n.id, QStringLiteral("complete"));
    waitForStore([&](const StoreFile&) { return taskCompletedIn(QStringLiteral("Call the dentist")); },
                 QStringLiteral("Call the dentist completed from its notification"));
    if (!within(10000, [&] { return notifications.closed().contains(n.id); }))
        fail(QStringLiteral("the completed task's notification stayed"));
    EXPECT_FALSE(taskCompletedIn(QStringLiteral("Buy stamps")));
    EXPECT_FALSE(taskCompletedIn(QStringLiteral("Renew the insurance")));
    expectAlive(QStringLiteral("the notification's actions"));
    quit();
    EXPECT_EQ(notifications.notified().size(), 2) << "two reminders, two notifications";
}

// Two tasks; Qiro on Today, where neither shows. A second launch with a
// task's link ends at once with status 0, and the running Qiro shows that
// task in its pane; a link to the other task then moves the pane to it.
// Quit, then started by a link with no Qiro running (a link clicked in a
// browser or a note): Qiro opens with that task in its pane.
TEST_F(DesktopJourneys, ASecondLaunchWithATaskLinkHandsItToTheRunningQiro) {
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Renew the passport"), QStringLiteral("Book the vet")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("two tasks"));
    click(kButton, QStringLiteral("Today"));
    find(QStringLiteral("heading"), QStringLiteral("Today"));
    EXPECT_FALSE(shows(nameStartsWith(QStringLiteral("panel"), QStringLiteral("Task: "))));
    const qint64 running = run().pid();

    int launches = 0;
    for (const QString& title : {QStringLiteral("Renew the passport"), QStringLiteral("Book the vet")}) {
        SCOPED_TRACE(title.toStdString());
        const QString link = linkTo(taskId(title));
        const Launch second = launchAgain({link}, QStringLiteral("link-launch%1").arg(++launches));
        ASSERT_TRUE(second.ended) << "the second launch with " << link.toStdString() << " kept running";
        EXPECT_FALSE(second.crashed);
        EXPECT_EQ(second.exitCode, 0);
        pane(title);
        expectAlive(QStringLiteral("the link ") + link);
        EXPECT_EQ(run().pid(), running);
    }
    EXPECT_FALSE(paneShows(QStringLiteral("Renew the passport")));
    shoot(QStringLiteral("link-opened"));
    // Opening a task changes none of it.
    EXPECT_EQ(store().taskCount(), 2);
    EXPECT_TRUE(store().completedTaskTitles().isEmpty());
    quit();

    start({linkTo(taskId(QStringLiteral("Renew the passport")))});
    pane(QStringLiteral("Renew the passport"));
    EXPECT_FALSE(paneShows(QStringLiteral("Book the vet")));
    shoot(QStringLiteral("started-by-link"));
    expectAlive(QStringLiteral("a start by a link"));
    quit();
}

// While Qiro runs on its store, an MCP client starts kiv-mcp with the same
// environment; kiv-mcp finds the listener on the store folder's "mcp.sock"
// and relays both ways byte for byte (every byte value, more than one relay
// block each way), and ends with status 0 and nothing on standard error
// when either side ends the stream, the client or the listener.
TEST_F(DesktopJourneys, KivMcpRelaysBothWaysToTheStoreFoldersSocketWhileQiroRuns) {
    start();
    leaveStartPage();
    const QString socket = run().storeFolder() + QStringLiteral("/mcp.sock");
    McpListener listener(socket);
    ASSERT_TRUE(listener.listening()) << listener.problem().toStdString();
    const QString program = QFileInfo(qEnvironmentVariable("QIRO_BINARY")).dir().filePath(QStringLiteral("kiv-mcp"));
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    // A message as an MCP client sends it, every byte value, and bulk.
    const auto payload = [](const QByteArray& opening, quint32 seed) {
        QByteArray bytes = opening;
        for (int value = 0; value < 256; ++value)
            bytes.append(char(value));
        QRandomGenerator random(seed);
        for (int i = 0; i < 200'000; ++i)
            bytes.append(char(random.bounded(256)));
        return bytes;
    };
    const QByteArray request = payload(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05","capabilities":{},"clientInfo":{"name":"journey","version":"1"}}})"
        "\n",
        7);
    const QByteArray reply = payload(
        R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2024-11-05","capabilities":{"tools":{}},"serverInfo":{"name":"listener","version":"1"}}})"
        "\n",
        11);

    struct Ending {
        const char* name;
        bool listenerEnds;
    };
    for (const Ending ending : {Ending{"the client ends", false}, Ending{"the listener ends", true}}) {
        SCOPED_TRACE(ending.name);
        listener.serve(reply, request.size(), ending.listenerEnds, 30000);
        QProcess mcp;
        mcp.setProcessEnvironment(run().environment());
        endWithThisProcess(mcp);
        mcp.start(program, {});
        ASSERT_TRUE(mcp.waitForStarted(10000));
        mcp.write(request);
        // Everything the listener sends, then (when the client ends) the end of its input.
        QByteArray relayed;
        within(30000, [&] {
            relayed += mcp.readAllStandardOutput();
            return relayed.size() >= reply.size() || mcp.state() == QProcess::NotRunning;
        });
        if (!ending.listenerEnds)
            mcp.closeWriteChannel();
        const bool ended = mcp.state() == QProcess::NotRunning || mcp.waitForFinished(20000);
        relayed += mcp.readAllStandardOutput();
        const McpListener::Connection connection = listener.finish();
        ASSERT_TRUE(ended) << "kiv-mcp did not end";
        EXPECT_TRUE(connection.accepted) << connection.problem.toStdString();
        EXPECT_TRUE(connection.problem.isEmpty()) << connection.problem.toStdString();
        EXPECT_EQ(mcp.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mcp.exitCode(), 0);
        EXPECT_EQ(mcp.readAllStandardError(), QByteArray());
        EXPECT_TRUE(connection.received == request)
            << "the listener got " << connection.received.size() << " bytes of " << request.size()
            << (connection.received == request.left(connection.received.size()) ? ", a prefix" : ", not the same");
        EXPECT_TRUE(relayed == reply) << "the client got " << relayed.size() << " bytes of " << reply.size()
                                      << (relayed == reply.left(relayed.size()) ? ", a prefix" : ", not the same");
        if (!ending.listenerEnds) {
            EXPECT_TRUE(connection.sawEnd) << "the listener never saw the client's end";
        }
        expectAlive(QString::fromLatin1(ending.name));
    }
    quit();
}

}  // namespace
}  // namespace qiro::e2e::desktop
