#pragma once
// The source of "now". Everything that depends on the current time takes a Clock
// so tests can pin it.

#include "QiroCore/Foundation/Instant.h"

#include <atomic>
#include <memory>

namespace qiro {

class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    // Seconds on a monotonic clock (CLOCK_MONOTONIC); only differences are meaningful.
    virtual double uptime() const;
};

class SystemClock final : public Clock {
public:
    Instant now() const override;
    static std::shared_ptr<const Clock> shared();
};

// A clock that stands still until told to move. Thread-safe.
class FixedClock final : public Clock {
public:
    explicit FixedClock(Instant start) : m_now(start.secondsSince2001) {}
    Instant now() const override { return {m_now.load()}; }
    double uptime() const override { return m_now.load(); }
    void set(Instant t) { m_now.store(t.secondsSince2001); }
    void advance(double seconds) { m_now.store(m_now.load() + seconds); }

private:
    std::atomic<double> m_now;
};

}  // namespace qiro
