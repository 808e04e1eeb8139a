#pragma once
// A shared cancellation flag for asynchronous work. The starter keeps a copy and
// calls `cancel()`; the work checks `isCancelled()` after every wait and may
// subscribe to be told at once (to abort a request or close a socket).
// Copies share one state. Thread-safe.

#include <QObject>

#include <exception>
#include <functional>
#include <memory>

namespace qiro {

// Thrown by waiting work that finds its token cancelled. Not a qiro::Error: it
// carries no sentence, and whoever started the work ends silently on it.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class CancelToken {
public:
    CancelToken();

    void cancel() const;
    bool isCancelled() const;
    // Throws Cancelled when cancelled.
    void throwIfCancelled() const;

    // While it lives, a subscription runs its callback on the context's thread
    // (queued) once the token is cancelled, or soon after subscribing when it
    // already is. Destroy it before the context goes away.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept;
        Subscription& operator=(Subscription&&) noexcept;
        ~Subscription();
        void reset();

    private:
        friend class CancelToken;
        struct Entry;
        std::shared_ptr<Entry> m_entry;
    };
    [[nodiscard]] Subscription onCancel(QObject* context, std::function<void()> callback) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace qiro
