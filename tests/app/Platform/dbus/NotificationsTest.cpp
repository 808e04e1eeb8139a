// Notifications, the launcher badge and the time zone over a private D-Bus
// daemon with fake services: what goes out on the bus, what comes back, and
// who may send it.

#include "FakeNotificationServer.h"
#include "app/support/AppTestSupport.h"
#include "app/support/FakePlatform.h"
#include "app/support/PrivateBus.h"

#include "Qiro/Platform/LauncherBadge.h"
#include "Qiro/Platform/NotificationCenter.h"
#include "Qiro/Platform/TimeZoneWatcher.h"
#include "Qiro/Shell/ReminderScheduler.h"
#include "QiroCore/Store/Store.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::ElementsAre;

class BusTest : public ::testing::Test {
protected:
    // CI installs dbus-daemon: a bus that does not start is a failure.
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon could not be started"; }
    test::PrivateBus bus;
};

class NotificationsTest : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        if (HasFatalFailure())
            return;
        service = std::make_unique<test::ServiceThread>(bus.address(), [this](QDBusConnection& c, QObject& owner) {
            server = new test::FakeNotificationServer(c, &owner);
        });
        centerBus = bus.connect();
        center = NotificationCenter::createFreedesktop(centerBus);
    }

    Notification reminder(const QString& key) {
        return {key, QStringLiteral("Call Dad"), QStringLiteral("6:00 PM"),
                {{QStringLiteral("default"), QStringLiteral("Open")}, {QStringLiteral("complete"), QStringLiteral("Complete")}}};
    }
    // A blocking call on the center's connection: every reply the server sent
    // before it has arrived, and processing events hands them to the center.
    void settle() {
        centerBus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                      QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.Notifications"),
                                                      QStringLiteral("GetCapabilities")));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<test::ServiceThread> service;
    test::FakeNotificationServer* server = nullptr;
    QDBusConnection centerBus{QString()};
    std::unique_ptr<NotificationCenter> center;
};

TEST_F(NotificationsTest, PostsWithActionsAndReplacesItsOwnNotification) {
    center->post(reminder(QStringLiteral("task-1")));
    settle();
    ASSERT_EQ(server->calls().size(), 1u);
    const test::NotifyCall first = server->calls().at(0);
    EXPECT_EQ(first.app, QStringLiteral("Qiro"));
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, QStringLiteral("Call Dad"));
    EXPECT_EQ(first.body, QStringLiteral("6:00 PM"));
    EXPECT_THAT(first.actions, ElementsAre("default", "Open", "complete", "Complete"));
    EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.fernwick.qiro"));

    center->post(reminder(QStringLiteral("task-1")));
    center->post(reminder(QStringLiteral("task-2")));
    settle();
    ASSERT_EQ(server->calls().size(), 3u);
    EXPECT_EQ(server->calls().at(1).replacesId, 1u);
    EXPECT_EQ(server->calls().at(2).replacesId, 0u);

    center->withdraw(QStringLiteral("task-2"));
    settle();
    EXPECT_THAT(server->closed(), ElementsAre(2u));
}

TEST_F(NotificationsTest, ActionsComeBackOnlyForOurNotificationsFromTheServer) {
    QSignalSpy invoked(center.get(), &NotificationCenter::actionInvoked);
    center->post(reminder(QStringLiteral("task-1")));
    center->post(reminder(QStringLiteral("task-2")));
    settle();

    service->run([this] { server->invokeAction(1, QStringLiteral("complete")); });
    ASSERT_EVENTUALLY_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked.at(0).at(0).toString(), QStringLiteral("task-1"));
    EXPECT_EQ(invoked.at(0).at(1).toString(), QStringLiteral("complete"));

    // Another program's notification, and our id sent by someone who is not
    // the server. A bus round trip of the impostor puts its signal ahead of
    // what the server sends next; the server's own signals keep their order.
    service->run([this] { server->invokeAction(42, QStringLiteral("complete")); });
    QDBusConnection impostor = bus.connect();
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    forged << 1u << QStringLiteral("snooze30");
    impostor.send(forged);
    impostor.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    service->run([this] { server->invokeAction(2, QStringLiteral("snooze3h")); });
    ASSERT_EVENTUALLY_EQ(invoked.size(), 2);
    EXPECT_EQ(invoked.at(1).at(0).toString(), QStringLiteral("task-2"));
    EXPECT_EQ(invoked.at(1).at(1).toString(), QStringLiteral("snooze3h"));

    // Once the server closed it, the id is no longer ours.
    service->run([this] {
        server->closeNotification(1, 2);
        server->invokeAction(1, QStringLiteral("complete"));
        server->invokeAction(2, QStringLiteral("default"));
    });
    ASSERT_EVENTUALLY_EQ(invoked.size(), 3);
    EXPECT_EQ(invoked.at(2).at(0).toString(), QStringLiteral("task-2"));
    EXPECT_EQ(invoked.at(2).at(1).toString(), QStringLiteral("default"));
}

