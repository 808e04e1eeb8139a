#pragma once
// Waiting for things on screen to come to rest rather than for a fixed time:
// an animation moves what it animates on every frame, so a value that has
// stayed the same over several turns of the event loop and a little while
// has stopped moving, however slowly a busy machine runs the animation.

#include <QElapsedTimer>
#include <QTest>

namespace qiro::test {

// Runs the event loop until `read()` has given the same value for at least
// `stillMs` and over at least five turns in a row; false when it has not
// within `timeoutMs`.
template <typename Read>
bool waitUntilSettled(Read read, int timeoutMs = 5000, int stillMs = 150) {
    QElapsedTimer total;
    total.start();
    QElapsedTimer still;
    still.start();
    auto last = read();
    int turns = 0;
    while (total.elapsed() < timeoutMs) {
        QTest::qWait(10);
        auto now = read();
        if (now == last) {
            if (++turns >= 5 && still.elapsed() >= stillMs)
                return true;
            continue;
        }
        last = std::move(now);
        turns = 0;
        still.restart();
    }
    return false;
}

}  // namespace qiro::test
