#include "Qiro/Handoffs/DirectRunWaits.h"

#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/TaskChat/TaskChatSession.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <QPromise>

namespace qiro {

namespace {

// A future that is finished once, by whichever event comes first.
struct Gate {
    QPromise<void> promise;
    bool open = false;

    Gate() { promise.start(); }
    void openNow() {
        if (open)
            return;
        open = true;
        promise.finish();
    }
};

}  // namespace

QCoro::Task<> sleepFor(std::shared_ptr<DelayScheduler> scheduler, double seconds, CancelToken cancel) {
    if (seconds <= 0 || cancel.isCancelled())
        co_return;
    auto gate = std::make_shared<Gate>();
    QFuture<void> future = gate->promise.future();
    // qApp outlives every run, so neither callback is dropped with a model going away.
    ScheduledJob job = scheduler->schedule(seconds, QCoreApplication::instance(), [gate] { gate->openNow(); });
    CancelToken::Subscription stop = cancel.onCancel(QCoreApplication::instance(), [gate] { gate->openNow(); });
    co_await qCoro(future).waitForFinished();
    job.cancel();
}

QCoro::Task<> untilTaskChatEnds(TaskChatSession& session, QUuid taskID, CancelToken cancel) {
    if (!session.hasJob(taskID) || cancel.isCancelled())
        co_return;
    auto gate = std::make_shared<Gate>();
    QFuture<void> future = gate->promise.future();
    QPointer<TaskChatSession> watched(&session);
    const QMetaObject::Connection ended =
        QObject::connect(&session, &TaskChatSession::jobFinished, QCoreApplication::instance(),
                         [gate, watched, taskID] {
                             if (!watched || !watched->hasJob(taskID))
                                 gate->openNow();
                         });
    const QMetaObject::Connection gone =
        QObject::connect(&session, &QObject::destroyed, QCoreApplication::instance(), [gate] { gate->openNow(); });
    CancelToken::Subscription stop = cancel.onCancel(QCoreApplication::instance(), [gate] { gate->openNow(); });
    co_await qCoro(future).waitForFinished();
    QObject::disconnect(ended);
    QObject::disconnect(gone);
}

}  // namespace qiro
