// One Qiro per store folder: the lock decides, the socket carries messages.
// The second launch runs on a thread of its own, as it would in its own process,
// so the first can answer from the test's event loop.

#include "LaterLaunch.h"
#include "app/support/AppTestSupport.h"

#include "Qiro/Shell/SingleInstance.h"
#include "QiroCore/Foundation/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <sys/stat.h>

namespace qiro {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(folder);
        QDir().mkpath(otherFolder);
    }

    // Claims `folder` from another thread; waits on the test's event loop.
    std::optional<SingleInstance::Role> claimElsewhere(const QString& folder, const SingleInstance::Message& message) {
        return test::claimAsALaterLaunch(folder, message);
    }

    QTemporaryDir scratch;
    QString runtime = scratch.filePath(QStringLiteral("runtime"));
    test::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", QFile::encodeName(runtime)};
    QString folder = scratch.filePath(QStringLiteral("store"));
    QString otherFolder = scratch.filePath(QStringLiteral("other"));
};

TEST_F(SingleInstanceTest, ASecondLaunchHandsItsMessageToTheFirst) {
    SingleInstance first(folder);
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    const SingleInstance::Message message{{QStringLiteral("kiv://task/1"), QStringLiteral("--background")},
                                          QStringLiteral("token")};
    EXPECT_EQ(claimElsewhere(folder, message), SingleInstance::Role::handedOver);
    ASSERT_EVENTUALLY_EQ(received.size(), 1);
    const auto got = received.first().first().value<SingleInstance::Message>();
    EXPECT_EQ(got.arguments, message.arguments);
    EXPECT_EQ(got.activationToken, QStringLiteral("token"));

    // Another store folder is another Qiro.
    EXPECT_EQ(claimElsewhere(otherFolder, {}), SingleInstance::Role::primary);

    // Only the owner may reach the socket.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(first.socketPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// The store folder's lock holds across runtime folders: a launch with
// another one finds the running Qiro's socket through the lock file (which
// a dead one's leftover path does not mislead) and hands over.
TEST_F(SingleInstanceTest, ALaunchWithAnotherRuntimeFolderFindsTheFirstThroughTheStoreFolder) {
    const QString lockFile = folder + QStringLiteral("/qiro.lock");
    {
        QFile stale(lockFile);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QFile::encodeName(scratch.filePath(QStringLiteral("gone/qiro-dead.sock"))) + "\n");
    }
    SingleInstance first(folder);
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    QFile lock(lockFile);
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), QFile::encodeName(first.socketPath()) + "\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const QString elsewhere = scratch.filePath(QStringLiteral("runtime-2"));
    QDir().mkpath(elsewhere);
    QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::ScopedEnv otherRuntime("XDG_RUNTIME_DIR", QFile::encodeName(elsewhere));
    EXPECT_EQ(claimElsewhere(folder, {{QStringLiteral("kiv://task/1")}, {}}), SingleInstance::Role::handedOver);
    ASSERT_EVENTUALLY_EQ(received.size(), 1);
    EXPECT_EQ(received.first().first().value<SingleInstance::Message>().arguments,
              QStringList{QStringLiteral("kiv://task/1")});
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(SingleInstanceTest, ASocketLeftByADeadInstanceIsReplaced) {
    {
        SingleInstance dead(folder);
        ASSERT_EQ(dead.claim({}), SingleInstance::Role::primary);
        // Its socket file outlives it, as after a crash.
        const QString path = dead.socketPath();
        QFile::remove(path);
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(folder);
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    EXPECT_EQ(claimElsewhere(folder, {{QStringLiteral("--toggle-palette")}, {}}), SingleInstance::Role::handedOver);
    EXPECT_EVENTUALLY_EQ(received.size(), 1);
}

TEST_F(SingleInstanceTest, MalformedOrOversizedMessagesAreDropped) {
    SingleInstance first(folder);
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    for (const QByteArray& payload : {QByteArray("not json\n"), QByteArray("{\"arguments\": [1, 2]}\n"),
                                      QByteArray(70 * 1024, 'x')}) {
        std::atomic<bool> done = false;
        std::unique_ptr<QThread> sender(QThread::create([&] {
            QLocalSocket socket;
            socket.connectToServer(first.socketPath());
            if (socket.waitForConnected(3000)) {
                socket.write(payload);
                socket.waitForBytesWritten(3000);
                socket.waitForDisconnected(3000);
            }
            done = true;
        }));
        sender->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
        sender->wait();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 0);
}

TEST_F(SingleInstanceTest, ARuntimeFolderOthersCanEnterIsNotUsed) {
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                       QFile::ExeOther);
    SingleInstance first(folder);
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    EXPECT_FALSE(first.socketPath().startsWith(runtime)) << first.socketPath().toStdString();
    EXPECT_FALSE(first.socketPath().isEmpty());
}

}  // namespace
}  // namespace qiro
