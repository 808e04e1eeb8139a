// The built qiro as a process: the launch measurement's output, signals ending
// it through the quit path, a second launch handing a task link over, and the
// one-sentence refusals. Every run keeps its store, runtime folder, settings
// and D-Bus addresses inside the test's folder.

#include "app/support/AppTestSupport.h"

#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <csignal>

namespace qiro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class QiroProcessTest : public ::testing::Test {
protected:
    QiroProcessTest() {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(storeFolder);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QIRO_LAUNCH_ONLY", "QIRO_HOLD_HIDDEN", "QIRO_QA_DELAY",
                                 "QIRO_TEST_DATA_FOLDER", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
            env.remove(QString::fromLatin1(name));
        const QString noBus = QStringLiteral("unix:path=") + scratch.filePath(QStringLiteral("no-bus"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("QIRO_STORE"), storeFile);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), noBus);
        return env;
    }

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs qiro to its end (at most `waitMs`, a minute unless told).
    Run run(const QStringList& arguments, const QProcessEnvironment& env, const QString& folder = {},
            int waitMs = 60000) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.start(QStringLiteral(QIRO_BINARY), arguments);
        Run result;
        if (!process.waitForFinished(waitMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "qiro did not end";
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // A store file with one open task whose completion the last run left pending.
    QUuid prepareStoreWithPendingCompletion() {
        Store store(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
        const std::optional<TaskItem> task = store.quickAdd(QStringLiteral("Renew the passport"));
        EXPECT_TRUE(task);
        EXPECT_EQ(store.save(), Store::SaveOutcome::written);
        store.journalPendingCompletions({{task->id(), store.now()}});
        Store::writerSync([] {});
        return task->id();
    }

    QTemporaryDir scratch;
    QString runtime = scratch.filePath(QStringLiteral("runtime"));
    QString storeFolder = scratch.filePath(QStringLiteral("store"));
    QString storeFile = storeFolder + QStringLiteral("/store.json");
};

TEST_F(QiroProcessTest, ALaunchMeasurementPrintsEveryIntervalInOrderAndKeepsNoViewPreferences) {
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QIRO_LAUNCH_ONLY"), QStringLiteral("1"));
    const Run result = run({QStringLiteral("--measure-launch")}, env);

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList names;
    QStringList footprint;
    const QRegularExpression shape(QStringLiteral("^launch (.+) (\\d+\\.\\d)$"));
    const QRegularExpression footprintShape(QStringLiteral("^(clock first frame|count items|count qml files|memory resident) (\\d+(\\.\\d+)?)$"));
    for (const QString& line : result.out.split(u'\n', Qt::SkipEmptyParts)) {
        if (const QRegularExpressionMatch match = footprintShape.match(line); match.hasMatch()) {
            EXPECT_GT(match.captured(2).toDouble(), 0) << line.toStdString();
            footprint << match.captured(1);
            continue;
        }
        const QRegularExpressionMatch match = shape.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        names << match.captured(1);
    }
    EXPECT_THAT(names, ElementsAre("main", "shared app", "store load", "model", "menu", "window", "run", "first frame",
                                   "after first frame", "view body"));
    // The footprint follows the times; the memory is read last, just before quitting.
    EXPECT_THAT(footprint, ElementsAre("clock first frame", "count items", "count qml files", "memory resident"));
    EXPECT_TRUE(QFile::exists(storeFolder + QStringLiteral("/store.sqlite")));
    EXPECT_FALSE(QFile::exists(storeFolder + QStringLiteral("/store.views.json")));
}

// The first run replays the completion left pending, answers a second launch's
// task link (and ignores a malformed one), and a signal ends it through the
// quit path with 0; the store on disk holds the completion.
TEST_F(QiroProcessTest, SignalsEndARunningQiroThroughTheQuitPath) {
    const QUuid id = prepareStoreWithPendingCompletion();
    const QString link = QStringLiteral("kiv://task/") + id.toString(QUuid::WithoutBraces).toUpper();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        QProcess first;
        first.setProcessEnvironment(environment());
        first.start(QStringLiteral(QIRO_BINARY), QStringList{});
        ASSERT_TRUE(first.waitForStarted(10000));
        // It runs for this store once it listens for other launches.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !QDir(runtime).entryList({QStringLiteral("qiro-*.sock")}, QDir::System).isEmpty(); }, 30000));

        // The second launch returns once the first answered from its event loop.
        const Run malformed = run({QStringLiteral("kiv://task/12")}, environment());
        EXPECT_EQ(malformed.exitCode, 0) << malformed.err.toStdString();
        const Run second = run({link}, environment());
        EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
        QString firstErr;
        const bool opened = QTest::qWaitFor(
            [&] {
                firstErr += QString::fromUtf8(first.readAllStandardError());
                return firstErr.contains(QStringLiteral("Open task"));
            },
            10000);
        EXPECT_TRUE(opened) << firstErr.toStdString();
        EXPECT_THAT(firstErr.toStdString(), HasSubstr(("Open task \"" + link.mid(11) + "\"").toStdString()));
        EXPECT_THAT(firstErr.toStdString(), HasSubstr("Ignored a link that is not a task link"));
        EXPECT_EQ(firstErr.count(QStringLiteral("Open task")), 1);

        // A finished process has no id, and kill(0) would signal the whole group.
        ASSERT_EQ(first.state(), QProcess::Running) << firstErr.toStdString();
        ASSERT_GT(first.processId(), 0);
        ::kill(pid_t(first.processId()), signal);
        ASSERT_TRUE(first.waitForFinished(30000));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);

        Store reopened(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
        ASSERT_TRUE(reopened.task(id));
        EXPECT_TRUE(reopened.task(id)->isCompleted());
    }
}

// One store folder, two Qiros started with different runtime folders (two
// logins, a service with another environment): the second finds the first
// through the lock in the store folder and hands its task link over; once
// the first cannot be reached, a third says so in one sentence and opens
// nothing. The first runs on and quits as usual.
TEST_F(QiroProcessTest, OneQiroPerStoreFolderWhateverTheRuntimeFolder) {
    const QUuid id = prepareStoreWithPendingCompletion();
    const QString link = QStringLiteral("kiv://task/") + id.toString(QUuid::WithoutBraces).toUpper();
    const auto withRuntime = [&](const QString& name) {
        const QString folder = scratch.filePath(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        return env;
    };
    // Ends within the time a hand-over may wait, or is stopped.
    const auto launch = [&](const QStringList& arguments, const QProcessEnvironment& env) {
        return run(arguments, env, {}, 30000);
    };

    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(QStringLiteral(QIRO_BINARY), QStringList{});
    ASSERT_TRUE(first.waitForStarted(10000));
    const auto firstSocket = [&] {
        const QStringList sockets = QDir(runtime).entryList({QStringLiteral("qiro-*.sock")}, QDir::System);
        return sockets.isEmpty() ? QString() : runtime + u'/' + sockets.first();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstSocket().isEmpty(); }, 30000));
    QString firstErr;
    const auto readFirst = [&] { firstErr += QString::fromUtf8(first.readAllStandardError()); };

    const Run second = launch({link}, withRuntime(QStringLiteral("runtime-2")));
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            readFirst();
            return firstErr.contains(QStringLiteral("Open task"));
        },
        10000))
        << firstErr.toStdString();
    EXPECT_TRUE(QDir(scratch.filePath(QStringLiteral("runtime-2"))).entryList({QStringLiteral("qiro-*")}, QDir::System | QDir::Files).isEmpty())
        << "the second one set up as a running Qiro";

    // The first's socket is gone: nothing can reach it.
    ASSERT_TRUE(QFile::remove(firstSocket()));
    const Run third = launch({link}, withRuntime(QStringLiteral("runtime-3")));
    EXPECT_EQ(third.exitCode, 1);
    EXPECT_THAT(third.err.toStdString(),
                HasSubstr("qiro: Your tasks are already open in another Qiro that this one can't reach (another login "
                          "or session), so it opens nothing.\n"));
    EXPECT_TRUE(third.out.isEmpty());
    EXPECT_TRUE(QDir(scratch.filePath(QStringLiteral("runtime-3"))).entryList({QStringLiteral("qiro-*")}, QDir::System | QDir::Files).isEmpty());

    readFirst();
    ASSERT_EQ(first.state(), QProcess::Running) << firstErr.toStdString();
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
    Store reopened(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
    ASSERT_TRUE(reopened.task(id));
    EXPECT_TRUE(reopened.task(id)->isCompleted()) << "the first Qiro's change was lost";
}

