// Our long background work runs beside Qt's own pool, never in it: Qt's
// painting waits for the short jobs it gives that pool, so a reading that
// filled it would stop the window drawing.

#include "QiroCore/Foundation/WorkPool.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace qiro;

TEST(WorkPool, ALongJobLeavesQtsPoolFreeOnOneCoreAndAnotherJobBesideIt) {
    QThreadPool& qts = *QThreadPool::globalInstance();
    const int qtsThreads = qts.maxThreadCount();
    qts.setMaxThreadCount(1);  // as on a machine with one core

    QSemaphore release;
    QSemaphore started;
    workPool().start([&] {
        started.release();
        release.acquire();  // a long reading, until the test lets it end
    });
    started.acquire();

    QSemaphore qtsJobRan;
    qts.start([&] { qtsJobRan.release(); });
    EXPECT_TRUE(qtsJobRan.tryAcquire(1, 60'000)) << "Qt's pool waited for our long job";

    QSemaphore besideRan;
    workPool().start([&] { besideRan.release(); });
    EXPECT_TRUE(besideRan.tryAcquire(1, 60'000)) << "a search waited behind a reading";

    release.release();
    workPool().waitForDone();
    qts.setMaxThreadCount(qtsThreads);
}
