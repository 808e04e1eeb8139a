// Crash safety: a child process saves a chain of store states in a loop and is
// killed with SIGKILL at random moments after its first save. After every kill
// the store file must open, pass SQLite's integrity check, and hold exactly one
// of the states the child committed: the last one it reported, or the one it
// was committing.
//
// The child is this test binary itself, run with a filter that selects the
// disabled writer test below.

#include "PersistenceTestSupport.h"
#include "StoreStates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qiro {
namespace {

constexpr const char* kStoreVariable = "QIRO_CRASH_WRITER_STORE";
constexpr int kKills = 60;

// The child: continues the chain from whatever state the file holds and prints
// each state number once its save has committed.
TEST(CrashWriterChild, DISABLED_SavesUntilKilled) {
    const char* path = std::getenv(kStoreVariable);
    if (!path) GTEST_SKIP() << "run by CrashSafetyTest only";
    auto db = testing::openStore(QString::fromUtf8(path), SystemClock::shared());
    const CivilCalendar calendar = testing::berlin();
    Snapshot current = db->load(calendar);
    int number = testing::stateNumber(current).value_or(-1);
    ASSERT_GE(number, 0);
    for (int round = 0; round < 100000; ++round) {
        Snapshot next = testing::storeState(number + 1);
        db->transaction(current, next, Step::user(), calendar);
        current = std::move(next);
        ++number;
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
}

struct ChildRun {
    int lastReported = -1;
    bool killed = false;
};

// Runs the writer child on `store` for `lifetime`, then kills it.
ChildRun runChild(const QString& store, std::chrono::microseconds lifetime) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const std::string filter = "--gtest_filter=CrashWriterChild.DISABLED_SavesUntilKilled";
    const std::string variable = std::string(kStoreVariable) + "=" + store.toStdString();
    std::vector<std::string> environment{variable, "TZ=UTC"};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char also[] = "--gtest_also_run_disabled_tests";
    std::vector<char*> argv{exe, const_cast<char*>(filter.c_str()), also, nullptr};

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    close(channel[1]);
    // The lifetime counts from the child's first committed save, so a slow
    // start on a busy machine does not turn the kills into kills before work.
    std::string output;
    char buffer[4096];
    const auto firstReport = [&output] {
        for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
            if (std::isdigit(static_cast<unsigned char>(output[start]))) return true;
        return false;
    };
    while (!firstReport()) {
        pollfd ready{channel[0], POLLIN, 0};
        if (poll(&ready, 1, 30'000) <= 0) break;  // no report in 30 s: kill it anyway
        const ssize_t n = read(channel[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    std::this_thread::sleep_for(lifetime);
    ChildRun run;
    run.killed = kill(pid, SIGKILL) == 0;
    int status = 0;
    waitpid(pid, &status, 0);
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    // gtest's own lines start with '[' or 'N' ("Note: ..."); the writer's are numbers.
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string::npos) break;  // a line cut by the kill
        const std::string line = output.substr(start, end - start);
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) run.lastReported = std::stoi(line);
        start = end + 1;
    }
    return run;
}

TEST(CrashSafetyTest, KilledWriterAlwaysLeavesACommittedState) {
    testing::StoreFolder folder;
    const QString store = folder.storePath();
    const CivilCalendar calendar = testing::berlin();
    testing::openStore(store)->importSnapshot(testing::storeState(0), calendar);

    std::mt19937 random(20250310);
    std::uniform_int_distribution<int> lifetimeMicros(2'000, 120'000);
    int committed = 0;
    int killsDuringWork = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const ChildRun run = runChild(store, std::chrono::microseconds(lifetimeMicros(random)));
        ASSERT_TRUE(run.killed) << "the writer ended on its own in round " << kill;

        std::shared_ptr<StoreDatabase> db;
        ASSERT_NO_THROW(db = testing::openStore(store)) << "round " << kill;
        EXPECT_EQ(testing::queryText(db->sql(), "PRAGMA integrity_check"), QStringLiteral("ok")) << "round " << kill;
        const Snapshot loaded = db->load(calendar);
        const std::optional<int> number = testing::stateNumber(loaded);
        ASSERT_TRUE(number.has_value()) << "round " << kill;
        const int reported = std::max(run.lastReported, committed);
        EXPECT_TRUE(*number == reported || *number == reported + 1)
            << "round " << kill << ": file holds state " << *number << ", child reported " << run.lastReported;
        EXPECT_EQ(loaded, testing::storeState(*number)) << "round " << kill;
        if (*number > committed) ++killsDuringWork;
        committed = *number;
    }
    EXPECT_GT(committed, kKills) << "the writer should have made progress";
    EXPECT_GT(killsDuringWork, kKills / 2);
}

}  // namespace
}  // namespace qiro
