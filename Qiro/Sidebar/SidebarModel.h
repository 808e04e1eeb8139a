#pragma once
// What the sidebar column shows, worked out in one pass per change: the
// counts of Inbox and Today, the project rows of FAVORITES, PROJECTS and the
// Archived group, and the saved-filter rows with their needs-you counts
// (computed once and handed to both filter lists). QML makes one and sets
// `model`; it follows the store and the model's saved filters on its own.

#include "Qiro/Sidebar/SidebarLists.h"

#include "Qiro/PageViews/PageChangeWatch.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;

class SidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    Q_PROPERTY(qiro::SidebarProjectList* favoriteProjects READ favoriteProjects CONSTANT)
    Q_PROPERTY(qiro::SidebarProjectList* projects READ projects CONSTANT)
    Q_PROPERTY(qiro::SidebarProjectList* archivedProjects READ archivedProjects CONSTANT)
    Q_PROPERTY(qiro::SidebarFilterList* favoriteFilters READ favoriteFilters CONSTANT)
    Q_PROPERTY(qiro::SidebarFilterList* filters READ filters CONSTANT)
    Q_PROPERTY(QString inboxID READ inboxID NOTIFY countsChanged)
    Q_PROPERTY(QString inboxCount READ inboxCount NOTIFY countsChanged)
    Q_PROPERTY(QString todayCount READ todayCount NOTIFY countsChanged)
    Q_PROPERTY(bool hasFavorites READ hasFavorites NOTIFY countsChanged)
    Q_PROPERTY(bool hasArchived READ hasArchived NOTIFY countsChanged)
    Q_PROPERTY(bool showsStart READ showsStart NOTIFY countsChanged)

public:
    explicit SidebarModel(QObject* parent = nullptr);

    PageViews* views() const { return m_views; }
    void setViews(PageViews* views);

    SidebarProjectList* favoriteProjects() { return &m_favoriteProjects; }
    SidebarProjectList* projects() { return &m_projects; }
    SidebarProjectList* archivedProjects() { return &m_archivedProjects; }
    SidebarFilterList* favoriteFilters() { return &m_favoriteFilters; }
    SidebarFilterList* filters() { return &m_filters; }
    const QString& inboxID() const { return m_inboxID; }
    const QString& inboxCount() const { return m_inboxCount; }
    const QString& todayCount() const { return m_todayCount; }
    bool hasFavorites() const { return m_hasFavorites; }
    bool hasArchived() const { return m_hasArchived; }
    bool showsStart() const { return m_showsStart; }

    // Rebuilds every row and count from the model and the store.
    void refresh();

    // "" below 1, else the digits.
    static QString countText(int count);
    // "1 needs you", "0 need you", "3 need you".
    static QString needsYouValue(int count);

Q_SIGNALS:
    void viewsChanged();
    void countsChanged();

private:
    QPointer<PageViews> m_views;
    PageChangeFollower m_watch;  // one refresh per burst of changes, on the next turn
    SidebarProjectList m_favoriteProjects;
    SidebarProjectList m_projects;
    SidebarProjectList m_archivedProjects;
    SidebarFilterList m_favoriteFilters;
    SidebarFilterList m_filters;
    QString m_inboxID;
    QString m_inboxCount;
    QString m_todayCount;
    bool m_hasFavorites = false;
    bool m_hasArchived = false;
    bool m_showsStart = false;
};

}  // namespace qiro
