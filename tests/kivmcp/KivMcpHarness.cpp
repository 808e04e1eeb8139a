#include "KivMcpHarness.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <random>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kivmcp {

namespace {

using Clock = std::chrono::steady_clock;

// The test writes to pipes and sockets whose reader may be gone on purpose;
// that must fail a write, not kill the test. Children get the default back.
[[maybe_unused]] const bool kIgnoringBrokenPipes = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

[[noreturn]] void throwSystemError(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

int remainingMilliseconds(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void setNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Waits for `events` on fd until the deadline; false on timeout.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        int rc = ::poll(&entry, 1, remainingMilliseconds(deadline));
        if (rc > 0)
            return true;
        if (rc == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

bool writeAll(int fd, std::string_view bytes, milliseconds patience) {
    auto deadline = Clock::now() + patience;
    while (!bytes.empty()) {
        ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads until `count` bytes, the end of the stream, an error or the deadline.
std::string readUpTo(int fd, std::size_t count, milliseconds patience, bool* ended = nullptr) {
    auto deadline = Clock::now() + patience;
    std::string bytes;
    std::vector<char> block(65536);
    while (bytes.size() < count) {
        ssize_t got = ::read(fd, block.data(), std::min(block.size(), count - bytes.size()));
        if (got > 0) {
            bytes.append(block.data(), static_cast<std::size_t>(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLIN, deadline))
                break;
        } else {
            if (ended)
                *ended = true;
            break;
        }
    }
    return bytes;
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, std::string_view bytes, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        throwSystemError("can't create " + path);
    bool ok = writeAll(fd, bytes, kPatience);
    ::fchmod(fd, mode);
    ::close(fd);
    if (!ok)
        throwSystemError("can't write " + path);
}

// One copy of the built program per test process; installations link to it.
// Made by the first Installation, before any process is started.
const std::string& programCopy() {
    static TempFolder folder;
    static const std::string path = [] {
        std::string copy = folder.file("kiv-mcp");
        writeFile(copy, readFile(KIV_MCP_BINARY), 0755);
        return copy;
    }();
    return path;
}

// Stands in for Qiro: writes down its arguments, QIRO_STORE (set or not),
// its session and where its standard streams lead, then exits.
constexpr std::string_view kFakeQiro = R"(#!/bin/sh
here=$(dirname "$0")
fd0=$(readlink /proc/$$/fd/0)
fd1=$(readlink /proc/$$/fd/1)
fd2=$(readlink /proc/$$/fd/2)
{
  for argument in "$@"; do printf 'argument %s\n' "$argument"; done
  if [ "${QIRO_STORE+set}" = set ]; then printf 'store %s\n' "$QIRO_STORE"; else echo 'store-unset'; fi
  set -- $(cat /proc/$$/stat)
  printf 'session %s\n' "$6"
  printf 'fd0 %s\nfd1 %s\nfd2 %s\n' "$fd0" "$fd1" "$fd2"
} > "$here/launched.part"
mv "$here/launched.part" "$here/launched"
)";

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In a forked child: become `user` with raw system calls (the libc wrappers
// coordinate threads the child no longer has).
bool becomeUser(uid_t user) {
    return ::syscall(SYS_setgroups, 0, nullptr) == 0
        && ::syscall(SYS_setresgid, user, user, user) == 0
        && ::syscall(SYS_setresuid, user, user, user) == 0;
}

// What a child does to see `folder` as its root folder: every folder of the
// real root bound at the same name inside it, every symbolic link there made
// again (Debian's /bin, /lib... lead into /usr). Worked out before the fork,
// so the child only makes system calls.
struct RootPlan {
    std::string folder;
    std::vector<std::pair<std::string, std::string>> binds;  // real folder, its place inside
    std::string uidMap;  // "<uid> <uid> 1": oneself, when not root
    std::string gidMap;
};

RootPlan planRoot(const std::string& folder) {
    RootPlan plan;
    plan.folder = folder;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/")) {
        const std::string name = entry.path().filename().string();
        const std::string inside = folder + "/" + name;
        if (entry.is_symlink()) {
            std::filesystem::create_symlink(std::filesystem::read_symlink(entry.path()), inside);
        } else if (entry.is_directory()) {
            std::filesystem::create_directory(inside);
            plan.binds.emplace_back(entry.path().string(), inside);
        }
    }
    if (::geteuid() != 0) {
        plan.uidMap = std::to_string(::geteuid()) + " " + std::to_string(::geteuid()) + " 1\n";
        plan.gidMap = std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1\n";
    }
    return plan;
}

// In a forked child: one write of `text` to a /proc file.
bool writeProcFile(const char* path, const std::string& text) {
    const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CLOEXEC));
    if (fd < 0)
        return false;
    const bool written = ::syscall(SYS_write, fd, text.data(), text.size()) == static_cast<long>(text.size());
    ::syscall(SYS_close, fd);
    return written;
}

// In a forked child: a mount namespace of its own (in a user namespace of its
// own when not root, mapping only its own user and group), the plan's binds,
// then its folder as the root folder.
bool enterRoot(const RootPlan& plan) {
    if (!plan.uidMap.empty()) {
        if (::syscall(SYS_unshare, CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", plan.uidMap) || !writeProcFile("/proc/self/gid_map", plan.gidMap))
            return false;
    } else if (::syscall(SYS_unshare, CLONE_NEWNS) != 0) {
        return false;
    }
    // Nothing mounted here reaches the test's own namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const auto& [real, inside] : plan.binds) {
        if (::mount(real.c_str(), inside.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            return false;
    }
    return ::syscall(SYS_chroot, plan.folder.c_str()) == 0 && ::syscall(SYS_chdir, "/") == 0;
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long for the test: " + path);
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

int boundSocket(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throwSystemError("socket");
    sockaddr_un address = addressOf(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throwSystemError("can't bind " + path);
    }
    return fd;
}

}  // namespace

void PrintTo(const ExitStatus& status, std::ostream* out) {
    if (status.exited)
        *out << "exit code " << status.value;
    else
        *out << "killed by signal " << status.value;
}

// --- TempFolder

TempFolder::TempFolder() {
    char pattern[] = "/tmp/kivmcp-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        throwSystemError("mkdtemp");
    m_path = pattern;
    ::chmod(m_path.c_str(), 0755);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::file(std::string_view relative) const {
    return m_path + "/" + std::string(relative);
}

void makeFolders(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (std::filesystem::path p = folder; p.has_relative_path() && p.string().starts_with("/tmp/kivmcp-");
         p = p.parent_path())
        ::chmod(p.c_str(), 0755);
}

// --- Installation

Installation::Installation(FakeQiro qiro) {
    const std::string& copy = programCopy();
    if (::link(copy.c_str(), program().c_str()) != 0)
        writeFile(program(), readFile(copy), 0755);
    if (qiro == FakeQiro::present)
        writeFile(file("qiro"), kFakeQiro, 0755);
}

bool Installation::waitForLaunch(milliseconds patience) const {
    auto deadline = Clock::now() + patience;
    const std::string record = file("launched");
    for (;;) {
        if (::access(record.c_str(), F_OK) == 0)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(milliseconds{10});
    }
}

LaunchRecord Installation::launchRecord() const {
    LaunchRecord record;
    std::istringstream lines(readFile(file("launched")));
    std::string line;
    auto after = [&line](std::string_view prefix) { return line.substr(prefix.size()); };
    while (std::getline(lines, line)) {
        if (line.starts_with("argument "))
            record.arguments.push_back(after("argument "));
        else if (line.starts_with("store "))
            record.storeSetting = after("store ");
        else if (line.starts_with("session "))
            record.session = static_cast<pid_t>(std::stol(after("session ")));
        else if (line.starts_with("fd0 "))
            record.standardInput = after("fd0 ");
        else if (line.starts_with("fd1 "))
            record.standardOutput = after("fd1 ");
        else if (line.starts_with("fd2 "))
            record.standardError = after("fd2 ");
    }
    return record;
}

std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& overrides) {
    auto named = [](std::string_view entry, std::string_view name) {
        return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        bool dropped = named(text, "QIRO_STORE") || named(text, "XDG_DATA_HOME");
        for (const auto& [name, value] : overrides)
            dropped = dropped || named(text, name);
        if (!dropped)
            environment.emplace_back(text);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + "=" + value);
    return environment;
}

// --- KivMcpRun

KivMcpRun::KivMcpRun(const Installation& installation, RunOptions options) {
    int input[2], output[2], error[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(error, O_CLOEXEC) != 0)
        throwSystemError("pipe2");

    std::vector<std::string> argumentTexts{installation.program()};
    argumentTexts.insert(argumentTexts.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> arguments = nullTerminated(argumentTexts);
    std::vector<char*> environment = nullTerminated(options.environment);
    const std::string program = installation.program();
    std::optional<RootPlan> root;
    if (!options.rootFolder.empty())
        root = planRoot(options.rootFolder);

    m_pid = ::fork();
    if (m_pid < 0)
        throwSystemError("fork");
    if (m_pid == 0) {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &byDefault, nullptr);
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(error[1], STDERR_FILENO);
        if (root && !enterRoot(*root)) {
            constexpr std::string_view message = "test harness: no private root folder\n";
            ::syscall(SYS_write, STDERR_FILENO, message.data(), message.size());
            ::_exit(125);
        }
        if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0)
            ::_exit(126);
        if (options.user && !becomeUser(*options.user))
            ::_exit(126);
        ::execve(program.c_str(), arguments.data(), environment.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(error[1]);
    m_input = input[1];
    m_output = output[0];
    m_error = error[0];
    setNonBlocking(m_input);
    setNonBlocking(m_output);
    setNonBlocking(m_error);
}

KivMcpRun::~KivMcpRun() {
    kill();
    closeFd(m_input);
    closeFd(m_output);
    closeFd(m_error);
}

bool KivMcpRun::send(std::string_view bytes) {
    return m_input >= 0 && writeAll(m_input, bytes, kPatience);
}

void KivMcpRun::closeInput() { closeFd(m_input); }

void KivMcpRun::closeOutput() { closeFd(m_output); }

std::string KivMcpRun::receive(std::size_t count, milliseconds patience) {
    return m_output >= 0 ? readUpTo(m_output, count, patience) : std::string();
}

std::string KivMcpRun::errorOutput(milliseconds patience) {
    return readUpTo(m_error, SIZE_MAX, patience);
}

std::optional<ExitStatus> KivMcpRun::waitForExit(milliseconds patience) {
    auto deadline = Clock::now() + patience;
    while (!m_status) {
        int status = 0;
        pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_status = WIFEXITED(status) ? ExitStatus{true, WEXITSTATUS(status)}
                                         : ExitStatus{false, WTERMSIG(status)};
        } else if (done < 0 && errno != EINTR) {
            throwSystemError("waitpid");
        } else if (Clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(milliseconds{2});
        }
    }
    return m_status;
}

void KivMcpRun::kill() {
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        waitForExit(kPatience);
    }
}

// --- Connection

Connection::~Connection() { close(); }

Connection::Connection(Connection&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool Connection::send(std::string_view bytes) { return valid() && writeAll(m_fd, bytes, kPatience); }

std::string Connection::receive(std::size_t count, milliseconds patience) {
    return valid() ? readUpTo(m_fd, count, patience) : std::string();
}

bool Connection::waitForEnd(milliseconds patience) {
    bool ended = false;
    if (valid())
        readUpTo(m_fd, SIZE_MAX, patience, &ended);
    return ended;
}

void Connection::shutdownReading() {
    if (valid())
        ::shutdown(m_fd, SHUT_RD);
}

void Connection::close() { closeFd(m_fd); }

// --- Listener

Listener::Listener(std::string path) : m_path(std::move(path)) {
    m_fd = boundSocket(m_path);
    if (::listen(m_fd, 16) != 0) {
        ::close(m_fd);
        throwSystemError("can't listen at " + m_path);
    }
}

Listener::~Listener() {
    ::close(m_fd);
    ::unlink(m_path.c_str());
}

Connection Listener::accept(milliseconds patience) {
    if (!waitFor(m_fd, POLLIN, Clock::now() + patience))
        return Connection();
    int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return Connection(fd);
}

// --- ForeignListener

ForeignListener::ForeignListener(const std::string& path, uid_t user, int connections, std::string_view greeting)
    : m_path(path) {
    int fd = boundSocket(path);
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        throwSystemError("pipe2");
    const std::string text(greeting);
    m_pid = ::fork();
    if (m_pid < 0)
        throwSystemError("fork");
    if (m_pid == 0) {
        // The peer credentials a client sees are those of the process that
        // called listen(), so change user first.
        if (!becomeUser(user) || ::listen(fd, 16) != 0)
            ::_exit(2);
        char one = 1;
        if (::write(ready[1], &one, 1) != 1)
            ::_exit(2);
        for (int served = 0; served < connections; ++served) {
            int connection = ::accept(fd, nullptr, nullptr);
            if (connection < 0)
                ::_exit(3);
            ssize_t ignored = ::write(connection, text.data(), text.size());
            static_cast<void>(ignored);
            ::close(connection);
        }
        ::_exit(0);
    }
    ::close(fd);
    ::close(ready[1]);
    char one = 0;
    ssize_t got = ::read(ready[0], &one, 1);
    ::close(ready[0]);
    if (got != 1)
        throw std::runtime_error("the foreign listener did not start");
}

ForeignListener::~ForeignListener() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool ForeignListener::waitUntilServed(milliseconds patience) {
    auto deadline = Clock::now() + patience;
    while (m_pid > 0) {
        int status = 0;
        pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(milliseconds{5});
    }
    return false;
}

// --- helpers

bool privateRootsWork() {
    static const bool works = [] {
        const TempFolder folder;
        const RootPlan plan = planRoot(folder.path());
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
            ::_exit(enterRoot(plan) && ::access("/mcp.sock", F_OK) != 0 ? 0 : 1);
        int status = 0;
        return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return works;
}

void expectRelaySession(Listener& listener, KivMcpRun& run) {
    Connection connection = listener.accept();
    ASSERT_TRUE(connection.valid()) << "kiv-mcp did not connect";
    const std::string request = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})" "\n";
    const std::string reply = R"({"jsonrpc":"2.0","id":1,"result":{"tools":[]}})" "\n";
    ASSERT_TRUE(run.send(request));
    EXPECT_EQ(connection.receive(request.size()), request);
    ASSERT_TRUE(connection.send(reply));
    EXPECT_EQ(run.receive(reply.size()), reply);
    run.closeInput();
    EXPECT_EQ(run.waitForExit(), ExitStatus::code(0));
    EXPECT_EQ(run.errorOutput(), "");
}

uid_t userWithoutEntry() {
    for (uid_t candidate = 54321;; ++candidate) {
        if (::getpwuid(candidate) == nullptr)
            return candidate;
    }
}

uid_t otherUser() { return ::getuid() == 65534 ? 65533 : 65534; }

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::string folderForSocketPathOfLength(const std::string& folder, std::size_t bytes) {
    constexpr std::string_view kSocketName = "/mcp.sock";
    std::size_t used = folder.size() + 1 + kSocketName.size();
    if (used >= bytes)
        throw std::runtime_error("folder too long for a socket path of the asked length");
    std::size_t left = bytes - used;
    std::string name;
    // Three-byte and two-byte characters, so counting characters instead of
    // bytes would get the length wrong.
    while (left >= 5) {
        name += "\xE6\x97\xA5";  // U+65E5
        name += "\xC3\xA9";      // U+00E9
        left -= 5;
    }
    name.append(left, 'x');
    return folder + "/" + name;
}

}  // namespace kivmcp
