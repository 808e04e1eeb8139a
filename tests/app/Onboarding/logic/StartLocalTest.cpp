// The local model door: looking, starting Ollama and waiting for it, the
// re-check when the page shows; and the standard detector against a fake
// Ollama server, the program search and the real launch.

#include "app/Onboarding/logic/StartRig.h"

#include "support/FakeHttpServer.h"
#include "support/ManualTimers.h"
#include "support/TaskRunner.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Platform/PageOpener.h"
#include "Qiro/Base/Destination.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QUrl>

namespace qiro::test {
namespace {

using Step = StartFlow::Step;

const QList<LocalModel> kTwo{{QStringLiteral("llama3.2:latest"), 2'019'393'189}, {QStringLiteral("qwen2.5:7b"), 0}};

class StartLocal : public ::testing::Test {
protected:
    void SetUp() override {
        s.launch();
        s.flow().setStep(Step::doors);
    }
    void choose() {
        s.model().onboarding()->chooseStartDoor(StartDoor::local);
        s.turn();
    }
    QString line() { return s.flow().doorLine().value_or(QStringLiteral("(none)")); }
    StartRig s;
};

TEST_F(StartLocal, EachResultShowsItsLine) {
    const struct {
        const char* name;
        LocalState state;
        const char* line;
        bool retry;
        std::optional<QUrl> opened;
    } cases[] = {
        {"missing", LocalState::notFound(), "Free Local Model needs Ollama. Install it, then try again.", true,
         StartDetector::downloadPage()},
        {"empty", LocalState::noModels(),
         "Ollama has no models yet. In a terminal, run “ollama pull llama3.2”, then try again.", true,
         StartDetector::libraryPage()},
        {"stopped", LocalState::notRunning(), "Starting Ollama…", false, std::nullopt},
    };
    for (const auto& c : cases) {
        s.detector->states = {c.state};
        s.detector->opened.clear();
        choose();
        EXPECT_EQ(line(), QString::fromUtf8(c.line)) << c.name;
        EXPECT_EQ(s.flow().offersLocalRetry(), c.retry) << c.name;
        EXPECT_EQ(s.detector->opened.value(0), c.opened.value_or(QUrl())) << c.name;
        EXPECT_EQ(s.flow().step(), Step::doors) << c.name;
    }
}

TEST_F(StartLocal, TwoModelsOpenTheLocalStepInTheServersOrder) {
    s.detector->states = {LocalState::ready(kTwo)};
    s.flow().setLocalChoice(3);
    choose();
    EXPECT_EQ(s.flow().step(), Step::local);
    EXPECT_EQ(s.flow().local(), LocalState::ready(kTwo));
    EXPECT_EQ(s.flow().localChoice(), 0);
    EXPECT_EQ(s.flow().doorLine(), std::nullopt);
}

TEST_F(StartLocal, AStartedServerThatAnswersLateShowsBothLinesThenTheModels) {
    s.detector->states = {LocalState::notRunning(), LocalState::notRunning(), LocalState::notRunning(),
                          LocalState::notRunning(), LocalState::notRunning(), LocalState::notRunning(),
                          LocalState::notRunning(), LocalState::notRunning(), LocalState::ready(kTwo)};
    choose();
    EXPECT_EQ(s.detector->starts, 1);
    EXPECT_EQ(line(), QStringLiteral("Starting Ollama…"));
    s.advance(5);
    EXPECT_EQ(line(), QStringLiteral("Starting Ollama…"));
    s.advance(1);
    EXPECT_EQ(line(), QStringLiteral("Still starting Ollama…"));
    s.advance(2);
    EXPECT_EQ(s.flow().step(), Step::local);
}

TEST_F(StartLocal, AServerThatNeverStartsTimesOutWithARetry) {
    s.detector->states = {LocalState::notRunning()};
    choose();
    s.advance(19);
    EXPECT_EQ(line(), QStringLiteral("Still starting Ollama…"));
    s.advance(1);
    EXPECT_EQ(line(), QStringLiteral("Ollama didn't start. Run “ollama serve”, then try again."));
    EXPECT_TRUE(s.flow().offersLocalRetry());
}

TEST_F(StartLocal, ALineChangedMeanwhileIsNotReplaced) {
    s.detector->states = {LocalState::notRunning()};
    choose();
    s.flow().setDoorLine(QStringLiteral("something else"));
    s.advance(7);
    EXPECT_EQ(line(), QStringLiteral("something else"));
}

TEST_F(StartLocal, AnotherDoorCancelsTheWait) {
    s.detector->states = {LocalState::notRunning()};
    choose();
    s.model().onboarding()->chooseStartDoor(StartDoor::slack);
    s.advance(21);
    EXPECT_EQ(line(), QStringLiteral("Kiv can't use Slack yet."));
    EXPECT_FALSE(s.flow().offersLocalRetry());
}

TEST_F(StartLocal, ACancelledLookChangesNothingWhenItsAnswerComes) {
    s.detector->holding = true;
    choose();
    EXPECT_EQ(line(), QStringLiteral("Looking for Ollama…"));
    s.model().onboarding()->chooseStartDoor(StartDoor::grok);
    s.detector->answer(LocalState::ready(kTwo));
    s.turn();
    EXPECT_EQ(s.flow().local(), LocalState::looking());
    EXPECT_EQ(s.flow().lookedAt, std::nullopt);
    EXPECT_EQ(s.flow().step(), Step::doors);
}

TEST_F(StartLocal, TheRecheckRunsOnceAndIsThrottledAndLandsAfterLeaving) {
    s.detector->holding = true;
    s.model().onboarding()->refreshLocal();
    s.model().onboarding()->refreshLocal();  // one is running
    EXPECT_EQ(s.detector->held(), 1);
    s.model().page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    s.detector->answer(LocalState::noModels());
    s.turn();
    EXPECT_EQ(s.flow().local(), LocalState::noModels());
    EXPECT_FALSE(s.flow().looking);
    EXPECT_EQ(s.flow().doorLine(), std::nullopt) << "the line is not touched";
    s.rig->advance(4.9);
    s.model().onboarding()->refreshLocal();
    EXPECT_EQ(s.detector->looks, 1) << "within 5 s of the last result";
    s.rig->advance(0.2);
    s.model().onboarding()->refreshLocal();
    EXPECT_EQ(s.detector->looks, 2);
}

// MARK: The standard detector

class RecordingLauncher final : public ProcessLauncher {
public:
    QList<std::pair<QString, QStringList>> launched;
    bool startDetached(const QString& program, const QStringList& arguments) override {
        launched.append({program, arguments});
        return true;
    }
};

class RecordingOpener final : public PageOpener {
public:
    QList<QUrl> opened;
    bool open(const QUrl& page) override {
        opened << page;
        return true;
    }
};

class StandardDetection : public ::testing::Test {
protected:
    std::shared_ptr<StandardStartDetector> detector(QStringList folders) {
        StandardStartDetector::Options options;
        options.base = server.url(QString());
        options.folders = std::move(folders);
        options.launcher = launcher;
        options.opener = opener;
        options.services = ClientServices{timers, timers};
        return std::make_shared<StandardStartDetector>(options);
    }
    // An "ollama" in a folder of its own, with the given mode; the folder's path.
    QString program(const QByteArray& script, mode_t mode) {
        const QString dir = root.filePath(QString::number(++made));
        QDir().mkpath(dir);
        QFile file(dir + QStringLiteral("/ollama"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        ::chmod(QFile::encodeName(file.fileName()).constData(), mode);
        return dir;
    }

    FakeHttpServer server;
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QTemporaryDir root;
    int made = 0;
};

TEST_F(StandardDetection, TheServersAnswersBecomeStates) {
    const QString installed = program("#!/bin/sh\n", 0755);
    const struct {
        const char* name;
        FakeHttpReply reply;
        QStringList folders;
        LocalState expected;
    } cases[] = {
        {"two models",
         FakeHttpReply::json(200, R"({"models":[{"name":"llama3.2:latest","size":2019393189},{"name":"qwen2.5:7b"}]})"),
         {}, LocalState::ready(kTwo)},
        {"none", FakeHttpReply::json(200, R"({"models":[]})"), {}, LocalState::noModels()},
        {"a 500, installed", FakeHttpReply::json(500, "{}"), {installed}, LocalState::notRunning()},
        {"malformed, not installed", FakeHttpReply::json(200, "{models"), {}, LocalState::notFound()},
    };
    for (const auto& c : cases) {
        server.script("/api/tags", c.reply);
        EXPECT_EQ(runTask(detector(c.folders)->local()), c.expected) << c.name;
    }
}

TEST_F(StandardDetection, AServerThatHangsPastTwoSecondsIsNotThere) {
    server.script("/api/tags", FakeHttpReply::of(FakeHttpReply::Kind::hang));
    const auto d = detector({});
    BackgroundTask<LocalState> look(d->local());
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/api/tags") == 1; }));
    timers->advance(1.9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(look.done());
    timers->advance(0.2);
    EXPECT_EQ(look.finish(), LocalState::notFound());
}

TEST_F(StandardDetection, TheSearchTakesOnlyASafeExecutableAndKeepsIt) {
    const QString writable = program("#!/bin/sh\n", 0757);
    const QString plain = program("#!/bin/sh\n", 0644);
    const QString good = program("#!/bin/sh\n", 0755);
    EXPECT_EQ(StandardStartDetector::searchOllamaBinary({root.filePath("none"), writable, plain}), std::nullopt);
    EXPECT_EQ(StandardStartDetector::searchOllamaBinary({writable, good}), good + QStringLiteral("/ollama"));

    auto d = detector({good});
    runTask(d->startLocal());
    ASSERT_EQ(launcher->launched.size(), 1);
    EXPECT_EQ(launcher->launched[0].first, good + QStringLiteral("/ollama"));
    EXPECT_EQ(launcher->launched[0].second, QStringList{QStringLiteral("serve")});
    QFile::remove(good + QStringLiteral("/ollama"));
    EXPECT_EQ(d->findOllamaBinary(), good + QStringLiteral("/ollama")) << "found once, kept for the process";

    auto none = detector({plain});
    runTask(none->startLocal());
    EXPECT_EQ(launcher->launched.size(), 1) << "nothing found, nothing started";
    EXPECT_EQ(StandardStartDetector::ollamaBinaryFolders().mid(0, 2),
              QStringList({QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")}));
}

TEST_F(StandardDetection, TheRealLaunchRunsServeWithTheNullDevice) {
    const QString record = root.filePath(QStringLiteral("launched.txt"));
    // The shell's own descriptors ($$), read before anything is redirected.
    const QByteArray target = QFile::encodeName(record);
    const QByteArray script = "#!/bin/sh\n"
                              "a=\"$*\"; i=$(readlink /proc/$$/fd/0); o=$(readlink /proc/$$/fd/1); "
                              "e=$(readlink /proc/$$/fd/2)\n"
                              "printf '%s\\n%s\\n%s\\n%s\\n' \"$a\" \"$i\" \"$o\" \"$e\" > '" + target +
                              ".part' && mv '" + target + ".part' '" + target + "'\n";
    const QString folder = program(script, 0755);
    StandardStartDetector::Options options;
    options.folders = QStringList{folder};
    StandardStartDetector real(options);
    runTask(real.startLocal());
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(record); }, 10000));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("serve\n/dev/null\n/dev/null\n/dev/null\n"));
}

TEST_F(StandardDetection, PagesOpenThroughTheOpener) {
    detector({})->open(StartDetector::downloadPage());
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(QStringLiteral("https://ollama.com/download"))});
}

}  // namespace
}  // namespace qiro::test
