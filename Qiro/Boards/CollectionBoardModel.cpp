#include "Qiro/Boards/CollectionBoardModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QVariant>

namespace qiro {

CollectionBoardModel::CollectionBoardModel(QObject* parent) : IdListModel(parent) {
    m_watch.follow(nullptr, this, [this] { rebuild(); });
}

QList<TaskGroup> CollectionBoardModel::groups(const PageSources& sources) {
    using Grouping = PageViewOptions::Grouping;
    Grouping grouping = sources.page.effectiveViewOptions().grouping;
    if (grouping == Grouping::none) {
        const Destination::Kind kind = sources.page.destination().kind();
        grouping = kind == Destination::Kind::today || kind == Destination::Kind::upcoming ? Grouping::date
                                                                                          : Grouping::project;
    }
    const std::shared_ptr<PageProjection> projection = sources.projector.currentProjection();
    const Store& store = sources.store;
    return PageViewRules::groups(projection->visible(), grouping, store.snapshot().projects, store.now(),
                                 sources.projector.calendar(),
                                 [&](const TaskItem& task) { return projection->holder(task); });
}

double CollectionBoardModel::columnWidth(double width, int groups) {
    return BoardSizes::collectionColumnWidth(width, groups);
}

PageViews* CollectionBoardModel::views() const { return m_views; }

void CollectionBoardModel::setViews(PageViews* views) {
    const bool changed = assignInput(*this, m_views, views, &CollectionBoardModel::viewsChanged, [&] {
        m_watch.follow(views, this, [this] { rebuild(); });
    });
    if (!changed)
        return;
    refresh();
}

void CollectionBoardModel::refresh() {
    m_watch.schedule();
    m_watch.flush();
}

void CollectionBoardModel::rebuild() {
    QHash<QString, TaskGroup> before;
    for (const TaskGroup& g : std::as_const(m_groups))
        before.insert(g.id, g);
    m_groups = m_views ? groups(m_views->sources()) : QList<TaskGroup>();
    QStringList ids;
    for (const TaskGroup& g : std::as_const(m_groups))
        ids.append(g.id);
    applyIds(ids, [&](const QString& id) {
        const auto it = before.constFind(id);
        return it != before.cend() && !(*it == m_groups.at(ids.indexOf(id)));
    });
}

QVariant CollectionBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_groups.size())
        return {};
    const TaskGroup& g = m_groups.at(index.row());
    switch (role) {
    case GroupIDRole: return g.id;
    case TitleRole: return g.title;
    case CountRole: return int(g.tasks.size());
    case TaskIDsRole: {
        QStringList ids;
        ids.reserve(g.tasks.size());
        for (const TaskItem& task : g.tasks)
            ids.append(idText(task.id()));
        return ids;
    }
    default: return {};
    }
}

QHash<int, QByteArray> CollectionBoardModel::roleNames() const {
    return {{GroupIDRole, "groupID"}, {TitleRole, "title"}, {CountRole, "count"}, {TaskIDsRole, "taskIDs"}};
}

int CollectionBoardModel::columnOfTask(const QString& taskID) const {
    const QUuid id = QUuid::fromString(taskID);
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        for (const TaskItem& task : m_groups.at(i).tasks) {
            if (task.id() == id)
                return int(i);
        }
    }
    return -1;
}

}  // namespace qiro
