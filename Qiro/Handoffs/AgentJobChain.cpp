#include "Qiro/Handoffs/AgentJobChain.h"

namespace qiro {

AgentJobChain::AgentJobChain() : m_state(std::make_shared<State>()) {}

AgentJobChain::~AgentJobChain() {
    cancel();
}

void AgentJobChain::append(Job job) {
    m_state->waiting.push_back(std::move(job));
    if (!m_state->running)
        drain(m_state);
}

void AgentJobChain::cancel() {
    m_state->waiting.clear();
}

bool AgentJobChain::isIdle() const {
    return !m_state->running && m_state->waiting.empty();
}

QCoro::Task<void> AgentJobChain::drain(std::shared_ptr<State> state) {
    state->running = true;
    while (!state->waiting.empty()) {
        // The job's closure lives here until its task ends (its captures are the task's state).
        Job job = std::move(state->waiting.front());
        state->waiting.pop_front();
        try {
            QCoro::Task<void> task = job();
            co_await task;
        } catch (...) {
            // A job reports its own failures; one that throws anyway must not stop the chain.
        }
    }
    state->running = false;
}

}  // namespace qiro
