#pragma once
// A pause for the start flow's jobs, on the model's scheduler (so tests move
// its clock instead of sleeping). Main thread.

#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Foundation/Awaiting.h"
#include "QiroCore/Foundation/CancelToken.h"

#include <QCoreApplication>
#include <qcoro/qcorotask.h>

#include <memory>

namespace qiro {

// True once `seconds` have passed; false as soon as `cancel` is cancelled.
inline QCoro::Task<bool> pauseFor(std::shared_ptr<DelayScheduler> scheduler, double seconds, CancelToken cancel) {
    Later<bool> woke;
    ScheduledJob job = scheduler->schedule(seconds, QCoreApplication::instance(), [woke] { woke.set(true); });
    CancelToken::Subscription stop = cancel.onCancel(QCoreApplication::instance(), [woke, job]() mutable {
        job.cancel();
        woke.set(false);
    });
    const bool slept = co_await woke;
    co_return slept && !cancel.isCancelled();
}

}  // namespace qiro
