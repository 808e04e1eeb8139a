// The Secret Service client over a private bus with a fake service on it:
// writing, reading, replacing, removing, unlock prompts, and the device key
// sealed through it.

#include "FakeSecretServiceDaemon.h"

#include "QiroCore/Handoff/AgentKeyFile.h"
#include "QiroCore/Secrets/DBusSecretService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qiro {
namespace {

const SecretAttributes kKey{{"service", "com.fernwick.qiro.test"}, {"account", "one"}};
const SecretAttributes kOther{{"service", "com.fernwick.qiro.test"}, {"account", "two"}};

class DBusSecretServiceTest : public ::testing::Test {
protected:
    // CI installs dbus-daemon: a bus that does not start is a failure.
    void SetUp() override { ASSERT_TRUE(daemon.started()) << "dbus-daemon could not start here"; }
    test::FakeSecretServiceDaemon daemon;
};

TEST_F(DBusSecretServiceTest, AvailableOnlyWhereAServiceRuns) {
    DBusSecretService before(daemon.address());
    EXPECT_FALSE(before.isAvailable());
    daemon.registerService();
    DBusSecretService after(daemon.address());
    EXPECT_TRUE(after.isAvailable());
    DBusSecretService nowhere(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_FALSE(nowhere.isAvailable());
    EXPECT_THROW(nowhere.read(kKey), SecretServiceError);
}

TEST_F(DBusSecretServiceTest, WritesReadsReplacesAndRemoves) {
    daemon.registerService();
    DBusSecretService keyring(daemon.address());
    EXPECT_FALSE(keyring.read(kKey).has_value());
    const QByteArray secret("\x00\x01secret\xff", 9);
    keyring.write("Test item", kKey, secret);
    EXPECT_EQ(keyring.read(kKey), secret);
    keyring.write("Test item", kKey, "second");
    EXPECT_EQ(keyring.read(kKey), QByteArray("second"));
    EXPECT_EQ(daemon.itemCount(), 1);
    EXPECT_FALSE(keyring.read(kOther).has_value());
    EXPECT_TRUE(keyring.remove(kKey));
    EXPECT_FALSE(keyring.read(kKey).has_value());
    EXPECT_FALSE(keyring.remove(kKey));
}

TEST_F(DBusSecretServiceTest, ALockedCollectionAsksTheOwner) {
    daemon.registerService();
    DBusSecretService keyring(daemon.address(), 5000);
    keyring.write("Test item", kKey, "secret");
    daemon.setLocked(true);
    daemon.setDismissPrompts(true);
    EXPECT_THROW(keyring.read(kKey), SecretServiceError);
    EXPECT_EQ(daemon.prompts(), 1);
    daemon.setDismissPrompts(false);
    EXPECT_EQ(keyring.read(kKey), QByteArray("secret"));
    EXPECT_EQ(daemon.prompts(), 2);
}

TEST_F(DBusSecretServiceTest, SealsTheDeviceKey) {
    daemon.registerService();
    DBusSecretService keyring(daemon.address());
    QTemporaryDir folder;
    const QString path = folder.filePath("device.json");
    const QString device = AgentKeyFile::loadOrCreate(path, &keyring).deviceId();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(AgentKeyFile::Saved::decode(file.readAll()).enclave);
    EXPECT_EQ(AgentKeyFile::loadOrCreate(path, &keyring).deviceId(), device);
    EXPECT_EQ(daemon.itemCount(), 1);
}

}  // namespace
}  // namespace qiro
