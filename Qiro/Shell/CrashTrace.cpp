#include "Qiro/Shell/CrashTrace.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace qiro::CrashTrace {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMostFrames = 64;

// A stack overflow of the main thread leaves no room on its own stack for
// the handler.
alignas(16) char g_handlerStack[64 * 1024];

void writeText(const char* text) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, std::strlen(text));
}

// Only async-signal-safe calls from here on: write, backtrace (warmed up at
// install), backtrace_symbols_fd, raise.
extern "C" void onCrash(int signal) {
    char line[64] = "qiro: stopped on signal ";
    char digits[12];
    int length = 0;
    for (int n = signal; n > 0 || length == 0; n /= 10)
        digits[length++] = char('0' + n % 10);
    std::size_t at = std::strlen(line);
    while (length > 0)
        line[at++] = digits[--length];
    line[at] = '\0';
    writeText(line);
    writeText("; the calls that led there:\n");
    void* frames[kMostFrames];
    const int count = ::backtrace(frames, kMostFrames);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The handler was reset on entry (SA_RESETHAND): the default action ends
    // the program as the crash would have.
    ::raise(signal);
}

}  // namespace

void install() {
    // The first backtrace loads the unwinder, which a signal handler must not do.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = g_handlerStack;
    stack.ss_size = sizeof g_handlerStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

}  // namespace qiro::CrashTrace
