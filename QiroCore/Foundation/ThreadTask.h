#pragma once
// Starts a coroutine on another object's thread and hands its result (or its
// exception) back as a QFuture. The actors of the hand-off link live on their own
// thread; other threads reach them this way and co_await or wait on the future.
// When the context is destroyed before the work starts, the future is cancelled.

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

namespace qiro {

namespace detail {

template <typename T>
struct PendingStart {
    QPromise<T> promise;
    bool started = false;
    // Work that never started (its context went first) leaves a cancelled future, not a hanging one.
    ~PendingStart() {
        if (started) return;
        promise.future().cancel();
        promise.finish();
    }
};

template <typename T>
QCoro::Task<void> settlePromise(std::shared_ptr<PendingStart<T>> pending, std::function<QCoro::Task<T>()> work) {
    pending->started = true;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await work();
        } else {
            pending->promise.addResult(co_await work());
        }
    } catch (...) {
        pending->promise.setException(std::current_exception());
    }
    pending->promise.finish();
}

}  // namespace detail

template <typename T>
QFuture<T> startOn(QObject* context, std::function<QCoro::Task<T>()> work) {
    auto pending = std::make_shared<detail::PendingStart<T>>();
    QFuture<T> future = pending->promise.future();
    pending->promise.start();
    QMetaObject::invokeMethod(
        context, [pending, work = std::move(work)]() mutable { detail::settlePromise<T>(pending, std::move(work)); },
        Qt::QueuedConnection);
    return future;
}

}  // namespace qiro
