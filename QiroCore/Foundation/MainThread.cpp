#include "QiroCore/Foundation/MainThread.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace qiro {

void runLater(QObject* owner, int delayMs, std::function<void()> work) {
    if (!owner) return;
    // QTimer::singleShot with a context object drops the call once the owner is gone.
    QTimer::singleShot(std::max(0, delayMs), owner, std::move(work));
}

void postTo(QObject* owner, std::function<void()> work) {
    if (!owner) return;
    QMetaObject::invokeMethod(owner, std::move(work), Qt::QueuedConnection);
}

}  // namespace qiro
