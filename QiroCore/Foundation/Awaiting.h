#pragma once
// Two small awaitables for coroutines on the main thread, filled from signal
// handlers: `Later<T>`, one value that arrives later, and `AsyncQueue<T>`, an
// unbounded queue read one item at a time.
//
// A waiting coroutine is never resumed inside the call that supplies its value:
// the resumption is posted to the application's event loop. So a signal handler
// that fills one may go on using its sender, and a caller of
// `CancelToken::cancel` never runs the rest of a job inside that call.
//
// Threading: the main thread, with a QCoreApplication. One coroutine waits at a time.

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace qiro {

namespace detail {
inline void resumeLater(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}
}  // namespace detail

template <typename T>
class Later {
public:
    Later() : m_state(std::make_shared<State>()) {}

    bool isSet() const { return m_state->value.has_value(); }
    // The first value wins; later ones are dropped.
    void set(T value) const {
        if (m_state->value)
            return;
        m_state->value.emplace(std::move(value));
        if (auto waiter = std::exchange(m_state->waiter, {}))
            detail::resumeLater(waiter);
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
            T await_resume() { return std::move(*state->value); }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

template <typename T>
class AsyncQueue {
public:
    AsyncQueue() : m_state(std::make_shared<State>()) {}

    void push(T value) const {
        m_state->items.push_back(std::move(value));
        if (auto waiter = std::exchange(m_state->waiter, {}))
            detail::resumeLater(waiter);
    }
    bool empty() const { return m_state->items.empty(); }

    // The oldest item, waiting for one when the queue is empty.
    auto next() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return !state->items.empty(); }
            void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
            T await_resume() {
                T item = std::move(state->items.front());
                state->items.pop_front();
                return item;
            }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::deque<T> items;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace qiro
