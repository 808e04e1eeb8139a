#pragma once
// Runs a call while the in-memory disk holds every write, and says whether the
// call came back meanwhile. A call waiting for the disk would stay in there for
// good, so the disk lets go by itself when the call has not come back after a
// while (only a broken build gets there).

#include "QiroCore/Store/InMemoryPersistence.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qiro::test {

inline bool returnsWhileDiskHeld(InMemoryDisk& disk, const std::function<void()>& call) {
    std::mutex mutex;
    std::condition_variable back;
    bool returned = false;
    bool letGoByItself = false;
    disk.holdSaves();
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!back.wait_for(lock, std::chrono::seconds(20), [&] { return returned; })) {
            letGoByItself = true;
            disk.releaseSaves();
        }
    });
    call();
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    back.notify_all();
    watchdog.join();
    return !letGoByItself;
}

}  // namespace qiro::test
