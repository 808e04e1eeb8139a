#include "Qiro/Lists/LabelListModel.h"

#include "Qiro/Model/AppModel.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QVariant>

namespace qiro {

LabelListModel::LabelListModel(QObject* parent) : QAbstractListModel(parent) {}

int LabelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant LabelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    const QString& name = m_names.at(index.row());
    if (role == NameRole)
        return name;
    if (role == CountRole)
        return m_counts.value(name, 0);
    return {};
}

QHash<int, QByteArray> LabelListModel::roleNames() const {
    return {{NameRole, "name"}, {CountRole, "count"}};
}

AppModel* LabelListModel::model() const { return m_model; }

void LabelListModel::setModel(AppModel* model) {
    if (m_model == model)
        return;
    disconnect(m_watch);
    m_model = model;
    if (model)
        m_watch = connect(&model->store(), &Store::snapshotChanged, this, &LabelListModel::refresh);
    Q_EMIT modelChanged();
    refresh();
}

void LabelListModel::refresh() {
    const int before = count();
    beginResetModel();
    m_names = m_model ? m_model->store().labels() : QStringList();
    m_counts = m_model ? m_model->store().labelCounts() : QHash<QString, int>();
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
}

}  // namespace qiro
