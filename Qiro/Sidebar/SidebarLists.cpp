#include "Qiro/Sidebar/SidebarLists.h"

#include <QSet>

namespace qiro {

template <typename Entry>
void SidebarList<Entry>::replace(QList<Entry> rows) {
    m_rows = std::move(rows);
    if (!m_filled) {
        // The first rows come at once: the sidebar is whole on its first frame.
        m_filled = true;
        beginResetModel();
        m_shown = m_rows;
        endResetModel();
        return;
    }
    catchUp();
}

template <typename Entry>
void SidebarList<Entry>::catchUp() {
    QSet<QString> wanted;
    for (const Entry& row : std::as_const(m_rows))
        wanted.insert(idOf(row));
    for (qsizetype i = m_shown.size() - 1; i >= 0; --i) {
        if (wanted.contains(idOf(m_shown.at(i))))
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_shown.removeAt(i);
        endRemoveRows();
    }
    QSet<QString> shown;
    for (const Entry& row : std::as_const(m_shown))
        shown.insert(idOf(row));
    // The rows that stay, in their order, among the wanted ones.
    int budget = kRowsPerTurn;
    bool more = false;
    qsizetype at = 0;
    for (const Entry& row : std::as_const(m_rows)) {
        const QString id = idOf(row);
        if (at < m_shown.size() && idOf(m_shown.at(at)) == id) {
            if (!(m_shown.at(at) == row)) {
                m_shown[at] = row;
                Q_EMIT dataChanged(index(int(at)), index(int(at)));
            }
            ++at;
        } else if (shown.contains(id)) {
            // Another order: the view starts over.
            beginResetModel();
            m_shown = m_rows;
            endResetModel();
            return;
        } else if (budget > 0) {
            --budget;
            beginInsertRows({}, int(at), int(at));
            m_shown.insert(at, row);
            endInsertRows();
            ++at;
        } else {
            more = true;
        }
    }
    if (more && !m_catchUpAsked) {
        m_catchUpAsked = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_catchUpAsked = false;
                catchUp();
            },
            Qt::QueuedConnection);
    }
}

template class SidebarList<SidebarProjectEntry>;
template class SidebarList<SidebarFilterEntry>;

QVariant SidebarProjectList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const SidebarProjectEntry& row = m_shown.at(index.row());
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
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const SidebarFilterEntry& row = m_shown.at(index.row());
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
