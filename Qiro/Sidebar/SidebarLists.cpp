#include "Qiro/Sidebar/SidebarLists.h"

namespace qiro {

template <typename Entry>
void SidebarList<Entry>::replace(QList<Entry> rows) {
    bool sameIDs = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameIDs && i < rows.size(); ++i)
        sameIDs = idOf(rows.at(i)) == idOf(m_rows.at(i));
    if (!sameIDs) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

template class SidebarList<SidebarProjectEntry>;
template class SidebarList<SidebarFilterEntry>;

QVariant SidebarProjectList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SidebarProjectEntry& row = m_rows.at(index.row());
    switch (role) {
    case ProjectIDRole: return row.projectID;
    case NameRole: return row.name;
    case ColorNameRole: return row.colorName;
    case CountRole: return row.count;
    case CountTextRole: return row.countText;
    case DepthRole: return row.depth;
    case HasChildrenRole: return row.hasChildren;
    case CollapsedRole: return row.collapsed;
    case IsFavoriteRole: return row.isFavorite;
    case ArchivedRole: return row.archived;
    case HasParentRole: return row.hasParent;
    default: return {};
    }
}

QHash<int, QByteArray> SidebarProjectList::roleNames() const {
    return {{ProjectIDRole, "projectID"}, {NameRole, "name"},         {ColorNameRole, "colorName"},
            {CountRole, "count"},         {CountTextRole, "countText"}, {DepthRole, "depth"},
            {HasChildrenRole, "hasChildren"}, {CollapsedRole, "collapsed"}, {IsFavoriteRole, "isFavorite"},
            {ArchivedRole, "archived"},   {HasParentRole, "hasParent"}};
}

QVariant SidebarFilterList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SidebarFilterEntry& row = m_rows.at(index.row());
    switch (role) {
    case FilterIDRole: return row.filterID;
    case NameRole: return row.name;
    case CountTextRole: return row.countText;
    case NeedsYouValueRole: return row.needsYouValue;
    case IsKivWorkRole: return row.isKivWork;
    case IsFavoriteRole: return row.isFavorite;
    default: return {};
    }
}

QHash<int, QByteArray> SidebarFilterList::roleNames() const {
    return {{FilterIDRole, "filterID"},           {NameRole, "name"},           {CountTextRole, "countText"},
            {NeedsYouValueRole, "needsYouValue"}, {IsKivWorkRole, "isKivWork"}, {IsFavoriteRole, "isFavorite"}};
}

}  // namespace qiro
