// The job queue shared by every scheduler.

#include "Qiro/Platform/DelayScheduler.h"

#include <algorithm>

namespace qiro {

void ScheduledJob::cancel() {
    if (m_state)
        m_state->finished = true;
}

bool ScheduledJob::isPending() const {
    return m_state && !m_state->finished;
}

ScheduledJob DelayScheduler::schedule(double seconds, QObject* owner, std::function<void()> work) {
    ScheduledJob job;
    job.m_state = std::make_shared<ScheduledJob::State>();
    const double deadline = now() + std::max(0.0, seconds);
    m_queue.emplace(std::make_pair(deadline, m_sequence++), Entry{owner, std::move(work), job.m_state});
    deadlinesChanged();
    return job;
}

std::optional<double> DelayScheduler::nextDeadline() const {
    if (m_queue.empty())
        return std::nullopt;
    return m_queue.begin()->first.first;
}

bool DelayScheduler::runNextDue(double now) {
    while (!m_queue.empty() && m_queue.begin()->first.first <= now) {
        Entry entry = std::move(m_queue.begin()->second);
        m_queue.erase(m_queue.begin());
        if (entry.state->finished || !entry.owner)
            continue;
        entry.state->finished = true;
        entry.work();
        return true;
    }
    return false;
}

}  // namespace qiro
