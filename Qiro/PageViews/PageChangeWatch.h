#pragma once
// For views that redraw from what the page shows: calls `again` after every
// change of the page, its options, the saved filters, pending completions,
// retained rows, the first weekday, the start progress, the rows' inputs
// (hand-off state included) or the store (`PageViews::changed`). The caller
// keeps the connections and drops them when it follows other views.

#include "Qiro/PageViews/PageViews.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>

namespace qiro {

QList<QMetaObject::Connection> watchPageChanges(PageViews& views, QObject* owner, const std::function<void()>& again);

// Follows the page's views for a view model: after any burst of their changes,
// calls `refresh` once, on the next turn of the event loop. Lives inside
// `owner`; `follow(nullptr, ...)` only sets the refresh.
class PageChangeFollower {
public:
    void follow(PageViews* views, QObject* owner, std::function<void()> refresh) {
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
        m_owner = owner;
        m_refresh = std::move(refresh);
        if (views)
            m_connections = watchPageChanges(*views, owner, [this] { schedule(); });
    }

    // While resting (the view is kept but not shown), asked-for refreshes
    // wait; waking asks for one on the next turn if any was asked for.
    // Returns whether resting changed (the view model then says so).
    bool setResting(bool resting) {
        if (resting == m_resting)
            return false;
        m_resting = resting;
        if (!resting && m_dirty)
            schedule();
        return true;
    }
    bool resting() const { return m_resting; }

    // Asks for a refresh on the next turn (one per turn, however often asked).
    void schedule() {
        m_dirty = true;
        if (m_pending || !m_owner || m_resting)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            m_owner,
            [this] {
                m_pending = false;
                flush();
            },
            Qt::QueuedConnection);
    }

    // Keeps a refresh asked for without running it: the next wake or change runs it.
    void keep() { m_dirty = true; }

    // Runs an asked-for refresh now; the one on the next turn then does nothing.
    void flush() {
        if (!m_dirty || !m_refresh || m_resting)
            return;
        m_dirty = false;
        m_refresh();
    }

private:
    QObject* m_owner = nullptr;
    QList<QMetaObject::Connection> m_connections;
    std::function<void()> m_refresh;
    bool m_pending = false;
    bool m_dirty = false;
    bool m_resting = false;
};

}  // namespace qiro
