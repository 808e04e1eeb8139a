#pragma once
// A benchmark main for code that paints or lays out text: a GUI application
// on the offscreen platform, so it runs without a display.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#define QIRO_GUI_BENCHMARK_MAIN()                                   \
    int main(int argc, char** argv) {                               \
        qputenv("QT_QPA_PLATFORM", "offscreen");                    \
        QGuiApplication app(argc, argv);                            \
        benchmark::Initialize(&argc, argv);                         \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))     \
            return 1;                                               \
        benchmark::RunSpecifiedBenchmarks();                        \
        benchmark::Shutdown();                                      \
        return 0;                                                   \
    }
