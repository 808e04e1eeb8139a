#include "Qiro/Search/SearchResultsModel.h"

#include "Qiro/Base/IdText.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Text.h"

#include <QHash>
#include <QVariant>

namespace qiro {

SearchResultsModel::SearchResultsModel(const Store& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {}

void SearchResultsModel::setResults(const QList<TaskSearch::Result>& results) {
    beginResetModel();
    m_results = results;
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_results.size());
}

QString SearchResultsModel::subtitle(const TaskSearch::Result& result, const Store& store) {
    if (const Project* project = result.project()) {
        return project->archived.value_or(false) && !project->isInbox ? QStringLiteral("Archived project")
                                                                       : QStringLiteral("Project");
    }
    const TaskItem& task = *result.task();
    QStringList parts{task.isCompleted() ? QStringLiteral("Completed") : QStringLiteral("Task")};
    if (const std::optional<Project> project = store.project(task.projectID())) {
        if (!project->name.isEmpty())
            parts << project->name;
        if (project->archived.value_or(false) && !project->isInbox)
            parts << QStringLiteral("Archived");
    }
    return parts.join(QStringLiteral(" · "));
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_results.size())
        return {};
    const TaskSearch::Result& result = m_results.at(index.row());
    const TaskItem* task = result.task();
    switch (role) {
    case ResultIDRole: return idText(result.id());
    case IsProjectRole: return task == nullptr;
    // Titles and notes are shown in a bounded part, however long they are.
    case TitleRole: return text::shownPart(task ? task->content() : result.project()->name);
    case NotesRole: return task ? text::shownPart(task->description()) : QString();
    case SubtitleRole: return subtitle(result, m_store);
    case SymbolRole:
        if (!task)
            return QStringLiteral("folder");
        return task->isCompleted() ? QStringLiteral("checkmark.circle") : QStringLiteral("circle");
    default: return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const {
    return {{ResultIDRole, "resultID"}, {IsProjectRole, "isProject"}, {TitleRole, "title"},
            {NotesRole, "notes"},       {SubtitleRole, "subtitle"},   {SymbolRole, "symbol"}};
}

}  // namespace qiro
