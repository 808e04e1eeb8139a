#include "QiroCore/Foundation/ThreadScheduler.h"

#include "QiroCore/Foundation/Wakeup.h"
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>


#include <algorithm>
#include <atomic>
#include <cmath>
#include <time.h>

namespace qiro {

struct ScheduledCall::State {
    std::mutex mutex;
    QObject* context = nullptr;
    std::function<void()> call;
    std::atomic<bool> done{false};

    // Runs on the context's thread.
    void run() {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex);
            if (done.exchange(true)) return;
            work = std::move(call);
            context = nullptr;
        }
        if (work) work();
    }
    // Posts `run` to the context's thread.
    void post(const std::shared_ptr<State>& self) {
        std::lock_guard lock(mutex);
        if (done.load() || !context) return;
        QMetaObject::invokeMethod(context, [self] { self->run(); }, Qt::QueuedConnection);
    }
};

ScheduledCall& ScheduledCall::operator=(ScheduledCall&& other) noexcept {
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void ScheduledCall::cancel() {
    if (!m_state) return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->done.store(true);
        m_state->call = nullptr;
        m_state->context = nullptr;
    }
    m_state.reset();
}

bool ScheduledCall::isActive() const { return m_state && !m_state->done.load(); }

std::shared_ptr<ThreadScheduler> ThreadScheduler::system() {
    static const auto shared = std::make_shared<SystemThreadScheduler>();
    return shared;
}

QCoro::Task<bool> sleep(std::shared_ptr<ThreadScheduler> scheduler, double seconds, CancelToken cancel, double tolerance) {
    if (cancel.isCancelled()) co_return false;
    // Heap-held: the resumption runs inside the wake-up's own queued call.
    auto* wake = new Wakeup;
    bool woke = false;
    bool cancelled = false;
    auto subscription = cancel.onCancel(wake, [&] {
        cancelled = !woke;
        woke = true;
        wake->notify();
    });
    auto call = scheduler->after(
        seconds, wake,
        [&] {
            woke = true;
            wake->notify();
        },
        tolerance);
    while (!woke) co_await wake->wait();
    subscription.reset();
    call.cancel();
    wake->deleteLater();
    co_return !cancelled;
}

double SystemThreadScheduler::now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

ScheduledCall SystemThreadScheduler::after(double seconds, QObject* context, std::function<void()> call, double tolerance) {
    auto state = std::make_shared<ScheduledCall::State>();
    state->context = context;
    state->call = std::move(call);
    const int ms = static_cast<int>(std::clamp(std::ceil(std::max(0.0, seconds) * 1000.0), 0.0, 2.0e9));
    // A coarse timer may fire up to 5% late; use it only where the caller allows that much.
    const Qt::TimerType type = tolerance >= seconds * 0.05 && ms >= 20 ? Qt::CoarseTimer : Qt::PreciseTimer;
    auto start = [state, ms, type] {
        QObject* target = nullptr;
        {
            std::lock_guard lock(state->mutex);
            target = state->context;
        }
        if (!target || state->done.load()) return;
        QTimer::singleShot(ms, type, target, [state] { state->run(); });
    };
    if (context && context->thread() == QThread::currentThread()) start();
    else if (context) QMetaObject::invokeMethod(context, start, Qt::QueuedConnection);
    return ScheduledCall(state);
}

double ManualThreadScheduler::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

ScheduledCall ManualThreadScheduler::after(double seconds, QObject* context, std::function<void()> call, double) {
    auto state = std::make_shared<ScheduledCall::State>();
    state->context = context;
    state->call = std::move(call);
    std::lock_guard lock(m_mutex);
    m_entries.push_back({m_now + std::max(0.0, seconds), m_sequence++, state});
    return ScheduledCall(state);
}

void ManualThreadScheduler::advance(double seconds) {
    std::vector<Entry> due;
    {
        std::lock_guard lock(m_mutex);
        m_now += std::max(0.0, seconds);
        auto split = std::stable_partition(m_entries.begin(), m_entries.end(),
                                           [&](const Entry& e) { return e.due > m_now && !e.state->done.load(); });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(m_entries.end()));
        m_entries.erase(split, m_entries.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
    for (const Entry& e : due) e.state->post(e.state);
}

int ManualThreadScheduler::pending() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.state->done.load(); }));
}

long ManualThreadScheduler::scheduled() const {
    std::lock_guard lock(m_mutex);
    return m_sequence;
}

double ManualThreadScheduler::nextDue() const {
    std::lock_guard lock(m_mutex);
    double best = -1;
    for (const Entry& e : m_entries)
        if (!e.state->done.load() && (best < 0 || e.due < best)) best = e.due;
    return best;
}

}  // namespace qiro

