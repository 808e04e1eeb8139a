#pragma once
// Waits for a condition while the calling thread's event loop runs: work posted
// from other threads (futures, queued calls) lands meanwhile. Never sleeps for
// time; it only waits for events, a few milliseconds at a turn.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace qiro::test {

// True once `done` holds; false when `timeoutMs` passed first.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace qiro::test
