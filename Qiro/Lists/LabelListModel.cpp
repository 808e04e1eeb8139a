#include "Qiro/Lists/LabelListModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/PageViews/PageViews.h"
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

PageViews* LabelListModel::views() const { return m_views; }

void LabelListModel::setViews(PageViews* views) {
    const bool changed = assignInput(*this, m_views, views, &LabelListModel::viewsChanged, [&] {
        disconnect(m_watch);
        if (views)
            m_watch = connect(&views->store(), &Store::snapshotChanged, this, &LabelListModel::refresh);
    });
    if (!changed)
        return;
    refresh();
}

void LabelListModel::refresh() {
    const int before = count();
    beginResetModel();
    m_names = m_views ? m_views->store().labels() : QStringList();
    m_counts = m_views ? m_views->store().labelCounts() : QHash<QString, int>();
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
}

}  // namespace qiro
