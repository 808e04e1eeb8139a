#pragma once
// A scheduler whose clock moves only when told to: tests and benchmarks
// advance it instead of sleeping. Main thread only.

#include "Qiro/Platform/DelayScheduler.h"

namespace qiro {

class ManualScheduler final : public DelayScheduler {
public:
    double now() const override { return m_now; }
    // Moves the clock forward by `seconds`, running every job that falls due on
    // the way at its own moment (the clock reads its deadline while it runs),
    // including jobs those jobs schedule.
    void advance(double seconds);

protected:
    void deadlinesChanged() override {}  // the clock moves only when advanced

private:
    double m_now = 0;
};

}  // namespace qiro
