// Starting Qiro when nothing accepts: how the fake qiro beside kiv-mcp is
// started, how long kiv-mcp waits for the socket, and which listeners count.

#include "KivMcpHarness.h"

#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace kivmcp {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct LaunchCase {
    const char* name;
    std::optional<std::string> storeSetting;  // QIRO_STORE for kiv-mcp; "<dir>" is the installation
    std::optional<std::string> dataHome;      // XDG_DATA_HOME
};

std::optional<std::string> expand(const std::optional<std::string>& text, const std::string& folder) {
    if (!text)
        return std::nullopt;
    std::string result = *text;
    if (std::size_t at = result.find("<dir>"); at != std::string::npos)
        result.replace(at, 5, folder);
    return result;
}

void PrintTo(const LaunchCase& row, std::ostream* out) { *out << row.name; }

const LaunchCase kLaunchCases[] = {
    {"PassesTheStoreFileWhole", "<dir>/store/store.json", std::nullopt},
    {"PassesAnEmptyStoreSettingAsSet", "", std::nullopt},
    {"LeavesAnUnsetStoreSettingUnset", std::nullopt, "<dir>/data"},
};

class KivMcpLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(KivMcpLaunch, StartsQiroBesideItselfDetached) {
    const LaunchCase& row = GetParam();
    Installation installation;
    const std::optional<std::string> storeSetting = expand(row.storeSetting, installation.folder());
    std::vector<std::pair<std::string, std::string>> variables;
    if (storeSetting)
        variables.emplace_back("QIRO_STORE", *storeSetting);
    if (row.dataHome)
        variables.emplace_back("XDG_DATA_HOME", *expand(row.dataHome, installation.folder()));
    KivMcpRun run(installation, {environmentWith(variables)});

    ASSERT_TRUE(installation.waitForLaunch());
    const LaunchRecord record = installation.launchRecord();
    EXPECT_EQ(record.arguments, std::vector<std::string>{"--background"});
    EXPECT_EQ(record.storeSetting, storeSetting);
    EXPECT_NE(record.session, ::getsid(0)) << "Qiro must run in a session of its own";
    // Qiro must not hold the MCP client's pipes open.
    EXPECT_EQ(record.standardInput, "/dev/null");
    EXPECT_EQ(record.standardOutput, "/dev/null");
    EXPECT_EQ(record.standardError, "/dev/null");
    EXPECT_FALSE(run.waitForExit(0ms).has_value()) << "kiv-mcp should still be waiting for the socket";
}

INSTANTIATE_TEST_SUITE_P(, KivMcpLaunch, ::testing::ValuesIn(kLaunchCases),
                         [](const auto& info) { return std::string(info.param.name); });

RunOptions storeIn(const Installation& installation) {
    return {environmentWith({{"QIRO_STORE", installation.file("store.json")}})};
}

// The three waiting cases each take seconds of real time, so they run side by
// side; each is a plain function so its ASSERTs end only that case.

void listenerThreeSecondsAfterLaunchIsReached(const Installation& installation) {
    SCOPED_TRACE("listener three seconds after the launch");
    KivMcpRun run(installation, storeIn(installation));
    ASSERT_TRUE(installation.waitForLaunch());
    std::this_thread::sleep_for(3s);
    Listener listener(installation.file("mcp.sock"));
    expectRelaySession(listener, run);
}

void listenerSixSecondsAfterLaunchIsTooLate(const Installation& installation) {
    SCOPED_TRACE("listener six seconds after the launch");
    KivMcpRun run(installation, storeIn(installation));
    ASSERT_TRUE(installation.waitForLaunch());
    const auto launched = Clock::now();
    const std::optional<ExitStatus> status =
        run.waitForExit(std::chrono::duration_cast<milliseconds>(launched + 6s - Clock::now()));
    const auto waited = Clock::now() - launched;
    ASSERT_EQ(status, ExitStatus::code(1)) << "kiv-mcp should have given up before six seconds";
    EXPECT_GE(waited, 4500ms) << "kiv-mcp gave up long before about five seconds";
    EXPECT_EQ(run.errorOutput(), "kiv-mcp: Kiv didn't start.\n");
}

void missingQiroIsWaitedForAsUsual(const Installation& installation) {
    SCOPED_TRACE("no qiro beside kiv-mcp");
    const auto started = Clock::now();
    KivMcpRun run(installation, storeIn(installation));
    EXPECT_EQ(run.waitForExit(), ExitStatus::code(1));
    EXPECT_GE(Clock::now() - started, 4500ms) << "a failed start must not cut the wait short";
    EXPECT_EQ(run.errorOutput(), "kiv-mcp: Kiv didn't start.\n");
}

TEST(KivMcpWait, GivesQiroAboutFiveSeconds) {
    // All files are written before any process starts (see Installation).
    const Installation threeSeconds;
    const Installation sixSeconds;
    const Installation withoutQiro(Installation::FakeQiro::missing);

    std::thread first(listenerThreeSecondsAfterLaunchIsReached, std::cref(threeSeconds));
    std::thread second(listenerSixSecondsAfterLaunchIsTooLate, std::cref(sixSeconds));
    std::thread third(missingQiroIsWaitedForAsUsual, std::cref(withoutQiro));
    first.join();
    second.join();
    third.join();
}

// Only a listener running as our own user is Qiro: one of another user is
// treated like nothing listening, on the first attempt and while waiting.
TEST(KivMcpPeerCheck, ListenerOfAnotherUserDoesNotCount) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    Installation installation;
    const std::string socketPath = installation.file("mcp.sock");
    ForeignListener foreign(socketPath, otherUser(), 3, "not from Qiro\n");

    KivMcpRun run(installation, storeIn(installation));

    ASSERT_TRUE(foreign.waitUntilServed()) << "kiv-mcp should have connected to it three times";
    EXPECT_TRUE(installation.waitForLaunch()) << "the foreign listener was taken for Qiro";
    // Now Qiro, of our own user, takes over the path while kiv-mcp waits; the
    // session's reply check also shows the foreign greeting never got through.
    ::unlink(socketPath.c_str());
    Listener listener(socketPath);
    expectRelaySession(listener, run);
}

}  // namespace
}  // namespace kivmcp
