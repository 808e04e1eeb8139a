#pragma once
// A list model of rows named by id that changes only by difference: rows that
// went are removed, rows that moved are moved, new rows inserted, and rows
// whose data changed are told with dataChanged. It never resets, so reused
// delegates keep their state. Main thread only.

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>

namespace qiro {

class IdListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_ids.size()); }
    int count() const { return int(m_ids.size()); }
    const QStringList& ids() const { return m_ids; }
    Q_INVOKABLE int indexOf(const QString& id) const { return int(m_ids.indexOf(id)); }

Q_SIGNALS:
    void countChanged();

protected:
    // Brings the rows to `next`; `changed(id)` says whether a kept row's data
    // changed (asked after the moves, so the subclass may already hold the new data).
    template <typename Changed>
    void applyIds(const QStringList& next, Changed&& changed);

private:
    QStringList m_ids;
};

template <typename Changed>
void IdListModel::applyIds(const QStringList& next, Changed&& changed) {
    const int before = count();
    const QSet<QString> wanted(next.cbegin(), next.cend());
    for (int i = int(m_ids.size()) - 1; i >= 0; --i) {
        if (!wanted.contains(m_ids.at(i))) {
            beginRemoveRows({}, i, i);
            m_ids.removeAt(i);
            endRemoveRows();
        }
    }
    for (int i = 0; i < next.size(); ++i) {
        if (i < m_ids.size() && m_ids.at(i) == next.at(i))
            continue;
        const int from = int(m_ids.indexOf(next.at(i), i));
        if (from > i) {
            beginMoveRows({}, from, from, {}, i);
            m_ids.move(from, i);
            endMoveRows();
        } else {
            beginInsertRows({}, i, i);
            m_ids.insert(i, next.at(i));
            endInsertRows();
        }
    }
    for (int i = 0; i < m_ids.size(); ++i) {
        if (changed(m_ids.at(i)))
            Q_EMIT dataChanged(index(i), index(i));
    }
    if (before != count())
        Q_EMIT countChanged();
}

}  // namespace qiro
