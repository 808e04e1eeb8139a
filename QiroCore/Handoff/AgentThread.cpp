#include "QiroCore/Handoff/AgentThread.h"

#include <QMetaObject>

namespace qiro {

AgentThread::AgentThread() {
    m_thread.setObjectName(QStringLiteral("qiro.agent"));
    m_thread.start();
}

AgentThread::~AgentThread() {
    m_thread.quit();
    m_thread.wait();  // `finished` has deleted what was still adopted
}

void AgentThread::destroy(QObject* object) {
    if (!object) return;
    if (object->thread() == QThread::currentThread()) {
        delete object;
        return;
    }
    QMetaObject::invokeMethod(object, [object] { delete object; }, Qt::BlockingQueuedConnection);
}

}  // namespace qiro
