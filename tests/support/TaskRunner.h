#pragma once
// Runs a coroutine to its end in a test: a nested event loop turns until the task
// finishes, and its result or exception comes back. A guard (real time, only for
// a test that is already broken) stops a task that never ends, so a fault shows
// as a failure instead of a hung test program.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace qiro::test {

template <typename T>
struct TaskState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            state->value = true;
        } else {
            state->value.emplace(co_await task);
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

class TaskNeverEnded : public std::runtime_error {
public:
    TaskNeverEnded() : std::runtime_error("the task did not end") {}
};

// Starts a task and keeps it running in the background while the test turns the
// event loop itself (to look at what happens before it ends).
template <typename T>
class BackgroundTask {
public:
    explicit BackgroundTask(QCoro::Task<T>&& task)
        : m_state(std::make_shared<TaskState<T>>()), m_driver(driveTask<T>(std::move(task), m_state)) {}

    bool done() const { return m_state->done; }
    // Turns the event loop until the task ends (or the guard stops it).
    auto finish(int guardMs = 20000) {
        if (!m_state->done) {
            QEventLoop loop;
            m_state->loop = &loop;
            QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
            loop.exec();
            m_state->loop = nullptr;
        }
        if (!m_state->done)
            throw TaskNeverEnded();
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_state->value);
    }

private:
    std::shared_ptr<TaskState<T>> m_state;
    QCoro::Task<> m_driver;
};

// Runs `task` to its end (QCoro tasks start at once) and returns its result or
// rethrows its exception.
template <typename T>
auto runTask(QCoro::Task<T>&& task, int guardMs = 20000) {
    return BackgroundTask<T>(std::move(task)).finish(guardMs);
}

// Turns the event loop until `condition` holds (or the guard runs out); returns it.
// A short poll wakes the loop too, for what no event announces (a file that
// another process writes).
template <typename Condition>
bool spinUntil(Condition condition, int guardMs = 20000) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(guardMs);
    QTimer poll;
    poll.start(10);
    while (!condition() && guard.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

}  // namespace qiro::test