TEST_F(BusTest, WithoutANotificationServerPostingDoesNoHarm) {
    QDBusConnection connection = bus.connect();
    auto center = NotificationCenter::createFreedesktop(connection);
    QSignalSpy invoked(center.get(), &NotificationCenter::actionInvoked);
    for (int i = 0; i < 3; ++i)
        center->post({QStringLiteral("task"), QStringLiteral("t"), {}, {}});
    center->withdraw(QStringLiteral("task"));
    // The daemon answers the posts with errors before this call's reply.
    connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(invoked.size(), 0);
}

// A reminder end to end: the moment on a pinned clock, the server's action,
// the store's change.
TEST_F(NotificationsTest, AReminderReachesTheServerAndItsActionTheStore) {
    const Instant now = Instant::fromDateTime(QDateTime(QDate(2025, 3, 14), QTime(9, 0), Qt::UTC));
    test::FakeWallClock clock(now);
    Store store(std::nullopt, CivilCalendar(QStringLiteral("UTC")), nullptr);
    store.setNow([&] { return clock.now(); });
    store.setDefaultReminder(true, 0);
    const TaskItem task =
        store.addTask(QStringLiteral("Call Dad"), store.inbox().id, Due(now.adding(3600), true, {}, false), Priority::p4, {});
    ReminderScheduler scheduler(store, *center, clock);
    scheduler.start();

    clock.advance(3599);
    settle();
    EXPECT_TRUE(server->calls().empty());
    clock.advance(1);
    settle();
    ASSERT_EQ(server->calls().size(), 1u);
    EXPECT_EQ(server->calls().at(0).summary, QStringLiteral("Call Dad"));
    EXPECT_EQ(server->calls().at(0).actions.size(), 10);

    service->run([this] { server->invokeAction(1, QStringLiteral("complete")); });
    EXPECT_EVENTUALLY_TRUE(store.task(task.id())->isCompleted());
}

// A listener for the badge's signal on the bus.
class BadgeListener : public QObject {
    Q_OBJECT

public:
    std::vector<std::pair<QString, QVariantMap>> updates;

public Q_SLOTS:
    void onUpdate(const QString& app, const QVariantMap& properties) { updates.emplace_back(app, properties); }
};

TEST_F(BusTest, TheBadgeCountGoesOutAsTheLauncherEntrySignal) {
    QDBusConnection listening = bus.connect();
    BadgeListener listener;
    ASSERT_TRUE(listening.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                  QStringLiteral("Update"), &listener, SLOT(onUpdate(QString, QVariantMap))));
    auto badge = LauncherBadge::createUnity(bus.connect());

    badge->setCount(3);
    badge->setCount(0);
    ASSERT_EVENTUALLY_EQ(listener.updates.size(), std::size_t(2));
    EXPECT_EQ(listener.updates[0].first, QStringLiteral("application://com.fernwick.qiro.desktop"));
    EXPECT_EQ(listener.updates[0].second.value(QStringLiteral("count")).toLongLong(), 3);
    EXPECT_TRUE(listener.updates[0].second.value(QStringLiteral("count-visible")).toBool());
    EXPECT_EQ(listener.updates[1].second.value(QStringLiteral("count")).toLongLong(), 0);
    EXPECT_FALSE(listener.updates[1].second.value(QStringLiteral("count-visible")).toBool());
}

// timedated announces a new zone; the watcher reads it the way the store does
// (TZ stands in for the replaced /etc/localtime here).
TEST_F(BusTest, ATimedateAnnouncementMakesTheWatcherLookAgain) {
    test::ScopedEnv zone("TZ", QByteArray("Europe/Paris"));
    QDBusConnection timedated{QString()};
    test::ServiceThread service(bus.address(), [&](QDBusConnection& c, QObject&) {
        c.registerService(QStringLiteral("org.freedesktop.timedate1"));
        timedated = c;
    });
    auto watcher = TimeZoneWatcher::createDefault(bus.connect());
    EXPECT_EQ(watcher->zone(), QStringLiteral("Europe/Paris"));
    QSignalSpy changed(watcher.get(), &TimeZoneWatcher::changed);

    qputenv("TZ", "Asia/Tokyo");
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/timedate1"),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.freedesktop.timedate1")
           << QVariantMap{{QStringLiteral("Timezone"), QStringLiteral("Asia/Tokyo")}} << QStringList();
    service.run([&] { timedated.send(signal); });
    ASSERT_EVENTUALLY_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(watcher->zone(), QStringLiteral("Asia/Tokyo"));
}

}  // namespace
}  // namespace qiro

#include "NotificationsTest.moc"
