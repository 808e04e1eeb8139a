// The start-up work after the first frame: its order, what QIRO_STORE and a
// launch measurement run skip, and the launch measurement's own ending.

#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/LaunchTimer.h"
#include "Qiro/Shell/ReminderScheduler.h"

#include <QTest>

namespace qiro {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class AfterFirstFrameTest : public test::ShellFixture {
protected:
    void TearDown() override { LaunchTimer::reset(false); }

    // Steps that write their names into the fakes' event list.
    struct RecordingSteps final : ShellSteps {
        explicit RecordingSteps(std::shared_ptr<QStringList> events) : events(std::move(events)) {}
        std::shared_ptr<QStringList> events;
        void note(const char* name) { *events << QString::fromLatin1(name); }
        std::optional<QString> flushHandoffs() override { return std::nullopt; }
        void attachCalendar() override { note("attachCalendar"); }
        void makePaletteModel() override { note("makePaletteModel"); }
        void resumeDirectRuns() override { note("resumeDirectRuns"); }
        void loadRouterKey() override { note("loadRouterKey"); }
        void startAgentPerformanceFixture() override { note("startAgentPerformanceFixture"); }
    };

    // A shell whose model steps write their names into the fakes' event list.
    std::unique_ptr<AppShell> makeRecordingShell(const QStringList& arguments = {}) {
        auto shell = makeShell(arguments, true);
        shell->setSteps(std::make_unique<RecordingSteps>(fakes.events));
        return shell;
    }
};

TEST_F(AfterFirstFrameTest, StepsRunInOrderAndQiroStoreOrAMeasurementSkipTheirs) {
    struct Case {
        const char* name;
        bool ownStore;
        QStringList arguments;
        std::vector<const char*> steps;
        bool reminders;
    };
    const Case cases[] = {
        {"the owner's store", false, {},
         {"attachCalendar", "makePaletteModel", "tray", "resumeDirectRuns", "loadRouterKey",
          "hotKey", "badge", "loginItem"},
         true},
        {"QIRO_STORE", true, {},
         {"makePaletteModel", "tray", "resumeDirectRuns", "loadRouterKey", "badge"}, true},
        {"launch measurement", true, {QStringLiteral("--measure-launch")},
         {"makePaletteModel", "badge", "startAgentPerformanceFixture"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.events->clear();
        test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
        test::ScopedEnv store("QIRO_STORE", c.ownStore ? std::optional(QFile::encodeName(storeFile)) : std::nullopt);
        test::ScopedEnv perf("QIRO_AGENT_PERF_URL", QByteArray("http://127.0.0.1:9/"));
        LaunchTimer::reset(c.arguments.contains(QStringLiteral("--measure-launch")));
        ::testing::internal::CaptureStdout();
        auto shell = makeRecordingShell(c.arguments);
        shell->start();
        shell->afterFirstFrame();
        shell->afterFirstFrame();  // once only
        ::testing::internal::GetCapturedStdout();

        QStringList expected;
        for (const char* step : c.steps)
            expected << QString::fromLatin1(step);
        EXPECT_EQ(*fakes.events, expected);
        EXPECT_EQ(shell->reminders() != nullptr, c.reminders);
        EXPECT_NE(shell->dayObserver(), nullptr);
    }
}

// The first frame starts the work by itself, a moment later.
TEST_F(AfterFirstFrameTest, TheFirstFrameStartsTheWork) {
    auto shell = makeRecordingShell();
    shell->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
    EXPECT_EVENTUALLY_TRUE(shell->afterFirstFrameDone());
    EXPECT_TRUE(fakes.events->contains(QStringLiteral("tray")));
}

TEST_F(AfterFirstFrameTest, HoldHiddenNeverShowsTheWindowButStillGetsPastTheFirstFrame) {
    test::ScopedEnv hidden("QIRO_HOLD_HIDDEN", QByteArray("1"));
    auto shell = makeRecordingShell();
    shell->start();
    ASSERT_NE(shell->mainWindow(), nullptr);
    EXPECT_EVENTUALLY_TRUE(shell->afterFirstFrameDone());
    EXPECT_FALSE(shell->mainWindow()->isVisible());
    EXPECT_TRUE(fakes.presented->empty());
    shell->showWindow(true);
    EXPECT_FALSE(shell->mainWindow()->isVisible());
}

// QIRO_LAUNCH_ONLY: the timing is printed after the first frame and the run
// then quits through the quit path.
TEST_F(AfterFirstFrameTest, ALaunchOnlyMeasurementPrintsItsTimingAndQuits) {
    test::ScopedEnv launchOnly("QIRO_LAUNCH_ONLY", QByteArray("1"));
    LaunchTimer::reset(true);
    LaunchTimer::mark("main");
    auto shell = makeRecordingShell({QStringLiteral("--measure-launch")});
    ::testing::internal::CaptureStdout();
    shell->start();
    LaunchTimer::mark("run");
    const int code = runUntilQuit();
    const QStringList lines = QString::fromStdString(::testing::internal::GetCapturedStdout()).split(u'\n', Qt::SkipEmptyParts);

    EXPECT_EQ(code, 0);
    QStringList names;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("launch ")))
            names << line.section(u' ', 1, -2);
    }
    EXPECT_THAT(names, ElementsAre("main", "store load", "model", "menu", "window", "run", "first frame",
                                   "after first frame", "view body"));
    // The window's items and QML files at the first frame, then the memory
    // just before quitting.
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines.at(lines.size() - 4).startsWith(QStringLiteral("clock first frame ")));
    EXPECT_TRUE(lines.at(lines.size() - 3).startsWith(QStringLiteral("count items ")));
    EXPECT_GT(lines.at(lines.size() - 3).section(u' ', -1).toInt(), 10);
    EXPECT_TRUE(lines.at(lines.size() - 2).startsWith(QStringLiteral("count qml files ")));
    EXPECT_GT(lines.at(lines.size() - 2).section(u' ', -1).toInt(), 10);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("memory resident ")));
    EXPECT_FALSE(QFileInfo::exists(storeFolder + QStringLiteral("/store.views.json")));
}

TEST_F(AfterFirstFrameTest, TheGlobalKeyAndTheTrayReachTheirCommands) {
    test::ScopedEnv store("QIRO_STORE", std::nullopt);
    test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    auto shell = makeShell({}, true);
    shell->start();
    shell->afterFirstFrame();
    EXPECT_EQ(shell->hotKey(), QStringLiteral("Alt+Space"));
    CapturePalette& capture = *shell->model()->capture();

    // Each brings the hidden window forward with the capture card.
    struct Way {
        const char* name;
        std::function<void()> choose;
    };
    const Way ways[] = {
        {"the global key", [&] { fakes.hotKey->press(); }},
        {"the tray's Quick Add", [&] { fakes.tray->chooseQuickAdd(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        capture.closeCapturePanel();
        shell->mainWindow()->hide();
        fakes.presented->clear();
        way.choose();
        EXPECT_TRUE(capture.capturePanelPresented());
        EXPECT_THAT(*fakes.presented, ElementsAre(true));
        EXPECT_TRUE(shell->mainWindow()->isVisible());
    }

    shell->mainWindow()->hide();
    fakes.presented->clear();
    fakes.tray->chooseShow();
    EXPECT_THAT(*fakes.presented, ElementsAre(true));
    EXPECT_TRUE(shell->mainWindow()->isVisible());
}

}  // namespace
}  // namespace qiro
