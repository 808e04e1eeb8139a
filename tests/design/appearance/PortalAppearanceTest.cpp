// The desktop's appearance read from the settings portal: a private
// dbus-daemon per test with a fake org.freedesktop.portal.Desktop that
// answers ReadOne and emits SettingChanged; and one bus without any portal.

#include "design/support/DesignTestSupport.h"

#include "QiroDesign/Platform/DesktopAppearance.h"
#include "QiroDesign/Platform/linux/PortalAppearance.h"
#include "QiroDesign/Tokens.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>

namespace qiro {
namespace {

// Serves org.freedesktop.portal.Settings from its own thread, so the
// blocking first read of the code under test can be answered.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Keys are "namespace key".
    QMap<QString, QVariant> values;

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& ns, const QString& key) {
        const QString id = ns + u' ' + key;
        if (!values.contains(id)) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(values.value(id));
    }

    // Changes a value and tells the bus, like the portal does.
    void change(const QString& ns, const QString& key, const QVariant& value) {
        values.insert(ns + u' ' + key, value);
        Q_EMIT SettingChanged(ns, key, QDBusVariant(value));
    }

Q_SIGNALS:
    void SettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);
};

class PrivateBus {
public:
    PrivateBus() {
        const QString config = dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=" +
                   dir.path().toUtf8() +
                   "</listen><auth>EXTERNAL</auth>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address=1"),
                      QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
            return;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address, name); }

    QTemporaryDir dir;
    QProcess daemon;
    QString address;
};

class PortalAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
        static int run = 0;
        clientName = QStringLiteral("client-%1").arg(++run);
        portalName = QStringLiteral("portal-%1").arg(run);
    }

    void TearDown() override {
        if (portal) {
            QDBusConnection::disconnectFromBus(portalName);
            QMetaObject::invokeMethod(portal, "deleteLater");
            thread.quit();
            thread.wait();
        }
        QDBusConnection::disconnectFromBus(clientName);
    }

    // Puts a fake portal with `values` on the bus.
    void startPortal(QMap<QString, QVariant> values) {
        thread.start();
        portal = new FakePortal;
        portal->values = std::move(values);
        portal->moveToThread(&thread);
        bool registered = false;
        // Connections are made on the main thread (the bus manager must not
        // start on a worker); the object is registered from its own thread.
        QDBusConnection connection = bus.connect(portalName);
        QMetaObject::invokeMethod(
            portal,
            [&] {
                registered = connection.registerObject(QString::fromLatin1(PortalAppearance::path), portal,
                                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
                             connection.registerService(QString::fromLatin1(PortalAppearance::service));
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
    }

    void change(const QString& ns, const QString& key, const QVariant& value) {
        QMetaObject::invokeMethod(portal, "change", Qt::QueuedConnection, Q_ARG(QString, ns), Q_ARG(QString, key),
                                  Q_ARG(QVariant, value));
    }

    static QString appearance() { return QStringLiteral("org.freedesktop.appearance"); }
    static QString gnome() { return QStringLiteral("org.gnome.desktop.interface"); }

    PrivateBus bus;
    QThread thread;
    FakePortal* portal = nullptr;
    QString clientName;
    QString portalName;
};

TEST_F(PortalAppearanceTest, ReadsTheFirstValuesAndFollowsChanges) {
    startPortal({{appearance() + QStringLiteral(" color-scheme"), QVariant::fromValue(uint(1))},
                 {appearance() + QStringLiteral(" contrast"), QVariant::fromValue(uint(1))},
                 {gnome() + QStringLiteral(" enable-animations"), false}});

    PortalAppearance desktop(bus.connect(clientName));
    EXPECT_EQ(desktop.colorScheme(), DesktopAppearance::ColorScheme::Dark);

    EXPECT_EQ(desktop.highContrast(), true);
    EXPECT_EQ(desktop.reduceMotion(), true);

    change(appearance(), QStringLiteral("color-scheme"), QVariant::fromValue(uint(2)));
    EXPECT_TRUE(test::eventually([&] { return desktop.colorScheme() == DesktopAppearance::ColorScheme::Light; }));
    change(appearance(), QStringLiteral("color-scheme"), QVariant::fromValue(uint(0)));
    EXPECT_TRUE(test::eventually([&] { return desktop.colorScheme() == DesktopAppearance::ColorScheme::NoPreference; }));
    change(gnome(), QStringLiteral("enable-animations"), true);
    EXPECT_TRUE(test::eventually([&] { return desktop.reduceMotion() == std::optional<bool>(false); }));
    change(appearance(), QStringLiteral("contrast"), QVariant::fromValue(uint(0)));
    EXPECT_TRUE(test::eventually([&] { return desktop.highContrast() == std::optional<bool>(false); }));
}

// The tokens follow the portal while the app's appearance is "System".
TEST_F(PortalAppearanceTest, TokensFollowThePortal) {
    startPortal({{appearance() + QStringLiteral(" color-scheme"), QVariant::fromValue(uint(2))}});
    PortalAppearance desktop(bus.connect(clientName));
    DesktopAppearance quiet;
    DesktopAppearance::install(&desktop);
    {
        Tokens tokens;
        EXPECT_FALSE(tokens.dark());
        change(appearance(), QStringLiteral("color-scheme"), QVariant::fromValue(uint(1)));
        EXPECT_TRUE(test::eventually([&] { return tokens.dark(); }));
        EXPECT_FALSE(tokens.increasedContrast()) << "a key the desktop lacks changes nothing";
        EXPECT_FALSE(desktop.reduceMotion().has_value());
    }
    DesktopAppearance::install(&quiet);
}

// A value of the wrong type is no preference, not a crash or a guess.
TEST_F(PortalAppearanceTest, AWrongTypeIsNoPreference) {
    startPortal({{appearance() + QStringLiteral(" color-scheme"), QStringLiteral("dark")},
                 {gnome() + QStringLiteral(" enable-animations"), QVariant::fromValue(uint(0))}});
    PortalAppearance desktop(bus.connect(clientName));
    EXPECT_EQ(desktop.colorScheme(), DesktopAppearance::ColorScheme::NoPreference);
    EXPECT_FALSE(desktop.reduceMotion().has_value());
}

// No portal on the bus: nothing is offered, and the answer comes at once.
TEST_F(PortalAppearanceTest, WithoutAPortalNothingIsOffered) {
    QElapsedTimer timer;
    timer.start();
    PortalAppearance desktop(bus.connect(clientName));
    EXPECT_LT(timer.elapsed(), 250);
    EXPECT_EQ(desktop.colorScheme(), DesktopAppearance::ColorScheme::NoPreference);
    EXPECT_FALSE(desktop.highContrast().has_value());
    EXPECT_FALSE(desktop.reduceMotion().has_value());
}

}  // namespace
}  // namespace qiro

#include "PortalAppearanceTest.moc"
