// What the bulk task bar does to the selected tasks. Every action works on
// the selected ids the store still holds (`existingSelection`), read afresh
// each time; ids of gone tasks stay selected but count for nothing.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"

namespace qiro {

QList<QUuid> AppModel::existingSelection() const {
    QList<QUuid> ids;
    for (const TaskItem& task : m_store.tasksInPageOrder(QList<QUuid>(m_selectedTasks.cbegin(), m_selectedTasks.cend())))
        ids.append(task.id());
    return ids;
}

int AppModel::bulkSelectionCount() const {
    return int(existingSelection().size());
}

QString AppModel::bulkCountText() const {
    return QString::number(bulkSelectionCount()) + QStringLiteral(" selected");
}

int AppModel::bulkComplete() {
    const QList<QUuid> ids = existingSelection();
    return m_completion->completeTasks(QSet<QUuid>(ids.cbegin(), ids.cend()));
}

bool AppModel::bulkSchedule(const QString& words) {
    const Store::BulkEditOutcome outcome =
        applyBulkChange(existingSelection(), Store::BulkEdit{Store::BulkEdit::Date{words}}, QStringLiteral("Schedule tasks"));
    return outcome.dateUnderstood;
}

void AppModel::bulkSetPriority(int number) {
    if (number < 1 || number > 4)
        return;
    applyBulkChange(existingSelection(), Store::BulkEdit{Store::BulkEdit::SetPriority{static_cast<Priority>(number)}},
                    QStringLiteral("Set priority"));
}

void AppModel::bulkAddLabel(const QString& name) {
    applyBulkChange(existingSelection(), Store::BulkEdit{Store::BulkEdit::AddLabel{name}}, QStringLiteral("Add label"));
}

void AppModel::bulkRemoveLabel(const QString& name) {
    applyBulkChange(existingSelection(), Store::BulkEdit{Store::BulkEdit::RemoveLabel{name}},
                    QStringLiteral("Remove label"));
}

void AppModel::bulkClearLabels() {
    applyBulkChange(existingSelection(), Store::BulkEdit{Store::BulkEdit::ClearLabels{}}, QStringLiteral("Clear labels"));
}

void AppModel::bulkMoveToProject(const QString& projectID) {
    const std::optional<QUuid> project = idFromText(projectID);
    if (!project || !m_store.project(*project))
        return;
    moveTasksToProject(existingSelection(), *project);
}

void AppModel::bulkMoveToSection(const QString& sectionID, const QString& projectID) {
    const std::optional<QUuid> section = idFromText(sectionID);
    const std::optional<QUuid> project = idFromText(projectID);
    if (!section || !project)
        return;
    const QList<QUuid> ids = existingSelection();
    moveTasksToSection(QSet<QUuid>(ids.cbegin(), ids.cend()), *section, *project);
}

void AppModel::bulkDelete() {
    const QList<QUuid> ids = existingSelection();
    setBulkDeleteRequest(QSet<QUuid>(ids.cbegin(), ids.cend()));
}

void AppModel::clearSelection() {
    setSelectedTasks({});
}

QVariantList AppModel::bulkProjects() const {
    QVariantList out;
    for (const Project& project : m_store.activeProjects()) {
        QVariantList sections;
        for (const ProjectSection& section : m_store.sectionsIncludingNone(project.id, false))
            sections.append(QVariantMap{{QStringLiteral("id"), idText(section.id)},
                                        {QStringLiteral("name"), section.id == project.id ? QStringLiteral("No section")
                                                                                          : section.name}});
        out.append(QVariantMap{{QStringLiteral("id"), idText(project.id)},
                               {QStringLiteral("name"), project.name},
                               {QStringLiteral("sections"), sections}});
    }
    return out;
}

QStringList AppModel::storeLabels() const {
    return m_store.labels();
}

}  // namespace qiro
