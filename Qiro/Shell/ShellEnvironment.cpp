#include "Qiro/Shell/ShellEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

#include <cmath>

namespace qiro {

namespace {

bool flag(const char* name) {
    const QByteArray value = qgetenv(name).trimmed();
    return !value.isEmpty() && value != "0";
}

// A non-negative number of seconds, or `fallback` when absent or unreadable.
double seconds(const char* name, double fallback) {
    bool ok = false;
    const double value = qgetenv(name).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 ? value : fallback;
}

}  // namespace

ShellEnvironment ShellEnvironment::read() {
    ShellEnvironment env;
    env.ownStore = qEnvironmentVariableIsSet("QIRO_STORE");
    env.releaseAfterSeconds = seconds("QIRO_RELEASE_AFTER", 120);
    env.launchOnly = flag("QIRO_LAUNCH_ONLY");
    env.qaDelaySeconds = seconds("QIRO_QA_DELAY", 0);
    env.holdHidden = flag("QIRO_HOLD_HIDDEN");
    env.agentPerformanceFixture = qEnvironmentVariableIsSet("QIRO_AGENT_PERF_URL");
    return env;
}

}  // namespace qiro
