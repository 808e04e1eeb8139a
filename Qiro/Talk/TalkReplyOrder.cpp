#include "Qiro/Talk/TalkReplyOrder.h"

#include <utility>

namespace qiro {

void TalkReplyOrder::run(std::function<void()> call) {
    if (m_held) {
        // A call made by the call running now goes before those that waited.
        if (m_running)
            m_waiting.insert(m_waiting.begin() + std::ptrdiff_t(m_madeByRunning++), std::move(call));
        else
            m_waiting.push_back(std::move(call));
        return;
    }
    runOne(call);
}

void TalkReplyOrder::release() {
    m_held = false;
    while (!m_held && !m_waiting.empty()) {
        std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        runOne(next);
    }
}

void TalkReplyOrder::runOne(const std::function<void()>& call) {
    const bool outer = !m_running;
    if (outer) {
        m_running = true;
        m_madeByRunning = 0;
    }
    struct Done {
        TalkReplyOrder& order;
        bool outer;
        ~Done() {
            if (outer)
                order.m_running = false;
        }
    } done{*this, outer};
    call();
}

}  // namespace qiro
