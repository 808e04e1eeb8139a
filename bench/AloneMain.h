#pragma once
// A benchmark main that runs every benchmark in a process of its own.
//
// Benchmarks that allocate much (decoding 100,000 tasks, loading a store) run
// several times faster on a heap that an earlier benchmark already grew: the
// pages are mapped and the allocator's free lists are full. A person starting
// Qiro gets the cold figure, so each benchmark here starts from a fresh
// process: the program lists its benchmarks, then runs itself once per
// benchmark with a filter that matches only that one (QIRO_BENCH_ALONE set in
// the child) and passes the child's results through. Fixtures are built again
// in every child, untimed.
//
// With QIRO_BENCH_ALONE=1 set by hand, the program runs everything in one
// process as an ordinary benchmark program does.

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qiro::bench {

inline constexpr const char* kAloneVariable = "QIRO_BENCH_ALONE";

inline int runBenchmarks(int argc, char** argv, bool withQt) {
    std::unique_ptr<QCoreApplication> app;
    if (withQt) app = std::make_unique<QCoreApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs this program again with `extra` arguments after the caller's own ones;
// returns its standard output (standard error passes through).
inline std::string runSelf(int argc, char** argv, const std::vector<std::string>& extra) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv(kAloneVariable, "1", 1);
        std::vector<std::string> args(argv, argv + argc);
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv("/proc/self/exe", raw.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

inline std::string regexEscaped(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
        out += c;
    }
    return out;
}

inline int runAlone(int argc, char** argv, bool withQt) {
    if (std::getenv(kAloneVariable)) return runBenchmarks(argc, argv, withQt);
    // The names the caller's filter selects, one per line.
    std::vector<std::string> names;
    {
        const std::string listed = runSelf(argc, argv, {"--benchmark_list_tests=true"});
        std::size_t at = 0;
        while (at < listed.size()) {
            const std::size_t end = listed.find('\n', at);
            const std::string line = listed.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!line.empty()) names.push_back(line);
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    bool headerShown = false;
    for (const std::string& name : names) {
        const std::string out = runSelf(argc, argv, {"--benchmark_filter=^" + regexEscaped(name) + "$"});
        // The console table's header once; every child prints it again.
        std::size_t at = 0;
        if (headerShown) {
            for (int rule = 0; rule < 2; ++rule) {
                const std::size_t found = out.find("----\n", at);
                if (found == std::string::npos) break;
                at = found + 5;
            }
        }
        headerShown = true;
        std::fwrite(out.data() + at, 1, out.size() - at, stdout);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace qiro::bench

// `withQt`: the benchmarks need a QCoreApplication (the store posts to it).
#define QIRO_ALONE_BENCHMARK_MAIN(withQt) \
    int main(int argc, char** argv) { return qiro::bench::runAlone(argc, argv, withQt); }
