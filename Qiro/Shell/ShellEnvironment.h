#pragma once
// The environment variables that change how the shell starts and stops.
//
//   QIRO_STORE          the store file (read by StoreLocation); when set, the
//                       calendar, the global key and the login item are left alone
//   QIRO_RELEASE_AFTER  seconds a hidden main window keeps its content (default 120)
//   QIRO_LAUNCH_ONLY    with --measure-launch: quit once the timing is printed
//   QIRO_QA_DELAY       that quit comes no sooner than this many seconds after
//                       the first frame (default 0)
//   QIRO_HOLD_HIDDEN    never show the main window (it is still built); the
//                       first frame then counts as the first turn of the event loop
//   QIRO_AGENT_PERF_URL the hand-off performance fixture of a measurement run
//
// A flag counts as set when it has a value other than "0".

namespace qiro {

struct ShellEnvironment {
    bool ownStore = false;
    double releaseAfterSeconds = 120;
    bool launchOnly = false;
    double qaDelaySeconds = 0;
    bool holdHidden = false;
    bool agentPerformanceFixture = false;

    static ShellEnvironment read();
};

}  // namespace qiro
