#include "QiroCore/Foundation/CancelToken.h"

#include <map>
#include <utility>

namespace qiro {

struct CancelState {
    bool cancelled = false;
    quint64 nextID = 1;
    std::map<quint64, std::function<void()>> callbacks;
};

CancelToken::Subscription::Subscription(Subscription&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}

CancelToken::Subscription& CancelToken::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        if (auto state = m_state.lock())
            state->callbacks.erase(m_id);
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancelToken::Subscription::~Subscription() {
    if (auto state = m_state.lock())
        state->callbacks.erase(m_id);
    m_state.reset();
    m_id = 0;
}

bool CancelToken::isCancelled() const {
    return m_state && m_state->cancelled;
}

void CancelToken::throwIfCancelled() const {
    if (isCancelled())
        throw Cancelled();
}

CancelToken::Subscription CancelToken::subscribe(std::function<void()> onCancel) const {
    if (!m_state)
        return {};
    if (m_state->cancelled) {
        onCancel();
        return {};
    }
    const quint64 id = m_state->nextID++;
    m_state->callbacks.emplace(id, std::move(onCancel));
    return Subscription(m_state, id);
}

CancelSource::CancelSource() : m_state(std::make_shared<CancelState>()) {}

void CancelSource::cancel() {
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // A callback may drop other subscriptions (or its own): take each one out
    // before running it, so the map is never walked while it changes.
    auto keepAlive = m_state;
    while (!keepAlive->callbacks.empty()) {
        auto node = keepAlive->callbacks.extract(keepAlive->callbacks.begin());
        node.mapped()();
    }
}

bool CancelSource::isCancelled() const {
    return m_state->cancelled;
}

}  // namespace qiro
