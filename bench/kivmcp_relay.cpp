// Relay speed of kiv-mcp, side by side with socat ("socat STDIO
// UNIX-CONNECT:<path>") on the same kind of listener in the same run.
//
// Each benchmark runs once per program, named "<benchmark>/kiv-mcp" and
// "<benchmark>/socat". The relay process is started once per benchmark with
// its standard input and output on pipes to this process, and a listener
// thread of this process stands in for Qiro's MCP server at the socket.
//
//   ClientToQiro  throughput from standard input to the socket: per iteration
//                 16 MiB are written to the relay's input; the listener reads
//                 them all and answers one byte (bytes_per_second).
//   QiroToClient  throughput from the socket to standard output: per
//                 iteration a one-byte request makes the listener write
//                 16 MiB, read back from the relay's output (bytes_per_second).
//   RoundTrip     latency of one 200-byte message to the listener and its
//                 200-byte echo back (time per iteration is the mean;
//                 p50_us and p99_us give the median and 99th percentile).
//
// Timings are wall-clock (the work happens in other processes and threads).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kBulk = 16 * 1024 * 1024;  // bytes per throughput iteration
constexpr std::size_t kMessage = 200;            // bytes of a round-trip message
constexpr std::size_t kBlock = 65536;            // this process's own read size

enum class Program { kivMcp, socat };
enum class ListenerMode { sink, source, echo };

[[noreturn]] void die(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Reads exactly `size` bytes into `buffer` (or drops them when it is small);
// false at the end of the stream.
bool readExactly(int fd, char* buffer, std::size_t bufferSize, std::size_t size) {
    while (size > 0) {
        ssize_t got = ::read(fd, buffer, std::min(bufferSize, size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// A private folder with a copy of kiv-mcp and nothing called "qiro" beside it,
// so a relay that failed to connect could never start the real program.
class Workspace {
public:
    Workspace() {
        char pattern[] = "/tmp/kivmcp-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            die("mkdtemp");
        m_folder = pattern;
        std::filesystem::copy_file(KIV_MCP_BINARY, program());
        ::chmod(program().c_str(), 0755);
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string program() const { return m_folder + "/kiv-mcp"; }
    std::string storeFile() const { return m_folder + "/store.json"; }
    std::string socketPath() const { return m_folder + "/mcp.sock"; }

private:
    std::string m_folder;
};

Workspace& workspace() {
    static Workspace instance;
    return instance;
}

// The listener and one relay process connected to it.
class RelaySession {
public:
    RelaySession(Program program, ListenerMode mode) : m_mode(mode) {
        const std::string path = workspace().socketPath();
        ::unlink(path.c_str());
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 4) != 0)
            die("listener at " + path);
        m_server = std::thread([this] { serve(); });
        spawn(program, path);
    }

    ~RelaySession() {
        ::close(m_input);  // both relays end when their input ends
        std::vector<char> drain(kBlock);
        while (::read(m_output, drain.data(), drain.size()) > 0) {
        }
        ::close(m_output);
        ::waitpid(m_pid, nullptr, 0);
        m_server.join();
        ::close(m_listener);
        ::unlink(workspace().socketPath().c_str());
    }

    int input() const { return m_input; }
    int output() const { return m_output; }

private:
    void spawn(Program program, const std::string& path) {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            die("pipe2");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // This process ignores SIGPIPE; the relay gets the default back.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> texts;
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::strncmp(*entry, "QIRO_STORE=", 11) != 0)
                environment.emplace_back(*entry);
        environment.push_back("QIRO_STORE=" + workspace().storeFile());
        if (program == Program::kivMcp)
            texts = {workspace().program()};
        else
            texts = {"socat", "STDIO", "UNIX-CONNECT:" + path};
        std::vector<char*> arguments, variables;
        for (std::string& text : texts)
            arguments.push_back(text.data());
        arguments.push_back(nullptr);
        for (std::string& text : environment)
            variables.push_back(text.data());
        variables.push_back(nullptr);

        int rc = program == Program::kivMcp
            ? ::posix_spawn(&m_pid, arguments[0], &actions, &attributes, arguments.data(), variables.data())
            : ::posix_spawnp(&m_pid, arguments[0], &actions, &attributes, arguments.data(), variables.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(input[0]);
        ::close(output[1]);
        m_input = input[1];
        m_output = output[0];
        if (rc != 0) {
            errno = rc;
            die(std::string("can't start ") + arguments[0]);
        }
    }

    // Runs on its own thread until the relay closes the connection.
    void serve() {
        int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        std::vector<char> buffer(kBlock);
        const std::string bulk(kBulk, 'q');
        char one = 1;
        for (bool open = true; open;) {
            switch (m_mode) {
            case ListenerMode::sink:
                open = readExactly(connection, buffer.data(), buffer.size(), kBulk)
                    && writeAll(connection, &one, 1);
                break;
            case ListenerMode::source:
                open = readExactly(connection, buffer.data(), buffer.size(), 1)
                    && writeAll(connection, bulk.data(), bulk.size());
                break;
            case ListenerMode::echo:
                open = readExactly(connection, buffer.data(), kMessage, kMessage)
                    && writeAll(connection, buffer.data(), kMessage);
                break;
            }
        }
        ::close(connection);
    }

    ListenerMode m_mode;
    int m_listener = -1;
    std::thread m_server;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

void clientToQiro(benchmark::State& state, Program program) {
    RelaySession session(program, ListenerMode::sink);
    const std::string bulk(kBulk, 'c');
    char ack = 0;
    for (auto _ : state) {
        if (!writeAll(session.input(), bulk.data(), bulk.size())
            || !readExactly(session.output(), &ack, 1, 1)) {
            state.SkipWithError("the relay ended early");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulk));
}

void qiroToClient(benchmark::State& state, Program program) {
    RelaySession session(program, ListenerMode::source);
    std::vector<char> buffer(kBlock);
    char request = 1;
    for (auto _ : state) {
        if (!writeAll(session.input(), &request, 1)
            || !readExactly(session.output(), buffer.data(), buffer.size(), kBulk)) {
            state.SkipWithError("the relay ended early");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulk));
}

void roundTrip(benchmark::State& state, Program program) {
    RelaySession session(program, ListenerMode::echo);
    std::string message(kMessage - 1, 'm');
    message += '\n';
    std::vector<char> reply(kMessage);
    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!writeAll(session.input(), message.data(), message.size())
            || !readExactly(session.output(), reply.data(), reply.size(), kMessage)) {
            state.SkipWithError("the relay ended early");
            break;
        }
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (microseconds.empty())
        return;
    // The mean hides how the round trips spread; the median and the 99th
    // percentile show it.
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["p50_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a relay that died must fail a benchmark, not end this process
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, Program> programs[] = {{"kiv-mcp", Program::kivMcp}, {"socat", Program::socat}};
    const struct {
        const char* name;
        void (*run)(benchmark::State&, Program);
        benchmark::TimeUnit unit;
    } benchmarks[] = {
        {"ClientToQiro", clientToQiro, benchmark::kMillisecond},
        {"QiroToClient", qiroToClient, benchmark::kMillisecond},
        {"RoundTrip", roundTrip, benchmark::kMicrosecond},
    };
    for (const auto& bench : benchmarks) {
        for (const auto& [name, program] : programs) {
            benchmark::RegisterBenchmark((std::string(bench.name) + "/" + name).c_str(), bench.run, program)
                ->UseRealTime()
                ->Unit(bench.unit);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
