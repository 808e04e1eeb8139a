#pragma once
// Cancellation of a waiting job. The job's starter keeps a CancelSource and
// hands its token to everything the job waits on; the job checks the token after
// every wait. Cancelling is an outcome of its own: code that sees it throws
// `Cancelled`, which is never a failure with a sentence for the owner.
//
// Threading: a source and its tokens belong to one thread (the main thread for
// every assistant job). Callbacks run on that thread, inside `cancel()`.

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>

namespace qiro {

struct CancelState;

// Thrown when a job finds its token cancelled. Not a qiro::Error: it carries no
// sentence, and callers end silently on it.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class CancelToken {
public:
    // Unregisters its callback when destroyed.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

    private:
        friend class CancelToken;
        Subscription(std::weak_ptr<CancelState> state, quint64 id) : m_state(std::move(state)), m_id(id) {}
        std::weak_ptr<CancelState> m_state;
        quint64 m_id = 0;
    };

    // A token that is never cancelled.
    CancelToken() = default;

    bool isCancelled() const;
    // Throws Cancelled when cancelled.
    void throwIfCancelled() const;
    // Calls `onCancel` once when the token is cancelled; at once when it already
    // is. Nothing is called after the subscription is destroyed.
    [[nodiscard]] Subscription subscribe(std::function<void()> onCancel) const;

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<CancelState> state) : m_state(std::move(state)) {}
    std::shared_ptr<CancelState> m_state;
};

class CancelSource {
public:
    CancelSource();
    CancelToken token() const { return CancelToken(m_state); }
    // Marks every token cancelled and runs their callbacks, once.
    void cancel();
    bool isCancelled() const;

private:
    std::shared_ptr<CancelState> m_state;
};

}  // namespace qiro
