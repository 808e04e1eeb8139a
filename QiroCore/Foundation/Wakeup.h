#pragma once
// Lets one coroutine wait until objects on its own thread have news for it.
// `notify` may be called any number of times, before or during the wait; the
// waiter resumes once, from the event loop (never inside the notifier's own
// signal). Destroying the Wakeup drops a resumption still queued.
//
// (QCoro's signal awaiter resumes once per queued emission, so two emissions
// before the coroutine runs resume a finished awaiter; this does not.)

#include <QObject>

#include <coroutine>

namespace qiro {

class Wakeup : public QObject {
public:
    explicit Wakeup(QObject* parent = nullptr) : QObject(parent) {}

    void notify();

    auto wait() {
        struct Awaiter {
            Wakeup& wakeup;
            bool await_ready() noexcept { return std::exchange(wakeup.m_pending, false); }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { wakeup.m_waiter = waiter; }
            void await_resume() noexcept { wakeup.m_pending = false; }
        };
        return Awaiter{*this};
    }

private:
    std::coroutine_handle<> m_waiter;
    bool m_pending = false;
    bool m_queued = false;
};

}  // namespace qiro
