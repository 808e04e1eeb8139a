#pragma once
// A serial background queue: one worker thread runs jobs one at a time, in the
// order they were queued. `sync` blocks the caller until every job queued
// before it has run (used by the store writer at quit).
//
// The worker runs at a low priority. Jobs must not throw; an escaping exception
// is caught and logged so the queue keeps running. Destruction runs the jobs
// already queued, then joins the worker.

#include <functional>
#include <memory>
#include <string>

namespace qiro {

class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const;
    void async(std::function<void()> job);
    // Runs `job` on the worker and waits for it (and everything queued before it).
    // Called from the worker itself, runs the job inline to avoid a deadlock.
    void sync(const std::function<void()>& job = {});
    // Like `sync`, but the job runs on the calling thread, as a serial
    // dispatch queue runs a synchronous job: once every job queued before it
    // has run, the worker waits while the caller runs `job`, and jobs queued
    // meanwhile run after it. For work the caller waits for anyway (opening
    // the store, an import): it runs at the caller's priority, and what it
    // allocates comes from the caller's heap, which keeps it. What `job`
    // throws reaches the caller. Called on the queue (the worker, or inside
    // such a job), runs the job inline.
    void syncOnCaller(const std::function<void()>& job);
    // True on this queue's worker thread, and on a thread running a job of
    // this queue through syncOnCaller.
    bool isCurrent() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace qiro
