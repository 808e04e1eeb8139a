#include "Qiro/Sidebar/SidebarModel.h"
#include "Qiro/Base/InputField.h"
#include "Qiro/Base/ProjectColorName.h"

#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/PageViews/PageChangeWatch.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Store.h"

#include <QHash>

namespace qiro {

namespace {

SidebarProjectEntry projectEntry(const Store& store, const Project& project, const ProjectTree::Row* row) {
    SidebarProjectEntry entry;
    entry.projectID = idText(project.id);
    entry.name = project.name;
    entry.colorName = projectColorName(project.color);
    entry.count = store.projectTaskCount(project.id);
    entry.countText = SidebarModel::countText(entry.count);
    entry.depth = row ? int(row->indentLevel()) : 0;
    entry.hasChildren = row && row->hasChildren;
    entry.collapsed = project.isCollapsed();
    entry.isFavorite = project.isFavorite;
    entry.archived = project.isArchived();
    entry.hasParent = project.parentID.has_value();
    return entry;
}

QList<SidebarProjectEntry> treeEntries(const Store& store, const QList<Project>& projects) {
    QList<SidebarProjectEntry> entries;
    const ProjectTree tree(projects, true);
    entries.reserve(tree.rows().size());
    for (const ProjectTree::Row& row : tree.rows())
        entries.append(projectEntry(store, row.project, &row));
    return entries;
}

}  // namespace

SidebarModel::SidebarModel(QObject* parent)
    : QObject(parent), m_favoriteProjects(this), m_projects(this), m_archivedProjects(this), m_favoriteFilters(this),
      m_filters(this) {}

void SidebarModel::setViews(PageViews* views) {
    assignInput(*this, m_views, views, &SidebarModel::viewsChanged, [&] {
        m_watch.follow(views, this, [this] { refresh(); });
        refresh();
    });
}

void SidebarModel::refresh() {
    if (!m_views)
        return;
    PageViews& views = *m_views;
    const Store& store = views.store();

    const QList<Project> user = store.userProjects();
    const QList<Project> archived = store.archivedProjects();
    QList<SidebarProjectEntry> favorites;
    for (const Project& project : user)
        if (project.isFavorite)
            favorites.append(projectEntry(store, project, nullptr));

    // Counted once for both filter lists.
    const QHash<QUuid, int> needsYou = views.page().savedFilterAttentionCounts();
    const QUuid kivWork = SavedFilter::kivWork().id;
    QList<SidebarFilterEntry> filters;
    QList<SidebarFilterEntry> favoriteFilters;
    for (const SavedFilter& filter : views.page().allSavedFilters()) {
        SidebarFilterEntry entry;
        entry.filterID = idText(filter.id);
        entry.name = filter.name;
        const auto count = needsYou.constFind(filter.id);
        entry.countText = count == needsYou.cend() ? QString() : countText(*count);
        entry.needsYouValue = count == needsYou.cend() ? QString() : needsYouValue(*count);
        entry.isKivWork = filter.id == kivWork;
        entry.isFavorite = filter.isFavorite;
        if (entry.isFavorite && !entry.isKivWork)
            favoriteFilters.append(entry);
        filters.append(std::move(entry));
    }

    m_favoriteProjects.replace(std::move(favorites));
    m_projects.replace(treeEntries(store, user));
    m_archivedProjects.replace(treeEntries(store, archived));
    m_favoriteFilters.replace(std::move(favoriteFilters));
    m_filters.replace(std::move(filters));

    const Project& inbox = store.inbox();
    const QString inboxID = idText(inbox.id);
    const QString inboxCount = countText(store.projectTaskCount(inbox.id));
    const QString todayCount = countText(views.sidebar().todaySidebarCount());
    const bool hasFavorites = !m_favoriteProjects.rows().isEmpty() || !m_favoriteFilters.rows().isEmpty();
    const bool hasArchived = !archived.isEmpty();
    const bool showsStart = views.onboarding().showsStartInSidebar();
    if (inboxID != m_inboxID || inboxCount != m_inboxCount || todayCount != m_todayCount
        || hasFavorites != m_hasFavorites || hasArchived != m_hasArchived || showsStart != m_showsStart) {
        m_inboxID = inboxID;
        m_inboxCount = inboxCount;
        m_todayCount = todayCount;
        m_hasFavorites = hasFavorites;
        m_hasArchived = hasArchived;
        m_showsStart = showsStart;
        Q_EMIT countsChanged();
    }
}

QString SidebarModel::countText(int count) {
    return count < 1 ? QString() : plural::number(count);
}

QString SidebarModel::needsYouValue(int count) {
    return plural::counted(count, u"needs you", u"need you");
}

}  // namespace qiro
