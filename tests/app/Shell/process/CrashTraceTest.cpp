// A crash leaves the calls that led there on standard error and still ends
// the program with its own signal.

#include "Qiro/Shell/CrashTrace.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace qiro {
namespace {

TEST(CrashTraceDeathTest, ACrashTellsItsCallsAndEndsWithItsOwnSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A bad memory access, as the kernel signals it.
    EXPECT_EXIT(
        {
            CrashTrace::install();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "qiro: stopped on signal 11; the calls that led there:\n.*\\(");
    // An abort (a failed check): the same, with its own signal.
    EXPECT_EXIT(
        {
            CrashTrace::install();
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "stopped on signal 6; the calls that led there:\n.*abort");
}

}  // namespace
}  // namespace qiro
