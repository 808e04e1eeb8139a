#include "Qiro/Boards/ProjectBoardModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QVariant>

namespace qiro {

ProjectBoardModel::ProjectBoardModel(QObject* parent) : IdListModel(parent) {
    m_watch.follow(nullptr, this, [this] { rebuild(); });
}

QList<ProjectSection> ProjectBoardModel::columnSections(const PageSources& sources, const QUuid& projectID) {
    const bool showCompleted = sources.page.effectiveViewOptions().completed;
    QList<ProjectSection> sections = sources.store.sectionsIncludingNone(projectID, showCompleted);
    if (sections.size() >= 2 && sources.projector.boardColumn(sections.constFirst()).shown().isEmpty())
        sections.removeFirst();
    return sections;
}

double ProjectBoardModel::columnWidth(double width, int columns) {
    return BoardSizes::projectColumnWidth(width, columns);
}

PageViews* ProjectBoardModel::views() const { return m_views; }

void ProjectBoardModel::setViews(PageViews* views) {
    const bool changed = assignInput(*this, m_views, views, &ProjectBoardModel::viewsChanged, [&] {
        m_watch.follow(views, this, [this] { rebuild(); });
    });
    if (!changed)
        return;
    refresh();
}

QString ProjectBoardModel::projectID() const {
    return idText(m_projectID);
}

void ProjectBoardModel::setProjectID(const QString& id) {
    const QUuid parsed = QUuid::fromString(id);
    if (parsed == m_projectID)
        return;
    m_projectID = parsed;
    Q_EMIT projectChanged();
    refresh();
}

void ProjectBoardModel::refresh() {
    m_watch.schedule();
    m_watch.flush();
}

void ProjectBoardModel::rebuild() {
    const QList<ProjectSection> old = m_sections;
    m_sections = m_views && !m_projectID.isNull() ? columnSections(m_views->sources(), m_projectID) : QList<ProjectSection>();
    QHash<QString, ProjectSection> before;
    for (const ProjectSection& s : old)
        before.insert(idText(s.id), s);
    QStringList ids;
    ids.reserve(m_sections.size());
    for (const ProjectSection& s : std::as_const(m_sections))
        ids.append(idText(s.id));
    applyIds(ids, [&](const QString& id) {
        const auto it = before.constFind(id);
        const qsizetype at = ids.indexOf(id);
        return it != before.cend() && !(*it == m_sections.at(at));
    });
}

QVariant ProjectBoardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_sections.size())
        return {};
    const ProjectSection& s = m_sections.at(index.row());
    switch (role) {
    case SectionIDRole: return idText(s.id);
    case NameRole: return s.name;
    case ArchivedRole: return s.isArchived();
    case PlaceholderRole: return s.isPlaceholder();
    default: return {};
    }
}

QHash<int, QByteArray> ProjectBoardModel::roleNames() const {
    return {{SectionIDRole, "sectionID"}, {NameRole, "name"}, {ArchivedRole, "archived"},
            {PlaceholderRole, "placeholder"}};
}

QString ProjectBoardModel::addSection() {
    if (!m_views || m_projectID.isNull())
        return {};
    qsizetype sectionColumns = 0;
    for (const ProjectSection& s : std::as_const(m_sections)) {
        if (!s.isPlaceholder())
            ++sectionColumns;
    }
    const std::optional<ProjectSection> added =
        m_views->pageEdits().addSection(m_projectID, QStringLiteral("New section"), sectionColumns);
    if (!added)
        return {};
    refresh();
    return idText(added->id);
}

int ProjectBoardModel::columnOfTask(const QString& taskID) const {
    if (!m_views)
        return -1;
    const std::optional<TaskItem> task = m_views->store().task(QUuid::fromString(taskID));
    if (!task || task->projectID() != m_projectID)
        return -1;
    return indexOf(idText(task->sectionID().value_or(m_projectID)));
}

}  // namespace qiro
