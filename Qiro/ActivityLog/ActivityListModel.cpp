#include "Qiro/ActivityLog/ActivityListModel.h"
#include "Qiro/Base/InputField.h"

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

ActivityListModel::ActivityListModel(QObject* parent) : QAbstractListModel(parent) {}

void ActivityListModel::setLog(ActivityLog* log) {
    assignInput(*this, m_log, log, &ActivityListModel::logChanged, [this] {
        for (const QMetaObject::Connection& connection : std::as_const(m_connections))
            disconnect(connection);
        m_connections.clear();
        if (m_log) {
            m_connections.append(connect(m_log, &ActivityLog::activityScopeChanged, this, &ActivityListModel::refresh));
            m_connections.append(
                connect(&m_log->store(), &Store::snapshotChanged, this, &ActivityListModel::scheduleRefresh));
        }
        refresh();
    });
}

void ActivityListModel::scheduleRefresh() {
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPending = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void ActivityListModel::refresh() {
    beginResetModel();
    if (m_log)
        m_rows = m_log->rows();
    else
        m_rows.clear();
    endResetModel();
    Q_EMIT countChanged();
}

int ActivityListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ActivityListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || !m_log)
        return {};
    const ActivityRow& row = m_rows.at(index.row());
    switch (role) {
    case TaskIDRole: return row.task.toString(QUuid::WithoutBraces).toUpper();
    // Titles and comments are shown in a bounded part, however long they are.
    case TitleRole: return text::shownPart(row.title);
    case DetailRole: return text::shownPart(row.detail);
    case DateTextRole: return formatDate(row.date, m_log->calendar(), u"yMMMdjmm", u"MMM d, y, HH:mm");
    default: break;
    }
    return {};
}

QHash<int, QByteArray> ActivityListModel::roleNames() const {
    return {{TaskIDRole, "taskID"}, {TitleRole, "title"}, {DetailRole, "detail"}, {DateTextRole, "dateText"}};
}

}  // namespace qiro
