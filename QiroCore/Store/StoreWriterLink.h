#pragma once
// Internal to the store: the weak link from jobs on the writer queue back to the
// store on its own thread. The store clears it when it goes away; a job that
// finishes later finds no store and its outcome is dropped.

#include "QiroCore/Store/Store.h"

#include <QMetaObject>
#include <functional>
#include <mutex>

namespace qiro {

struct Store::WriterLink {
    explicit WriterLink(Store* s) : store(s) {}

    // Runs `work` on the store's thread at a later turn of its event loop, when the
    // store still exists then. Callable from any thread.
    void post(std::function<void(Store&)> work) {
        std::lock_guard lock(mutex);
        if (!store)
            return;
        Store* target = store;
        // Events posted to an object are dropped when it is destroyed first.
        QMetaObject::invokeMethod(
            target, [target, work = std::move(work)] { work(*target); }, Qt::QueuedConnection);
    }

    void detach() {
        std::lock_guard lock(mutex);
        store = nullptr;
    }

    std::mutex mutex;
    Store* store;
};

}  // namespace qiro
