#pragma once
// The columns of a project board: the "No section" placeholder followed by
// the project's sections in order, archived ones only while the page shows
// completed tasks; the placeholder is dropped when there are two or more
// entries and it shows no card. Rows change by difference, never reset.
// Main thread only.

#include "Qiro/Boards/IdListModel.h"
#include "Qiro/PageViews/PageChangeWatch.h"
#include "QiroCore/Model/ProjectSection.h"

#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QVariant>

namespace qiro {

class PageViews;
struct PageSources;

class ProjectBoardModel : public IdListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    // While its page is kept but not shown, it does not rebuild; it catches up on waking.
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY restingChanged)
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY projectChanged)

public:
    enum Role { SectionIDRole = Qt::UserRole + 1, NameRole, ArchivedRole, PlaceholderRole };

    explicit ProjectBoardModel(QObject* parent = nullptr);

    // The sections that get columns, in order.
    static QList<ProjectSection> columnSections(const PageSources& sources, const QUuid& projectID);
    // max(208, (W - 98 - 24 (n - 1)) / n).
    Q_INVOKABLE static double columnWidth(double width, int columns);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageViews* views() const;
    void setViews(PageViews* views);
    bool resting() const { return m_watch.resting(); }
    void setResting(bool resting) {
        if (m_watch.setResting(resting))
            Q_EMIT restingChanged();
    }
    QString projectID() const;
    void setProjectID(const QString& id);

    Q_INVOKABLE void refresh();
    // "Add section" after the last section column; the new section's id, empty when none came back.
    Q_INVOKABLE QString addSection();
    // The column of the task's section (the project id without one); -1 for
    // a missing task or one of another project.
    Q_INVOKABLE int columnOfTask(const QString& taskID) const;

Q_SIGNALS:
    void viewsChanged();
    void restingChanged();
    void projectChanged();

private:
    void rebuild();

    QPointer<PageViews> m_views;
    PageChangeFollower m_watch;
    QUuid m_projectID;
    QList<ProjectSection> m_sections;
};

}  // namespace qiro
