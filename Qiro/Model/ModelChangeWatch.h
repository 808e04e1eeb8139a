#pragma once
// For views that redraw from the model: calls `again` after every change of
// the page, its options, the saved filters, the start progress, the rows'
// inputs (hand-off state included) or the store. The caller keeps the
// connections and drops them when it follows another model.

#include "Qiro/Model/AppModel.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>

namespace qiro {

inline QList<QMetaObject::Connection> watchModelChanges(AppModel& model, QObject* owner,
                                                        const std::function<void()>& again) {
    QList<QMetaObject::Connection> connections;
    for (auto signal : {&AppModel::destinationChanged, &AppModel::viewOptionsChanged, &AppModel::savedFiltersChanged,
                        &AppModel::pageWhoChanged, &AppModel::pageMarkChanged, &AppModel::startProgressChanged,
                        &AppModel::rowRevisionChanged})
        connections.append(QObject::connect(&model, signal, owner, again));
    connections.append(QObject::connect(&model.store(), &Store::snapshotChanged, owner, again));
    return connections;
}

// Follows one model for a view model: after any burst of its changes, calls
// `refresh` once, on the next turn of the event loop. Lives inside `owner`.
class ModelChangeFollower {
public:
    void follow(AppModel* model, QObject* owner, std::function<void()> refresh) {
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
        m_refresh = std::move(refresh);
        if (model)
            m_connections = watchModelChanges(*model, owner, [this, owner] { post(owner); });
    }

private:
    void post(QObject* owner) {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            owner,
            [this] {
                m_pending = false;
                m_refresh();
            },
            Qt::QueuedConnection);
    }

    QList<QMetaObject::Connection> m_connections;
    std::function<void()> m_refresh;
    bool m_pending = false;
};

}  // namespace qiro
