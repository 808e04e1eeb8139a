#include "QiroCore/Foundation/FreedMemory.h"
#include "QiroCore/Foundation/WorkPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>
#include <atomic>
#include <mutex>

namespace qiro::freedMemory {

namespace {

std::atomic<int> givenBack = 0;

}  // namespace

void boundArenas() {
    // The main thread's arena and one for every other thread: measured on an
    // import of 280,000 tasks, Cancel then left 28 MiB resident instead of
    // 55, with the store's encoding on several threads as fast as before.
    ::mallopt(M_ARENA_MAX, 2);
}

void giveBack() {
    // One trim at a time: a second one would only wait for the same locks.
    static std::mutex trimming;
    std::lock_guard lock(trimming);
    ::malloc_trim(0);
    ++givenBack;
}

int givenBackCount() {
    return givenBack.load();
}

void giveBackAfter(int delayMs) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The timer is only touched on the application's thread.
    QMetaObject::invokeMethod(app, [app, delayMs] {
        static QPointer<QTimer> later;
        if (!later) {
            later = new QTimer(app);
            later->setSingleShot(true);
            QObject::connect(later, &QTimer::timeout, [] { workPool().start([] { giveBack(); }); });
        }
        later->start(delayMs);
    });
}

}  // namespace qiro::freedMemory
