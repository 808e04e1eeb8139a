#pragma once
// For benchmarks that measure a real window: without a display (and without
// a platform named in QT_QPA_PLATFORM) Qt would abort while starting, so the
// benchmark says what it needs and ends cleanly instead.

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

namespace qiro::bench {

// True when there is no display to open a window on; then the sentence
// naming `program` and how to run it has gone to standard error.
inline bool lacksDisplay(const char* program) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    std::fprintf(stderr,
                 "%s measures a real window and needs a display: run it under "
                 "xvfb-run -a -s \"-screen 0 1600x1200x24\" build/bench/%s\n",
                 program, program);
    return true;
}

}  // namespace qiro::bench
