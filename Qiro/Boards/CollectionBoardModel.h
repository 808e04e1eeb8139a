#pragma once
// The board of a page that is not a project's: one column per group of the
// page's tasks. The grouping is the page's when it has one, else date on
// Today and Upcoming and project elsewhere. Columns change by difference.
// Main thread only.

#include "Qiro/Boards/IdListModel.h"
#include "Qiro/PageViews/PageChangeWatch.h"
#include "QiroCore/Rules/PageGrouping.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QVariant>

namespace qiro {

class PageViews;
struct PageSources;

class CollectionBoardModel : public IdListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    // While its page is kept but not shown, it does not rebuild; it catches up on waking.
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY restingChanged)

public:
    enum Role { GroupIDRole = Qt::UserRole + 1, TitleRole, CountRole, TaskIDsRole };

    explicit CollectionBoardModel(QObject* parent = nullptr);

    // The groups of the current page.
    static QList<TaskGroup> groups(const PageSources& sources);
    // max((W - 56 - 24 (n - 1)) / min(n, 4), 240).
    Q_INVOKABLE static double columnWidth(double width, int groups);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageViews* views() const;
    void setViews(PageViews* views);
    bool resting() const { return m_watch.resting(); }
    void setResting(bool resting) {
        if (m_watch.setResting(resting))
            Q_EMIT restingChanged();
    }
    Q_INVOKABLE void refresh();
    // The first column holding the task, -1 when none does.
    Q_INVOKABLE int columnOfTask(const QString& taskID) const;

Q_SIGNALS:
    void viewsChanged();
    void restingChanged();

private:
    void rebuild();

    QPointer<PageViews> m_views;
    PageChangeFollower m_watch;
    QList<TaskGroup> m_groups;
};

}  // namespace qiro
