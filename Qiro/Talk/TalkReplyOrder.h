#pragma once
// The order of the conversation's steps while a step's write is on its way.
// A step whose changes are being written holds its reply until the write's
// outcome is known (the reply says whether they were saved), without holding
// the window; the steps that come meanwhile wait behind it, so the transcript
// keeps the order of the owner's words and a following "undo" finds the reply
// it means.
//
// Main thread only.

#include <cstddef>
#include <deque>
#include <functional>

namespace qiro {

class TalkReplyOrder {
public:
    // A reply is waiting for its write.
    bool held() const { return m_held; }
    // Runs `call` now, or after the waiting reply and the calls queued before it.
    void run(std::function<void()> call);
    // What comes next waits until `release`.
    void hold() { m_held = true; }
    // Runs the calls that waited, in order, until one of them holds again.
    void release();

private:
    void runOne(const std::function<void()>& call);

    bool m_held = false;
    bool m_running = false;
    std::deque<std::function<void()>> m_waiting;
    std::size_t m_madeByRunning = 0;  // queued by the call running now, at the front
};

}  // namespace qiro
