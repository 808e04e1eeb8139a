#include "QiroCore/Foundation/Wakeup.h"

#include <QMetaObject>

namespace qiro {

void Wakeup::notify() {
    m_pending = true;
    if (!m_waiter || m_queued) return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            if (auto waiter = std::exchange(m_waiter, {})) waiter.resume();
        },
        Qt::QueuedConnection);
}

}  // namespace qiro
