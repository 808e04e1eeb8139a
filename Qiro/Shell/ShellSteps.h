#pragma once
// The model's steps the shell runs at set moments: after the first frame, in
// the order below, and first when quitting. The shell plays them with the
// model's own calls; a test gives its own where the real model cannot be
// made to show them (their order, a hand-off journal failing at quit).

#include <QString>

#include <optional>

namespace qiro {

class ShellSteps {
public:
    virtual ~ShellSteps() = default;

    // Quit path: writes the hand-off journal; a sentence on failure.
    virtual std::optional<QString> flushHandoffs() = 0;

    // After the first frame, in this order.
    virtual void attachCalendar() = 0;
    virtual void makePaletteModel() = 0;
    // Interrupted hand-offs and direct runs.
    virtual void resumeDirectRuns() = 0;
    virtual void loadRouterKey() = 0;
    // Measurement runs with QIRO_AGENT_PERF_URL.
    virtual void startAgentPerformanceFixture() = 0;
};

}  // namespace qiro
