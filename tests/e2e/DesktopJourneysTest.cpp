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

// A task due in a minute or so with a reminder at its due time, and another
// open in the pane. The reminder reaches the desktop's notification server
// at its minute, not before, with the task's title and time and the five
// actions; clicking it brings that task into the pane, and its Complete
// completes the task in the store and takes the notification away.
TEST_F(DesktopJourneys, AReminderShowsAtItsMinuteAndItsNotificationOpensAndCompletesTheTask) {
    FakeNotifications notifications(desktop().sessionBus());
    QString problem;
    ASSERT_TRUE(notifications.start(&problem)) << problem.toStdString();

    start();
    leaveStartPage();
    // A whole minute at least 45 seconds away, so the lines are typed and
    // saved before it comes (typing is slow on a loaded machine).
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime due = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(60);
    if (now.secsTo(due) < 45)
        due = due.addSecs(60);
    const QString day = due.date() == now.date() ? QStringLiteral("today") : QStringLiteral("tomorrow");
    const int hour12 = due.time().hour() % 12 == 0 ? 12 : due.time().hour() % 12;
    const QString time = QStringLiteral("%1:%2%3")
                             .arg(hour12)
                             .arg(due.time().minute(), 2, 10, QLatin1Char('0'))
                             .arg(due.time().hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
    addTasks({QStringLiteral("Call the dentist %1 %2 remind at time").arg(day, time), QStringLiteral("Buy stamps")});
    waitForStore([](const StoreFile& s) { return s.taskCount() == 2; }, QStringLiteral("two tasks"));
    const QUuid dentist = taskId(QStringLiteral("Call the dentist"));
    // Stored as typed: due at that minute, a reminder 0 minutes before it.
    EXPECT_EQ(qint64(taskField(QStringLiteral("Call the dentist"), QStringLiteral("due_at")).toDouble()) + kStoreEpoch,
              due.toSecsSinceEpoch());
    const std::optional<QList<QVariantList>> reminders =
        store().rows(QStringLiteral("SELECT task_id, fire_at, minutes_before FROM reminder"));
    ASSERT_TRUE(reminders) << store().problem().toStdString();
    ASSERT_EQ(reminders->size(), 1);
    EXPECT_EQ(QUuid::fromRfc4122(reminders->at(0).at(0).toByteArray()), dentist);
    EXPECT_TRUE(reminders->at(0).at(1).isNull());
    EXPECT_EQ(reminders->at(0).at(2).toInt(), 0);

    click(row(QStringLiteral("Buy stamps")));
    pane(QStringLiteral("Buy stamps"));

    // The reminder's own wait, and a minute more for a machine that lags.
    const int wait = int(QDateTime::currentDateTime().msecsTo(due)) + 60000;
    if (!within(wait, [&] { return !notifications.notified().isEmpty() || !run().running(); }))
        fail(QStringLiteral("no notification by ") + due.toString(Qt::ISODate));
    expectAlive(QStringLiteral("the reminder"));
    const QList<Notified> shown = notifications.notified();
    ASSERT_EQ(shown.size(), 1);
    const Notified& n = shown.constFirst();
    EXPECT_GE(n.at, due) << "shown at " << n.at.toString(Qt::ISODateWithMs).toStdString();
    EXPECT_EQ(n.app, QStringLiteral("Qiro"));
    EXPECT_EQ(n.summary, QStringLiteral("Call the dentist"));
    EXPECT_TRUE(n.body.contains(QStringLiteral("%1:%2").arg(hour12).arg(due.time().minute(), 2, 10, QLatin1Char('0'))))
        << "the body names the due time: " << n.body.toStdString();
    EXPECT_EQ(n.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open"), QStringLiteral("complete"),
                                      QStringLiteral("Complete"), QStringLiteral("snooze30"),
                                      QStringLiteral("Snooze 30 min"), QStringLiteral("snooze3h"),
                                      QStringLiteral("Snooze 3 hours"), QStringLiteral("snoozeTomorrow"),
                                      QStringLiteral("Tomorrow")}));
    shoot(QStringLiteral("reminder-shown"));

    // A click on the notification: the task it reminds of, in the pane.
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
    expectAlive(QStringLiteral("the notification's actions"));
    quit();
    EXPECT_EQ(notifications.notified().size(), 1) << "one reminder, one notification";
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
