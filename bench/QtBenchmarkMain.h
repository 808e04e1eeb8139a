#pragma once
// A benchmark main for code that needs a Qt application: the store posts its
// saves to the event loop, which never turns during the timings, so no save
// runs inside a measurement unless a benchmark turns the loop itself.

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#define QIRO_QT_BENCHMARK_MAIN()                                    \
    int main(int argc, char** argv) {                               \
        QCoreApplication app(argc, argv);                           \
        benchmark::Initialize(&argc, argv);                         \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))     \
            return 1;                                               \
        benchmark::RunSpecifiedBenchmarks();                        \
        benchmark::Shutdown();                                      \
        return 0;                                                   \
    }
