#pragma once
// The cards of one project-board column, over the projector's boardColumn(section):
// one row per shown card (id, landing index of the gap above it, whether it
// is the dragged card), changed by difference and never reset. The column is
// also its drop target (BoardDrop) and owns its BoardGeometry.
// Main thread only.

#include "Qiro/Boards/BoardGeometry.h"
#include "Qiro/Boards/IdListModel.h"
#include "Qiro/PageViews/PageChangeWatch.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <QVariant>

namespace qiro {

class PageViews;

class BoardColumnModel : public IdListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    // While its page is kept but not shown, it does not rebuild; it catches up on waking.
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY restingChanged)
    Q_PROPERTY(QString sectionID READ sectionID WRITE setSectionID NOTIFY sectionChanged)
    Q_PROPERTY(QString projectID READ projectID WRITE setProjectID NOTIFY sectionChanged)
    Q_PROPERTY(bool archived READ archived NOTIFY columnChanged)
    Q_PROPERTY(bool placeholder READ placeholder NOTIFY sectionChanged)
    Q_PROPERTY(int needsYou READ needsYou NOTIFY columnChanged)
    Q_PROPERTY(int endIndex READ endIndex NOTIFY columnChanged)
    Q_PROPERTY(qiro::BoardGeometry* geometry READ geometry CONSTANT)

public:
    enum Role { TaskIDRole = Qt::UserRole + 1, LandingIndexRole, DraggingRole, PositionRole };

    explicit BoardColumnModel(QObject* parent = nullptr);
    ~BoardColumnModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageViews* views() const;
    void setViews(PageViews* views);
    bool resting() const { return m_watch.resting(); }
    void setResting(bool resting) {
        if (!m_watch.setResting(resting))
            return;
        // Caught up at once on waking: the column's cards come back on the
        // next turn and must find the store as it is now.
        if (!resting)
            m_watch.flush();
        Q_EMIT restingChanged();
    }
    QString sectionID() const;
    void setSectionID(const QString& id);
    QString projectID() const;
    void setProjectID(const QString& id);
    bool archived() const { return m_section.isArchived(); }
    bool placeholder() const { return !m_section.id.isNull() && m_section.isPlaceholder(); }
    int needsYou() const { return m_needsYou; }
    int endIndex() const;
    BoardGeometry* geometry() { return &m_geometry; }

    const ProjectSection& section() const { return m_section; }
    const QList<TaskItem>& shown() const { return m_shown; }
    std::optional<qsizetype> draggedIndex() const;

    // Rebuilds now instead of at the end of the turn.
    Q_INVOKABLE void refresh();

    // The card's frame in the column content's coordinates (the slot-shift rule applies).
    Q_INVOKABLE void recordFrame(const QString& taskID, qreal y, qreal width, qreal height, int landingIndex);
    Q_INVOKABLE void forgetFrame(const QString& taskID);

    // The column's "Add task" line (the row is ignored): the sentence to show, empty when fine.
    Q_INVOKABLE QString addTask(int row, const QString& text);

    // The drop target: true when the drag is accepted there.
    Q_INVOKABLE bool dragMoved(qreal y);
    Q_INVOKABLE void dragExited();
    Q_INVOKABLE bool dropped();

Q_SIGNALS:
    void viewsChanged();
    void restingChanged();
    void sectionChanged();
    void columnChanged();

private:
    void resolveSection();
    void rebuild();

    QPointer<PageViews> m_views;
    PageChangeFollower m_watch;
    QUuid m_sectionID;
    QUuid m_projectID;
    ProjectSection m_section;
    QList<TaskItem> m_shown;
    QHash<QString, qsizetype> m_positions;
    std::optional<QUuid> m_dragged;
    int m_needsYou = 0;
    BoardGeometry m_geometry;
};

}  // namespace qiro
