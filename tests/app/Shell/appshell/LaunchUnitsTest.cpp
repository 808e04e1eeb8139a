// Task links, the launch timer and the shell's environment switches.

#include "app/support/AppTestSupport.h"

#include "Qiro/Platform/LaunchTimer.h"
#include "Qiro/Shell/ShellEnvironment.h"
#include "Qiro/Base/TaskLink.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::ElementsAre;

TEST(TaskLink, OnlyTaskLinksWithAValidIdAreRead) {
    const QUuid id = QUuid::fromString(QStringLiteral("9101ECE0-5669-8B67-BDB6-A67B5506C15C"));
    struct Case {
        const char* link;
        bool accepted;
    };
    const Case cases[] = {
        {"kiv://task/9101ECE0-5669-8B67-BDB6-A67B5506C15C", true},
        {"kiv://task/9101ece0-5669-8b67-bdb6-a67b5506c15c", true},
        {"KIV://TASK/9101ECE0-5669-8B67-BDB6-A67B5506C15C", true},
        {"kiv://task/{9101ECE0-5669-8B67-BDB6-A67B5506C15C}", false},  // braces are no URL characters
        {"kiv://task/x/9101ECE0-5669-8B67-BDB6-A67B5506C15C", true},  // the last component names the task
        {"kiv://task/9101ECE0-5669-8B67-BDB6-A67B5506C15C?x=1", true},
        {"kiv://project/9101ECE0-5669-8B67-BDB6-A67B5506C15C", false},
        {"https://task/9101ECE0-5669-8B67-BDB6-A67B5506C15C", false},
        {"kiv:task/9101ECE0-5669-8B67-BDB6-A67B5506C15C", false},
        {"kiv://task/", false},
        {"kiv://task/9101ECE0-5669-8B67-BDB6-A67B5506C15C/", false},
        {"kiv://task/not-a-uuid", false},
        {"kiv://task/00000000-0000-0000-0000-000000000000", false},
        {"kiv://task/9101ECE0-5669-8B67-BDB6-A67B5506C15", false},
        {"", false},
        {"--background", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::optional<QUuid> read = taskIdFromLink(QString::fromUtf8(c.link));
        EXPECT_EQ(read.has_value(), c.accepted);
        if (read) {
            EXPECT_EQ(*read, id);
        }
    }
    EXPECT_EQ(taskLink(id), QStringLiteral("kiv://task/9101ECE0-5669-8B67-BDB6-A67B5506C15C"));
    EXPECT_EQ(taskIdFromLink(taskLink(id)), id);
}

class LaunchTimerTest : public ::testing::Test {
protected:
    void TearDown() override { LaunchTimer::reset(false); }
};

// Marks and intervals print in the order recorded with one decimal; a mark
// counts from "main", an interval its own length; view bodies are summed into
// the last line and stop counting after the first frame. On a clock the test
// moves, so every number is known.
TEST_F(LaunchTimerTest, PrintsEntriesInOrderWithTheSummedViewBodyLast) {
    qint64 now = 7'000'000'000;  // any origin
    const auto pass = [&](double ms) { now += qint64(ms * 1e6); };
    LaunchTimer::reset(true, [&] { return now; });
    LaunchTimer::mark("main");
    pass(2.25);
    {
        LaunchTimer::Scope store("store load");
        pass(10.04);
    }
    const int value = LaunchTimer::measureViewBody("view body", [&] {
        pass(3);
        return 42;
    });
    EXPECT_EQ(value, 42);
    LaunchTimer::interval("view body", [&] { pass(1.5); });
    pass(5);
    LaunchTimer::noteFirstFrame();
    pass(1);
    LaunchTimer::noteFirstFrame();  // once only
    LaunchTimer::interval("view body", [&] { pass(7); });  // after the first frame: not counted
    {
        LaunchTimer::Scope after("after first frame");
        pass(4);
    }

    EXPECT_THAT(LaunchTimer::lines(),
                ElementsAre("launch main 0.0", "launch store load 10.0", "launch first frame 21.8",
                            "launch after first frame 4.0", "launch view body 4.5"));
}

TEST_F(LaunchTimerTest, OutsideAMeasurementNothingIsRecordedAndWorkStillRuns) {
    LaunchTimer::reset(false);
    LaunchTimer::mark("main");
    { LaunchTimer::Scope store("store load"); }
    int runs = 0;
    LaunchTimer::interval("view body", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(LaunchTimer::lines().isEmpty());
}

TEST(ShellEnvironment, ReadsSwitchesAndSecondsWithFallbacks) {
    struct Case {
        const char* name;
        std::optional<QByteArray> launchOnly, releaseAfter, qaDelay, holdHidden;
        bool expectLaunchOnly;
        double expectRelease, expectDelay;
        bool expectHidden;
    };
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 120, 0, false},
        {"set", "1", "5", "2.5", "yes", true, 5, 2.5, true},
        {"zero flags", "0", "0", "0", "0", false, 0, 0, false},
        {"unreadable numbers", "", "soon", "-3", "", false, 120, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnv a("QIRO_LAUNCH_ONLY", c.launchOnly);
        test::ScopedEnv b("QIRO_RELEASE_AFTER", c.releaseAfter);
        test::ScopedEnv d("QIRO_QA_DELAY", c.qaDelay);
        test::ScopedEnv e("QIRO_HOLD_HIDDEN", c.holdHidden);
        const ShellEnvironment env = ShellEnvironment::read();
        EXPECT_EQ(env.launchOnly, c.expectLaunchOnly);
        EXPECT_EQ(env.releaseAfterSeconds, c.expectRelease);
        EXPECT_EQ(env.qaDelaySeconds, c.expectDelay);
        EXPECT_EQ(env.holdHidden, c.expectHidden);
    }
}

}  // namespace
}  // namespace qiro
