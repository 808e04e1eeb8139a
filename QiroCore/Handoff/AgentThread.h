#pragma once
// The worker thread "qiro.agent" on which the hand-off link and its transport
// live. Other threads reach them with `startOn` (Foundation/ThreadTask.h) or
// queued calls. The owner (the application model) keeps one for the process.
//
// Objects moved onto it are deleted on it by `destroy`, or when the thread stops.

#include <QObject>
#include <QThread>

namespace qiro {

class AgentThread {
public:
    AgentThread();
    ~AgentThread();  // deletes what is still adopted, then stops the thread
    AgentThread(const AgentThread&) = delete;
    AgentThread& operator=(const AgentThread&) = delete;

    QThread* thread() { return &m_thread; }
    // Moves a parentless object onto the thread; it is deleted there at the latest when the thread stops.
    template <typename T>
    T* adopt(T* object) {
        object->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, object, &QObject::deleteLater);
        return object;
    }
    // Deletes an adopted object on the thread and waits until it is gone.
    void destroy(QObject* object);

private:
    QThread m_thread;
};

}  // namespace qiro