TEST_F(QiroProcessTest, RefusalsEndWithOneSentenceAndOne) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool isolated;
        const char* sentence;
    };
    const Case cases[] = {
        {"a store outside test isolation", {}, true, "qiro: Kiv can't open this task file here.\n"},
        {"an unknown switch", {QStringLiteral("--frobnicate")}, false, "qiro: Unknown option 'frobnicate'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = environment();
        if (c.isolated)
            env.insert(QStringLiteral("QIRO_TEST_DATA_FOLDER"), scratch.filePath(QStringLiteral("isolated")));
        const Run result = run(c.arguments, env);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err.toStdString(), HasSubstr(c.sentence));
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(storeFolder + QStringLiteral("/store.sqlite")));
}

// The libraries come from the system's folders only: a file named like one
// of them in the folder qiro is started from is never loaded.
TEST_F(QiroProcessTest, StartsFromAFolderHoldingFilesNamedLikeItsLibraries) {
    const QString folder = scratch.filePath(QStringLiteral("downloads"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"libQt6WebSockets.so.6", "libQt6Core.so.6", "libstdc++.so.6", "libc.so.6"}) {
        QFile planted(folder + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("not a library");
    }
    const Run result = run({QStringLiteral("--frobnicate")}, environment(), folder);
    EXPECT_THAT(result.err.toStdString(), Not(HasSubstr("error while loading shared libraries")));
    EXPECT_EQ(result.exitCode, 1) << "the program itself refuses the switch";
    EXPECT_THAT(result.err.toStdString(), HasSubstr("qiro: Unknown option 'frobnicate'."));
}

}  // namespace
}  // namespace qiro
