#pragma once
// Delayed work on the main thread, timed on the continuous clock: a clock that
// keeps counting while the computer sleeps, so a five-second hold that spans
// a suspend ends at the first moment after the resume instead of five seconds
// after it. The completion hold, the undo toast, the landing highlight and the
// sheet clearance all wait through one of these, so tests advance a manual
// scheduler instead of sleeping.
//
// A job holds its owner weakly: when the owner is destroyed first, the work is
// dropped. Jobs due at the same moment run in the order they were scheduled.
//
// Threading: main thread only (scheduling, cancelling and running).

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace qiro {

// The handle of one scheduled job. Copies share the job; an empty handle
// stands for "no job".
class ScheduledJob {
public:
    ScheduledJob() = default;

    // The work will not run. Nothing when it already ran or was cancelled.
    void cancel();
    // Scheduled, and neither run nor cancelled yet.
    bool isPending() const;
    bool isEmpty() const { return !m_state; }
    // The same job (or both empty).
    friend bool operator==(const ScheduledJob& a, const ScheduledJob& b) { return a.m_state == b.m_state; }

private:
    friend class DelayScheduler;
    struct State {
        bool finished = false;  // ran or was cancelled
    };
    std::shared_ptr<State> m_state;
};

class DelayScheduler {
public:
    virtual ~DelayScheduler() = default;

    // Seconds on the continuous clock; only differences mean anything.
    virtual double now() const = 0;

    // Runs `work` once `seconds` (>= 0) have passed on the continuous clock,
    // unless the job is cancelled first or `owner` is gone by then.
    ScheduledJob schedule(double seconds, QObject* owner, std::function<void()> work);

    // The scheduler of the running system (CLOCK_BOOTTIME on Linux).
    static std::shared_ptr<DelayScheduler> createDefault();

protected:
    // The earliest deadline still queued, or none.
    std::optional<double> nextDeadline() const;
    // Runs the earliest job due at or before `now`, if any; false when none is.
    // Cancelled jobs and jobs whose owner is gone are dropped on the way.
    bool runNextDue(double now);
    // Called after the queue's earliest deadline may have changed.
    virtual void deadlinesChanged() = 0;

private:
    struct Entry {
        QPointer<QObject> owner;
        std::function<void()> work;
        std::shared_ptr<ScheduledJob::State> state;
    };
    // Keyed by (deadline, sequence): due order, then scheduling order.
    std::map<std::pair<double, quint64>, Entry> m_queue;
    quint64 m_sequence = 0;
};

}  // namespace qiro
