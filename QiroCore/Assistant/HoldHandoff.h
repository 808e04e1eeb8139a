#pragma once
// The click-or-hold machine of a task's completion box: a short click completes
// the task; a hold rises after 0.2 s and commits after 0.6 s, handing the task
// to the assistant (or taking it back when the assistant has it). A hold given
// up between 0.2 and 0.6 s does nothing. A committed press gives its effect
// exactly once, from `update`; its release gives none.
//
// Times are seconds on one clock chosen by the driver. A plain value; the hold
// driver owns one on the main thread.

#include <optional>

namespace qiro {

struct HoldHandoff {
    enum class Phase { rest, pressed, rising, committed };
    enum class Effect { complete, handOff, takeBack };

    static constexpr double riseDelay = 0.2;
    static constexpr double commitDelay = 0.6;

    Phase phase = Phase::rest;
    std::optional<double> startedAt;  // absent while no press runs
    bool robot = false;               // the pressed task is with the assistant

    // Starts a press; a press while one runs changes nothing.
    void press(double now, bool robot);
    // Rises at 0.2 s and commits at 0.6 s or later, giving handOff or takeBack
    // once; nothing without a press or once committed.
    std::optional<Effect> update(double now);
    // Ends the press: complete before 0.2 s, handOff/takeBack at 0.6 s or later
    // unless already committed, nothing in between. Always back to rest.
    std::optional<Effect> release(double now);
    void reset();

    friend bool operator==(const HoldHandoff&, const HoldHandoff&) = default;
};

}  // namespace qiro
