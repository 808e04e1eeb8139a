#pragma once
// What a painted item gathered on the main thread, handed to `paint`, which
// the threaded render loop calls on its render thread. The paint takes a
// copy, so the lock is held only for the copy.

#include <QMutex>
#include <QMutexLocker>

#include <utility>

namespace qiro {

template <typename T>
class PaintedValue {
public:
    void store(T value) {
        QMutexLocker locked(&m_lock);
        m_value = std::move(value);
    }
    T copy() const {
        QMutexLocker locked(&m_lock);
        return m_value;
    }

private:
    mutable QMutex m_lock;
    T m_value;
};

}  // namespace qiro
