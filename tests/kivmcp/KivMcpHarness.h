#pragma once
// Black-box harness for the built kiv-mcp.
//
// An Installation is a temporary folder holding kiv-mcp and, beside it, a
// fake "qiro" script that records how it was started. A KivMcpRun is one
// running kiv-mcp with its three standard streams piped to the test. A
// Listener stands in for Qiro's MCP server at a socket path and hands out
// Connections. Every wait is bounded, so a faulty kiv-mcp fails a test
// instead of hanging it.
//
// Threads: each object is used by one thread at a time; different objects may
// be used from different threads (the slow launch cases run side by side).

#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace kivmcp {

using std::chrono::milliseconds;

// How long one step may take before a test gives up on it.
constexpr milliseconds kPatience{10000};

// How a process ended: with an exit code, or by a signal.
struct ExitStatus {
    bool exited = false;
    int value = 0;  // the exit code, or the signal number when !exited

    static ExitStatus code(int exitCode) { return {true, exitCode}; }
    bool operator==(const ExitStatus&) const = default;
};
void PrintTo(const ExitStatus& status, std::ostream* out);

// A fresh folder below /tmp (kept short so socket paths stay well under the
// limit), readable by every user; removed with its contents when destroyed.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // "<path>/<relative>"
    std::string file(std::string_view relative) const;

private:
    std::string m_path;
};

// Creates `folder` and its missing parents.
void makeFolders(const std::string& folder);

// How the fake qiro was started, as it wrote it down.
struct LaunchRecord {
    std::vector<std::string> arguments;
    std::optional<std::string> storeSetting;  // QIRO_STORE; absent when unset
    pid_t session = 0;
    std::string standardInput;  // what descriptors 0, 1 and 2 lead to
    std::string standardOutput;
    std::string standardError;
};

// kiv-mcp in a folder of its own, optionally with a fake "qiro" beside it.
// Create every Installation a test needs before starting processes from
// several threads: a file still open for writing cannot be executed.
class Installation {
public:
    enum class FakeQiro { present, missing };
    explicit Installation(FakeQiro qiro = FakeQiro::present);

    const std::string& folder() const { return m_folder.path(); }
    std::string file(std::string_view relative) const { return m_folder.file(relative); }
    std::string program() const { return file("kiv-mcp"); }

    // Whether the fake qiro has run; waits up to `patience` for it.
    bool waitForLaunch(milliseconds patience = kPatience) const;
    bool launched() const { return waitForLaunch(milliseconds{0}); }
    // Only after a launch.
    LaunchRecord launchRecord() const;

private:
    TempFolder m_folder;
};

// The test's own environment without the variables that choose the store
// folder, with `overrides` ("NAME", "value") added.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& overrides);

struct RunOptions {
    RunOptions(std::vector<std::string> variables = environmentWith({})) : environment(std::move(variables)) {}

    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    std::string workingFolder;       // empty: the test's own
    std::optional<uid_t> user;       // run as this user and group id (needs root)
    // Run with this folder as the root folder ("/"): the real root's folders
    // are bound into it, so kiv-mcp runs as usual while a path such as
    // "/mcp.sock" lands in the test's own folder. Empty: the real root. Only
    // where `privateRootsWork()`.
    std::string rootFolder;
};

// Whether this machine lets a child have a root folder of its own (a private
// mount namespace: as root, or inside a user namespace of its own otherwise).
bool privateRootsWork();

// One kiv-mcp process; killed on destruction if it is still running.
class KivMcpRun {
public:
    KivMcpRun(const Installation& installation, RunOptions options = {});
    ~KivMcpRun();
    KivMcpRun(const KivMcpRun&) = delete;
    KivMcpRun& operator=(const KivMcpRun&) = delete;

    // Writes all of `bytes` to its standard input; false when that failed.
    bool send(std::string_view bytes);
    void closeInput();
    // Closes the test's reading end of its standard output.
    void closeOutput();
    // Reads its standard output until `count` bytes came, the stream ended or
    // `patience` ran out.
    std::string receive(std::size_t count, milliseconds patience = kPatience);
    // Its standard error up to the end (read after it exited).
    std::string errorOutput(milliseconds patience = kPatience);

    // Nothing when it still runs after `patience`.
    std::optional<ExitStatus> waitForExit(milliseconds patience = kPatience);
    void kill();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_error = -1;
    std::optional<ExitStatus> m_status;
};

// A connection accepted by a Listener; closed on destruction.
class Connection {
public:
    explicit Connection(int fd = -1) : m_fd(fd) {}
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;

    bool valid() const { return m_fd >= 0; }
    bool send(std::string_view bytes);
    std::string receive(std::size_t count, milliseconds patience = kPatience);
    // True when the peer ended the stream within `patience`; data before the
    // end is read and dropped.
    bool waitForEnd(milliseconds patience = kPatience);
    void shutdownReading();
    void close();

private:
    int m_fd;
};

// A stream socket listening at `path` as the test's own user; the socket file
// is removed on destruction.
class Listener {
public:
    explicit Listener(std::string path);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // An invalid Connection when nobody connected within `patience`.
    Connection accept(milliseconds patience = kPatience);

private:
    std::string m_path;
    int m_fd = -1;
};

// A listener at `path` that runs as another user (`user`): it accepts
// `connections` connections, writes `greeting` on each, and exits. Needs root.
class ForeignListener {
public:
    ForeignListener(const std::string& path, uid_t user, int connections, std::string_view greeting);
    ~ForeignListener();
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    // Whether it accepted all its connections within `patience`.
    bool waitUntilServed(milliseconds patience = kPatience);

private:
    std::string m_path;
    pid_t m_pid = -1;
};

// Expects one relay session through the next connection to `listener`: a
// request passes to the listener, a reply passes back, and the end of
// standard input then ends kiv-mcp with status 0 and nothing on standard error.
void expectRelaySession(Listener& listener, KivMcpRun& run);

// A user id that has no entry in the user database.
uid_t userWithoutEntry();
// A user id other than ours that does have an entry.
uid_t otherUser();

// Bytes 0..255 in a fixed pseudo-random order, `size` of them.
std::string randomBytes(std::size_t size, unsigned seed);

// "<folder>/<name>/mcp.sock" made exactly `bytes` long with a name of
// multi-byte characters, "<folder>/<name>" being returned.
std::string folderForSocketPathOfLength(const std::string& folder, std::size_t bytes);

}  // namespace kivmcp
