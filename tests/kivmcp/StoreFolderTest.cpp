// Where kiv-mcp looks for "mcp.sock": QIRO_STORE, XDG_DATA_HOME or the home
// folder ($HOME, else the user database's), and the limit on the socket
// path's length.

#include "KivMcpHarness.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace kivmcp {
namespace {

constexpr char kRootSocket[] = "/mcp.sock";

std::string expand(const std::string& text, const std::string& folder) {
    std::string result = text;
    for (std::size_t at; (at = result.find("<dir>")) != std::string::npos;)
        result.replace(at, 5, folder);
    return result;
}

std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

struct StoreFolderCase {
    const char* name;
    std::optional<std::string> storeSetting;  // QIRO_STORE; "<dir>" is the test's folder
    std::optional<std::string> dataHome;      // XDG_DATA_HOME
    std::string socketPath;                   // where kiv-mcp must connect
    std::vector<std::string> arguments = {};
};

void PrintTo(const StoreFolderCase& row, std::ostream* out) { *out << row.name; }

const StoreFolderCase kStoreFolderCases[] = {
    {"StoreFileByFullPath", "<dir>/store/store.json", std::nullopt, "<dir>/store/mcp.sock"},
    {"StoreSettingEndingInSlash", "<dir>/store/", std::nullopt, "<dir>/store/mcp.sock"},
    {"StoreSettingBeatsDataHome", "<dir>/store/store.json", "<dir>/data", "<dir>/store/mcp.sock"},
    {"NonAsciiStoreFolder", "<dir>/T\xC3\xA2\x63hes \xE6\x97\xA5/store.json", std::nullopt,
     "<dir>/T\xC3\xA2\x63hes \xE6\x97\xA5/mcp.sock"},
    {"AbsoluteDataHome", std::nullopt, "<dir>/data", "<dir>/data/Qiro/mcp.sock"},
    {"AbsoluteDataHomeEndingInSlash", std::nullopt, "<dir>/data/", "<dir>/data/Qiro/mcp.sock"},
    {"ArgumentsAreIgnored", "<dir>/store/store.json", std::nullopt, "<dir>/store/mcp.sock",
     {"--help", "--version", "<dir>/other/store.json"}},
    // A value without "/" names no folder: the socket is "/mcp.sock", not one
    // relative to the working folder.
    {"BareStoreName", "store.json", std::nullopt, kRootSocket},
    {"EmptyStoreSettingCountsAsSet", "", "<dir>/data", kRootSocket},
    {"StoreFileInRootFolder", "/store.json", std::nullopt, kRootSocket},
};

class KivMcpStoreFolder : public ::testing::TestWithParam<StoreFolderCase> {};

TEST_P(KivMcpStoreFolder, ConnectsToTheSocketInTheStoreFolder) {
    const StoreFolderCase& row = GetParam();
    Installation installation;
    const std::string dir = installation.folder();
    std::string socketPath = expand(row.socketPath, dir);
    // The machine's own root folder stays untouched: kiv-mcp gets a root
    // folder of the test's own, where the listener waits.
    std::string rootFolder;
    if (socketPath == kRootSocket) {
        if (!privateRootsWork())
            GTEST_SKIP() << "this machine gives no private mount namespace for a root folder of the test's own";
        rootFolder = installation.file("root");
        makeFolders(rootFolder);
        socketPath = rootFolder + kRootSocket;
    }
    if (const std::string parent = parentOf(socketPath); !parent.empty())
        makeFolders(parent);
    Listener listener(socketPath);
    // Catches a store folder taken relative to the working folder.
    Listener decoy(installation.file("mcp.sock"));

    std::vector<std::pair<std::string, std::string>> variables;
    if (row.storeSetting)
        variables.emplace_back("QIRO_STORE", expand(*row.storeSetting, dir));
    if (row.dataHome)
        variables.emplace_back("XDG_DATA_HOME", expand(*row.dataHome, dir));
    RunOptions options{environmentWith(variables)};
    for (const std::string& argument : row.arguments)
        options.arguments.push_back(expand(argument, dir));
    options.workingFolder = dir;
    options.rootFolder = rootFolder;
    KivMcpRun run(installation, options);

    expectRelaySession(listener, run);
    EXPECT_FALSE(decoy.accept(milliseconds{0}).valid());
    EXPECT_FALSE(installation.launched()) << "Qiro was started although the socket accepted";
}

INSTANTIATE_TEST_SUITE_P(, KivMcpStoreFolder, ::testing::ValuesIn(kStoreFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PathLengthCase {
    const char* name;
    std::size_t bytes;  // of "<store folder>/mcp.sock" in UTF-8
    bool accepted;
};

void PrintTo(const PathLengthCase& row, std::ostream* out) { *out << row.name; }

const PathLengthCase kPathLengthCases[] = {
    {"LongestAcceptedIs103Bytes", 103, true},
    {"Refuses104Bytes", 104, false},
    {"Refuses107BytesThatLinuxCouldTake", 107, false},
};

class KivMcpSocketPathLength : public ::testing::TestWithParam<PathLengthCase> {};

TEST_P(KivMcpSocketPathLength, CountsUtf8Bytes) {
    const PathLengthCase& row = GetParam();
    Installation installation;
    const std::string folder = folderForSocketPathOfLength(installation.folder(), row.bytes);
    const std::string socketPath = folder + "/mcp.sock";
    ASSERT_EQ(socketPath.size(), row.bytes);
    makeFolders(folder);
    Listener listener(socketPath);

    KivMcpRun run(installation, {environmentWith({{"QIRO_STORE", folder + "/store.json"}})});

    if (row.accepted) {
        expectRelaySession(listener, run);
    } else {
        EXPECT_EQ(run.waitForExit(), ExitStatus::code(1));
        EXPECT_EQ(run.errorOutput(), "kiv-mcp: Kiv's folder path is too long for a socket.\n");
        EXPECT_FALSE(listener.accept(milliseconds{0}).valid()) << "no connection may be attempted";
    }
    EXPECT_FALSE(installation.launched());
}

INSTANTIATE_TEST_SUITE_P(, KivMcpSocketPathLength, ::testing::ValuesIn(kPathLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without QIRO_STORE and with no absolute XDG_DATA_HOME, the folder is under
// $HOME, as Qiro's own store folder, settings and caches are: a relative
// XDG_DATA_HOME steers nothing.
TEST(KivMcpHomeFolder, FollowsHomeAsQiroDoes) {
    Installation installation;
    const std::string dir = installation.folder();
    makeFolders(dir + "/home/.local/share/Qiro");
    makeFolders(dir + "/relative/data/Qiro");
    Listener listener(dir + "/home/.local/share/Qiro/mcp.sock");
    Listener relativeDecoy(dir + "/relative/data/Qiro/mcp.sock");

    RunOptions options{environmentWith({{"HOME", dir + "/home"}, {"XDG_DATA_HOME", "relative/data"}})};
    options.workingFolder = dir;
    KivMcpRun run(installation, options);

    expectRelaySession(listener, run);
    EXPECT_FALSE(relativeDecoy.accept(milliseconds{0}).valid());
    EXPECT_FALSE(installation.launched());
}

// A HOME that is no absolute path names no home: the user database's is used.
TEST(KivMcpHomeFolder, ARelativeHomeFallsBackToTheUserDatabase) {
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr) << "the test's own user has no entry";
    const std::string realSocket = std::string(entry->pw_dir) + "/.local/share/Qiro/mcp.sock";
    if (::access(realSocket.c_str(), F_OK) == 0)
        GTEST_SKIP() << "a Qiro of this user may be listening at ~/.local/share/Qiro/mcp.sock";

    Installation installation;
    const std::string dir = installation.folder();
    makeFolders(dir + "/home/.local/share/Qiro");
    Listener homeDecoy(dir + "/home/.local/share/Qiro/mcp.sock");

    RunOptions options{environmentWith({{"HOME", "home"}})};
    options.workingFolder = dir;
    KivMcpRun run(installation, options);

    // Nothing listens at the real folder, so kiv-mcp starts Qiro and waits.
    ASSERT_TRUE(installation.waitForLaunch());
    EXPECT_FALSE(installation.launchRecord().storeSetting.has_value());
    EXPECT_FALSE(homeDecoy.accept(milliseconds{0}).valid());
}

TEST(KivMcpHomeFolder, UserWithoutDatabaseEntryGetsAClearMessage) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a user without an entry";
    Installation installation;
    RunOptions options{environmentWith({{"HOME", ""}})};
    options.user = userWithoutEntry();
    KivMcpRun run(installation, options);

    EXPECT_EQ(run.waitForExit(), ExitStatus::code(1));
    EXPECT_EQ(run.errorOutput(), "kiv-mcp: Kiv can't find your home folder in the user database.\n");
    EXPECT_FALSE(installation.launched());
}

}  // namespace
}  // namespace kivmcp
