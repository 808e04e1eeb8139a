#include "Qiro/Boards/PageWatch.h"

#include "Qiro/Model/AppModel.h"

#include <QTimer>

namespace qiro {

void PageWatch::reset(AppModel* model) {
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    if (!model)
        return;
    const auto watch = [&](auto signal) {
        m_connections.append(QObject::connect(model, signal, m_owner, [this] { schedule(); }));
    };
    watch(&AppModel::destinationChanged);
    watch(&AppModel::viewOptionsChanged);
    watch(&AppModel::savedFiltersChanged);
    watch(&AppModel::pendingCompletionsChanged);
    watch(&AppModel::pageRetainedChanged);
    watch(&AppModel::pageWhoChanged);
    watch(&AppModel::pageMarkChanged);
    watch(&AppModel::firstDayOfWeekChanged);
    watch(&AppModel::rowRevisionChanged);
    m_connections.append(QObject::connect(&model->store(), &Store::snapshotChanged, m_owner, [this] { schedule(); }));
}

void PageWatch::schedule() {
    m_dirty = true;
    if (m_posted)
        return;
    m_posted = true;
    QTimer::singleShot(0, m_owner, [this] {
        m_posted = false;
        flush();
    });
}

void PageWatch::flush() {
    if (!m_dirty)
        return;
    m_dirty = false;
    m_refresh();
}

}  // namespace qiro
