// kiv-mcp: the MCP server an MCP client starts, standing in front of Qiro.
//
// It finds the store folder, connects to the stream socket "mcp.sock" there
// (starting Qiro and waiting for it when nothing accepts), and then copies
// bytes both ways unchanged: standard input to the socket, the socket to
// standard output. It understands nothing of what it relays.
//
// Exit status: 0 when either stream ends or a read or write fails; 1 after
// the one line "kiv-mcp: <message>" on standard error. Arguments are ignored.
//
// Threads: the main thread resolves, connects and then relays socket ->
// standard output; one more thread relays standard input -> socket. They share
// only the socket descriptor, each owns its buffer, and either may end the
// process. No locks, blocking I/O, no polling.

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Each relay reads and writes blocks of at most this size through one buffer.
constexpr std::size_t kBlockSize = 65536;

// The limit of the socket path in UTF-8 bytes. The BSDs' path field holds
// 104 bytes with the terminating zero, Linux's 108; keeping the smaller limit
// means a store folder is accepted or refused alike on every system.
constexpr std::size_t kMaxSocketPath = 103;
static_assert(kMaxSocketPath < sizeof(sockaddr_un::sun_path),
              "the path and its terminating zero must fit the address record");

// After starting Qiro: this many attempts, each after a sleep of the gap,
// so Qiro has about five seconds to start listening.
constexpr int kLaunchAttempts = 50;
constexpr long kAttemptGapNanoseconds = 100'000'000;

// Writes "kiv-mcp: <message>" and a newline to standard error in one call and
// exits with status 1. Only called before the relay thread exists.
[[noreturn]] void fail(std::string_view message) {
    std::string line = "kiv-mcp: ";
    line += message;
    line += '\n';
    ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    static_cast<void>(written);  // nothing more to do if standard error is gone
    std::exit(1);
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::string withoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

// $HOME when it is an absolute path, as Qiro (and the settings and caches it
// keeps under the XDG base directories) takes it, else the home folder of the
// real user id as the user database has it.
std::string homeFolder() {
    std::optional<std::string> home = environmentValue("HOME");
    if (home && !home->empty() && home->front() == '/')
        return *home;
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> scratch(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    int rc;
    while ((rc = ::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found)) == ERANGE)
        scratch.resize(scratch.size() * 2);
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0')
        fail("Kiv can't find your home folder in the user database.");
    return found->pw_dir;
}

// The folder that holds "mcp.sock".
//
// QIRO_STORE, when set (even to the empty text), names the store file and
// its folder is the store folder: everything before the last "/". A value
// without "/" (a bare name, or empty) gives the empty folder, and so the
// socket "/mcp.sock"; a value ending in "/" gives the value without it.
// Unset: $XDG_DATA_HOME/Qiro when XDG_DATA_HOME is absolute, else
// "<home>/.local/share/Qiro" - the same folder Qiro itself picks.
std::string storeFolder(const std::optional<std::string>& storeSetting) {
    if (storeSetting) {
        std::size_t slash = storeSetting->rfind('/');
        return slash == std::string::npos ? std::string() : storeSetting->substr(0, slash);
    }
    std::optional<std::string> dataHome = environmentValue("XDG_DATA_HOME");
    if (dataHome && !dataHome->empty() && dataHome->front() == '/')
        return withoutTrailingSlashes(*dataHome) + "/Qiro";
    return withoutTrailingSlashes(homeFolder()) + "/.local/share/Qiro";
}

// Accepts only a listener that runs as our own user: anyone else able to
// bind the path must not receive the client's messages or answer them.
bool peerIsOurUser(int socketFd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::getuid();
}

// One connection attempt. Returns the connected descriptor, or -1 when nothing
// (or nothing of ours) accepts at the path.
int connectStoreSocket(const std::string& socketPath) {
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);  // so a zero byte always ends the path
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());

    int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return -1;
    if (::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || !peerIsOurUser(socketFd)) {
        ::close(socketFd);
        return -1;
    }
    return socketFd;
}

// Starts "qiro" from our own folder with "--background" and our environment
// (QIRO_STORE included exactly when it is set). It runs detached: in a session
// of its own, its standard streams on /dev/null so it never holds the client's
// pipes open, and adopted by init through an intermediate child that we reap,
// so it outlives us and never lingers as our zombie. Whether the start worked
// is not examined: the waiting attempts tell.
void startQiro() {
    char ownPath[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", ownPath, sizeof ownPath);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof ownPath)
        return;
    std::string program(ownPath, static_cast<std::size_t>(length));
    std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return;
    program.erase(slash + 1);
    program += "qiro";

    char name[] = "qiro";
    char background[] = "--background";
    char* const arguments[] = {name, background, nullptr};

    pid_t intermediate = ::fork();
    if (intermediate == 0) {
        ::setsid();
        if (::fork() == 0) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDIN_FILENO);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
                if (null > STDERR_FILENO)
                    ::close(null);
            }
            ::execve(program.c_str(), arguments, environ);
            ::_exit(127);
        }
        ::_exit(0);
    }
    if (intermediate > 0) {
        while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

// Starts Qiro and waits for its socket. Returns the connected descriptor;
// fails when nothing of ours accepts within the attempts.
int launchApp(const std::string& socketPath) {
    startQiro();
    for (int attempt = 0; attempt < kLaunchAttempts; ++attempt) {
        timespec gap{0, kAttemptGapNanoseconds};
        while (::nanosleep(&gap, &gap) != 0 && errno == EINTR) {
        }
        int socketFd = connectStoreSocket(socketPath);
        if (socketFd >= 0)
            return socketFd;
    }
    fail("Kiv didn't start.");
}

// Copies from source to destination until a stream ends or a read or write
// fails, then ends the whole process with status 0: bytes the other direction
// has read but not yet written are not delivered. _exit, because the other
// thread is still running and nothing is left in stdio buffers.
[[noreturn]] void relay(int source, int destination) {
    std::unique_ptr<char[]> buffer(new char[kBlockSize]());
    for (;;) {
        ssize_t got = ::read(source, buffer.get(), kBlockSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            ::_exit(0);
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(destination, buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                ::_exit(0);
            done += put;
        }
    }
}

// A client that started us with a standard stream closed would otherwise see
// that number reused by the socket, and the relay would talk to itself.
void keepStandardStreamsOpen() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
    }
}

}  // namespace

int main() {
    keepStandardStreamsOpen();

    const std::optional<std::string> storeSetting = environmentValue("QIRO_STORE");
    const std::string socketPath = storeFolder(storeSetting) + "/mcp.sock";
    if (socketPath.size() > kMaxSocketPath)
        fail("Kiv's folder path is too long for a socket.");

    int socketFd = connectStoreSocket(socketPath);
    if (socketFd < 0)
        socketFd = launchApp(socketPath);

    // A reader that went away must end us with status 0 like any other end of
    // a stream, not kill us with SIGPIPE. Set only now, after Qiro may have
    // been started, so Qiro does not inherit the ignored signal.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        std::thread(relay, STDIN_FILENO, socketFd).detach();
    } catch (const std::exception&) {
        fail("Kiv's relay couldn't start.");
    }
    relay(socketFd, STDOUT_FILENO);
}
