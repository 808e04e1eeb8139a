#pragma once
// Calls back once per turn of the event loop after anything a board or the
// roadmap shows may have changed: the store, the page, its options, filters,
// pending completions, retained rows, the hand-off state or the calendar.
// Main thread only; the model outlives it or the watch is reset first.

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>

namespace qiro {

class AppModel;

class PageWatch {
public:
    PageWatch(QObject* owner, std::function<void()> refresh) : m_owner(owner), m_refresh(std::move(refresh)) {}
    ~PageWatch() { reset(nullptr); }
    PageWatch(const PageWatch&) = delete;
    PageWatch& operator=(const PageWatch&) = delete;

    void reset(AppModel* model);
    void schedule();
    // Runs a scheduled refresh now (for tests and first reads).
    void flush();

private:
    QObject* m_owner;
    std::function<void()> m_refresh;
    QList<QMetaObject::Connection> m_connections;
    bool m_posted = false;
    bool m_dirty = false;
};

}  // namespace qiro
