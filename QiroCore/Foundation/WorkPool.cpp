#include "QiroCore/Foundation/WorkPool.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace qiro {

namespace {

void waitForWork() {
    workPool().waitForDone();
}

}  // namespace

QThreadPool& workPool() {
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;  // lives to the end: jobs may outlast every other object
        // Two at least: a long reading must not hold back a search on one core.
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        made->setObjectName(QStringLiteral("qiro.work"));
        if (QCoreApplication::instance())
            qAddPostRoutine(waitForWork);
        return made;
    }();
    return *pool;
}

}  // namespace qiro
