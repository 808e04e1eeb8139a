#pragma once
// The serial path from the application model to the hand-off link: every job
// starts only after the job appended before it has finished, so commands reach
// the link in the order they were made. Jobs run on the main thread and hold
// the model weakly (their own captures decide that). `cancel` drops the jobs
// that have not started. Main thread only.

#include <QObject>
#include <qcorotask.h>

#include <deque>
#include <functional>
#include <memory>

namespace qiro {

class AgentJobChain {
public:
    using Job = std::function<QCoro::Task<void>()>;

    AgentJobChain();
    ~AgentJobChain();

    void append(Job job);
    void cancel();
    // No job is waiting or running.
    bool isIdle() const;

private:
    struct State {
        std::deque<Job> waiting;
        bool running = false;
    };
    static QCoro::Task<void> drain(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

}  // namespace qiro
