#include "Qiro/Account/ActivityListModel.h"

#include "Qiro/Model/AppModel.h"
#include "QiroCore/Foundation/DateFormat.h"


namespace qiro {

ActivityListModel::ActivityListModel(QObject* parent) : QAbstractListModel(parent) {}

void ActivityListModel::setModel(AppModel* model) {
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::activityScopeChanged, this, &ActivityListModel::refresh);
    m_follower.follow(m_model, this, [this] { refresh(); });
    refresh();
    Q_EMIT modelChanged();
}

void ActivityListModel::refresh() {
    beginResetModel();
    if (!m_model) {
        m_rows.clear();
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    m_rows = m_model->activityRows(ActivityScope::fromText(m_model->activityScope()).value_or(ActivityScope::all()));
    endResetModel();
    Q_EMIT countChanged();
}

int ActivityListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ActivityListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || !m_model)
        return {};
    const ActivityRow& row = m_rows.at(index.row());
    switch (role) {
    case TaskIDRole: return row.task.toString(QUuid::WithoutBraces).toUpper();
    case TitleRole: return row.title;
    case DetailRole: return row.detail;
    case DateTextRole: return formatDate(row.date, m_model->calendar(), u"yMMMdjmm", u"MMM d, y, HH:mm");
    default: break;
    }
    return {};
}

QHash<int, QByteArray> ActivityListModel::roleNames() const {
    return {{TaskIDRole, "taskID"}, {TitleRole, "title"}, {DetailRole, "detail"}, {DateTextRole, "dateText"}};
}

}  // namespace qiro
