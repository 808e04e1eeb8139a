#include "QiroCore/Foundation/CancelToken.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <vector>

namespace qiro {

struct CancelToken::Subscription::Entry {
    std::mutex mutex;
    QObject* context = nullptr;  // cleared when the subscription ends
    std::function<void()> callback;
    std::atomic<bool> fired{false};

    void fire(const std::shared_ptr<Entry>& self) {
        if (fired.exchange(true)) return;
        std::lock_guard lock(mutex);
        if (!context) return;
        // Queued: the callback never runs inside cancel() and always on the context's thread;
        // the entry is checked again there in case the subscription ended meanwhile.
        QMetaObject::invokeMethod(
            context,
            [self] {
                std::function<void()> callback;
                {
                    std::lock_guard lock(self->mutex);
                    if (!self->context) return;
                    callback = self->callback;
                }
                if (callback) callback();
            },
            Qt::QueuedConnection);
    }
};

struct CancelToken::State {
    std::mutex mutex;
    std::atomic<bool> cancelled{false};
    std::vector<std::weak_ptr<Subscription::Entry>> entries;
};

CancelToken::CancelToken() : m_state(std::make_shared<State>()) {}

void CancelToken::cancel() const {
    std::vector<std::weak_ptr<Subscription::Entry>> entries;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->cancelled.exchange(true)) return;
        entries.swap(m_state->entries);
    }
    for (const auto& weak : entries)
        if (auto entry = weak.lock()) entry->fire(entry);
}

bool CancelToken::isCancelled() const { return m_state->cancelled.load(); }

void CancelToken::throwIfCancelled() const {
    if (isCancelled()) throw Cancelled();
}

CancelToken::Subscription CancelToken::onCancel(QObject* context, std::function<void()> callback) const {
    Subscription subscription;
    auto entry = std::make_shared<Subscription::Entry>();
    entry->context = context;
    entry->callback = std::move(callback);
    subscription.m_entry = entry;
    bool already = false;
    {
        std::lock_guard lock(m_state->mutex);
        already = m_state->cancelled.load();
        if (!already) {
            std::erase_if(m_state->entries, [](const auto& weak) { return weak.expired(); });
            m_state->entries.push_back(entry);
        }
    }
    if (already) entry->fire(entry);
    return subscription;
}

CancelToken::Subscription::Subscription(Subscription&& other) noexcept = default;

CancelToken::Subscription& CancelToken::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

CancelToken::Subscription::~Subscription() { reset(); }

void CancelToken::Subscription::reset() {
    if (!m_entry) return;
    {
        std::lock_guard lock(m_entry->mutex);
        m_entry->context = nullptr;
        m_entry->callback = nullptr;
    }
    m_entry.reset();
}

}  // namespace qiro
