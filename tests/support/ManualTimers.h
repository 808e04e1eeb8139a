#pragma once
// A TimerSource driven by the test: nothing fires until `advance` moves the
// clock past a timer's due time. Timers fire in due order, on the calling thread.

#include "QiroCore/Foundation/Timers.h"

#include <map>
#include <memory>

namespace qiro::test {

class ManualTimers final : public TimerSource, public std::enable_shared_from_this<ManualTimers> {
public:
    std::unique_ptr<Timer> start(double seconds, std::function<void()> fire) override {
        const quint64 id = m_nextID++;
        m_pending.emplace(id, Pending{m_now + std::max(0.0, seconds), std::move(fire)});
        return std::make_unique<Handle>(weak_from_this(), id);
    }

    // Moves the clock forward, firing every timer that falls due on the way.
    void advance(double seconds) {
        const double target = m_now + seconds;
        for (;;) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
                if (it->second.due <= target && (next == m_pending.end() || it->second.due < next->second.due))
                    next = it;
            if (next == m_pending.end())
                break;
            m_now = std::max(m_now, next->second.due);
            auto fire = std::move(next->second.fire);
            m_pending.erase(next);
            fire();
        }
        m_now = target;
    }

    double now() const { return m_now; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }
    // The earliest due time of a running timer, as seconds from now; none when idle.
    std::optional<double> nextDue() const {
        std::optional<double> best;
        for (const auto& [id, p] : m_pending)
            if (!best || p.due - m_now < *best)
                best = p.due - m_now;
        return best;
    }

private:
    struct Pending {
        double due;
        std::function<void()> fire;
    };
    class Handle final : public Timer {
    public:
        Handle(std::weak_ptr<ManualTimers> owner, quint64 id) : m_owner(std::move(owner)), m_id(id) {}
        ~Handle() override {
            if (auto owner = m_owner.lock())
                owner->m_pending.erase(m_id);
        }

    private:
        std::weak_ptr<ManualTimers> m_owner;
        quint64 m_id;
    };

    double m_now = 0;
    quint64 m_nextID = 1;
    std::map<quint64, Pending> m_pending;
};

}  // namespace qiro::test
