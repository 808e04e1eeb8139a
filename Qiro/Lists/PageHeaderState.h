#pragma once
// What the page header and the empty-result notice show for the current
// page: the list body the page switch picks, the title, the count line, the
// Filters button's owner word and filter count, and the empty-page text.
// Recomputed once per event-loop turn after anything it reads changed.
// Main thread only.

#include "Qiro/Page/ManyTasksChange.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;

class PageHeaderState : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged FINAL)
    // "collection", "upcoming", "project", "label", "labels", "completed".
    Q_PROPERTY(QString listPage READ listPage NOTIFY changed FINAL)
    // The page's effective layout: "list", "board", "calendar" or "roadmap".
    Q_PROPERTY(QString layout READ layout NOTIFY changed FINAL)
    // The view the page switch shows for the page: "list", "board",
    // "roadmap", "day", "labels" or "completed" (the start page and search
    // show at once, whatever this says).
    Q_PROPERTY(QString body READ body NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString countText READ countText NOTIFY changed FINAL)
    Q_PROPERTY(QString ownerWord READ ownerWord NOTIFY changed FINAL)
    // The Filters button's accessible value: the word for the page's who ("" for all).
    Q_PROPERTY(QString ownerValue READ ownerValue NOTIFY changed FINAL)
    Q_PROPERTY(int filterCount READ filterCount NOTIFY changed FINAL)
    Q_PROPERTY(bool showsPlanToggle READ showsPlanToggle NOTIFY changed FINAL)
    Q_PROPERTY(bool emptyShown READ emptyShown NOTIFY changed FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString emptyDetail READ emptyDetail NOTIFY changed FINAL)
    Q_PROPERTY(bool emptyShowsAll READ emptyShowsAll NOTIFY changed FINAL)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed FINAL)

public:
    explicit PageHeaderState(QObject* parent = nullptr);

    PageViews* views() const;
    void setViews(PageViews* views);

    const QString& listPage() const { return m_listPage; }
    const QString& layout() const { return m_layout; }
    const QString& body() const { return m_body; }
    const QString& title() const { return m_title; }
    const QString& countText() const { return m_countText; }
    const QString& ownerWord() const { return m_ownerWord; }
    const QString& ownerValue() const { return m_ownerValue; }
    int filterCount() const { return m_filterCount; }
    bool showsPlanToggle() const { return m_showsPlanToggle; }
    bool emptyShown() const { return m_emptyShown; }
    const QString& emptyTitle() const { return m_emptyTitle; }
    const QString& emptyDetail() const { return m_emptyDetail; }
    bool emptyShowsAll() const { return m_emptyShowsAll; }
    bool hasActiveFilters() const { return m_hasActiveFilters; }

    // The Filters button: shows or hides the filters panel.
    Q_INVOKABLE void toggleFilters();
    // Recomputes now (tests and first reads).
    Q_INVOKABLE void refresh();
    // The view that shows the page as it is now, read at once ("start" and
    // "search" too): `body` tells it a turn after a change of destination.
    Q_INVOKABLE QString bodyNow() const;

Q_SIGNALS:
    void viewsChanged();
    void changed();

private:
    void schedule();

    QPointer<PageViews> m_views;
    QList<QMetaObject::Connection> m_connections;
    bool m_posted = false;
    // The store's task count at the last refresh; the turn it waits for
    // after a change of many tasks.
    ManyTasksChange m_sinceRefresh;
    bool m_waited = false;
    QTimer m_later;
    QString m_listPage = QStringLiteral("collection");
    QString m_layout = QStringLiteral("list");
    QString m_body = QStringLiteral("list");
    QString m_title;
    QString m_countText;
    QString m_ownerWord;
    QString m_ownerValue;
    int m_filterCount = 0;
    bool m_showsPlanToggle = false;
    bool m_emptyShown = false;
    QString m_emptyTitle;
    QString m_emptyDetail;
    bool m_emptyShowsAll = false;
    bool m_hasActiveFilters = false;
};

}  // namespace qiro
