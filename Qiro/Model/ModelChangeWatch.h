#pragma once
// For views that redraw from the model: calls `again` after every change of
// the page, its options, the saved filters, the start progress, the rows'
// inputs (hand-off state included) or the store. The caller keeps the
// connections and drops them when it follows another model.

#include "Qiro/Model/AppModel.h"

#include <QList>
#include <QMetaObject>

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

}  // namespace qiro
