#include "Qiro/FieldEdits/FieldChoicesModel.h"

namespace qiro {

FieldChoicesModel::FieldChoicesModel(QObject* parent) : QAbstractListModel(parent) {}

int FieldChoicesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FieldChoicesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FieldChoice& row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return row.title;
    case DetailRole:
        return row.detail.value_or(QString());
    case CurrentRole:
        return row.current;
    case PriorityRole:
        return row.color ? int(*row.color) : 0;
    case FaintRole:
        return row.faint;
    case DividedRole:
        return row.divided;
    case HighlightedRole:
        return index.row() == m_highlighted;
    }
    return {};
}

QHash<int, QByteArray> FieldChoicesModel::roleNames() const {
    return {{TitleRole, "title"},       {DetailRole, "detail"},   {CurrentRole, "current"},
            {PriorityRole, "priority"}, {FaintRole, "faint"},     {DividedRole, "divided"},
            {HighlightedRole, "highlighted"}};
}

void FieldChoicesModel::update(const QList<FieldChoice>& rows, const QString& title, const QString& hint,
                               int highlighted) {
    const int oldHighlight = m_highlighted;
    if (rows != m_rows) {
        const bool sameIdentities =
            rows.size() == m_rows.size() &&
            std::equal(rows.begin(), rows.end(), m_rows.begin(),
                       [](const FieldChoice& a, const FieldChoice& b) { return a.identity() == b.identity(); });
        if (sameIdentities) {
            m_rows = rows;
            m_highlighted = highlighted;
            if (!m_rows.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        } else {
            const qsizetype oldCount = m_rows.size();
            beginResetModel();
            m_rows = rows;
            m_highlighted = highlighted;
            endResetModel();
            if (oldCount != m_rows.size())
                Q_EMIT countChanged();
        }
    } else if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        if (oldHighlight >= 0 && oldHighlight < m_rows.size())
            Q_EMIT dataChanged(index(oldHighlight), index(oldHighlight), {HighlightedRole});
        if (highlighted >= 0 && highlighted < m_rows.size())
            Q_EMIT dataChanged(index(highlighted), index(highlighted), {HighlightedRole});
    }
    if (oldHighlight != m_highlighted)
        Q_EMIT highlightedChanged();
    if (title != m_title || hint != m_hint) {
        m_title = title;
        m_hint = hint;
        Q_EMIT headerChanged();
    }
}

}  // namespace qiro
