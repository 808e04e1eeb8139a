#include "QiroCore/Foundation/SerialQueue.h"

#include "QiroCore/Foundation/Logging.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qiro {

struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread::id workerId;
    std::atomic<std::thread::id> holderId{};  // the caller running a syncOnCaller job
    std::thread worker;

    void run() {
        // A utility-priority worker: nice it so saves never compete with the UI.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (jobs.empty()) return;  // stopping and drained
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            try {
                job();
            } catch (const std::exception& e) {
                qCCritical(lcGeneral) << "job on" << label.c_str() << "failed:" << e.what();
            } catch (...) {
                qCCritical(lcGeneral) << "job on" << label.c_str() << "failed";
            }
        }
    }
};

SerialQueue::SerialQueue(std::string label) : m_state(std::make_unique<State>()) {
    m_state->label = std::move(label);
    m_state->worker = std::thread([s = m_state.get()] { s->run(); });
    m_state->workerId = m_state->worker.get_id();
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_one();
    if (m_state->worker.joinable()) m_state->worker.join();
}

const std::string& SerialQueue::label() const { return m_state->label; }

bool SerialQueue::isCurrent() const {
    const std::thread::id me = std::this_thread::get_id();
    return me == m_state->workerId || me == m_state->holderId.load();
}

void SerialQueue::async(std::function<void()> job) {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->jobs.push_back(std::move(job));
    }
    m_state->wake.notify_one();
}

void SerialQueue::sync(const std::function<void()>& job) {
    if (isCurrent()) {
        if (job) job();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    async([&] {
        if (job) {
            try {
                job();
            } catch (...) {
                done.set_exception(std::current_exception());
                return;
            }
        }
        done.set_value();
    });
    finished.get();  // rethrows what the job threw, in the caller
}

void SerialQueue::syncOnCaller(const std::function<void()>& job) {
    if (isCurrent()) {
        if (job) job();
        return;
    }
    // The worker reaches the gate once every earlier job has run, says so and
    // waits there until the caller is done. The gate is shared: the worker may
    // still be leaving it after the caller has returned.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
    };
    auto gate = std::make_shared<Gate>();
    async([gate] {
        std::unique_lock lock(gate->mutex);
        gate->reached = true;
        gate->changed.notify_all();
        gate->changed.wait(lock, [&] { return gate->released; });
    });
    {
        std::unique_lock lock(gate->mutex);
        gate->changed.wait(lock, [&] { return gate->reached; });
    }
    struct Release {
        State& state;
        Gate& gate;
        ~Release() {
            state.holderId.store(std::thread::id());
            std::lock_guard lock(gate.mutex);
            gate.released = true;
            gate.changed.notify_all();
        }
    };
    m_state->holderId.store(std::this_thread::get_id());
    const Release release{*m_state, *gate};
    if (job) job();
}

}  // namespace qiro
