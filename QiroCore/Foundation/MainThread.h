#pragma once
// Delayed and queued work on an object's thread (normally the main thread).
// The work is dropped when its owner is destroyed first.

#include <QObject>
#include <functional>

namespace qiro {

// Runs `work` on owner's thread after `delayMs` (0 = next turn of its event loop).
void runLater(QObject* owner, int delayMs, std::function<void()> work);
// Runs `work` on owner's thread as soon as its event loop gets to it; callable from any thread.
void postTo(QObject* owner, std::function<void()> work);

}  // namespace qiro
