#pragma once
// Waits for work that lives off the main thread (the hand-off link and its
// transport on "qiro.agent"), on the monotonic clock and injectable, so tests
// advance time instead of sleeping. `after` runs a call on a context object's
// thread once the delay has passed; the returned handle cancels it (also when
// destroyed). `sleep` is the same wait for a coroutine. Thread-safe.
// (Main-thread delays of the application use Qiro/Platform/DelayScheduler.)
//
// `SystemThreadScheduler` uses Qt timers (monotonic). `ManualThreadScheduler`
// stands still until `advance` moves it; due calls are then posted to their
// contexts in due order.

#include "QiroCore/Foundation/CancelToken.h"

#include <QObject>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qiro {

class ScheduledCall {
public:
    ScheduledCall() = default;
    ScheduledCall(ScheduledCall&&) noexcept = default;
    ScheduledCall& operator=(ScheduledCall&& other) noexcept;
    ~ScheduledCall() { cancel(); }
    void cancel();
    bool isActive() const;

    struct State;
    explicit ScheduledCall(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    std::shared_ptr<State> m_state;
};

class ThreadScheduler {
public:
    virtual ~ThreadScheduler() = default;
    // Seconds on the monotonic clock; only differences are meaningful.
    virtual double now() const = 0;
    // `tolerance` is how late the call may run (lets the system coalesce timers).
    [[nodiscard]] virtual ScheduledCall after(double seconds, QObject* context, std::function<void()> call,
                                              double tolerance = 0) = 0;

    static std::shared_ptr<ThreadScheduler> system();
};

// Sleeps for `seconds` and resumes on the calling thread (which must run an
// event loop). Returns false when the token was cancelled first; the sleep then
// ends at once.
QCoro::Task<bool> sleep(std::shared_ptr<ThreadScheduler> scheduler, double seconds, CancelToken cancel = {},
                        double tolerance = 0);

class SystemThreadScheduler final : public ThreadScheduler {
public:
    double now() const override;
    ScheduledCall after(double seconds, QObject* context, std::function<void()> call, double tolerance = 0) override;
};

class ManualThreadScheduler final : public ThreadScheduler {
public:
    explicit ManualThreadScheduler(double start = 1000) : m_now(start) {}
    double now() const override;
    ScheduledCall after(double seconds, QObject* context, std::function<void()> call, double tolerance = 0) override;

    // Moves time on and posts every call that fell due, earliest first.
    void advance(double seconds);
    // Calls scheduled and neither run nor cancelled.
    int pending() const;
    // Every call ever scheduled, run, cancelled or not.
    long scheduled() const;
    // When the earliest pending call falls due, or a negative number when none is pending.
    double nextDue() const;

private:
    struct Entry {
        double due;
        long sequence;
        std::shared_ptr<ScheduledCall::State> state;
    };
    mutable std::mutex m_mutex;
    double m_now;
    long m_sequence = 0;
    std::vector<Entry> m_entries;
};

}  // namespace qiro
