// What the bulk task bar does to the selected tasks. Every action works on
// the selected ids the store still holds (the selection's
// `existingSelection`), read afresh each time; ids of gone tasks stay
// selected but count for nothing.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"

#include "Qiro/Selection/Selection.h"

namespace qiro {

int AppModel::bulkSelectionCount() const {
    return int(m_selection->existingSelection().size());
}

QString AppModel::bulkCountText() const {
    return QString::number(bulkSelectionCount()) + QStringLiteral(" selected");
}

int AppModel::bulkComplete() {
    const QList<QUuid> ids = m_selection->existingSelection();
    return m_completion->completeTasks(QSet<QUuid>(ids.cbegin(), ids.cend()));
}

bool AppModel::bulkSchedule(const QString& words) {
    const Store::BulkEditOutcome outcome =
        applyBulkChange(m_selection->existingSelection(), Store::BulkEdit{Store::BulkEdit::Date{words}},
                        QStringLiteral("Schedule tasks"));
    return outcome.dateUnderstood;
}

void AppModel::bulkSetPriority(int number) {
    if (number < 1 || number > 4)
        return;
    applyBulkChange(m_selection->existingSelection(),
                    Store::BulkEdit{Store::BulkEdit::SetPriority{static_cast<Priority>(number)}},
                    QStringLiteral("Set priority"));
}

void AppModel::bulkAddLabel(const QString& name) {
    applyBulkChange(m_selection->existingSelection(), Store::BulkEdit{Store::BulkEdit::AddLabel{name}},
                    QStringLiteral("Add label"));
}

void AppModel::bulkRemoveLabel(const QString& name) {
    applyBulkChange(m_selection->existingSelection(), Store::BulkEdit{Store::BulkEdit::RemoveLabel{name}},
                    QStringLiteral("Remove label"));
}

void AppModel::bulkClearLabels() {
    applyBulkChange(m_selection->existingSelection(), Store::BulkEdit{Store::BulkEdit::ClearLabels{}},
                    QStringLiteral("Clear labels"));
}

void AppModel::bulkMoveToProject(const QString& projectID) {
    const std::optional<QUuid> project = idFromText(projectID);
    if (!project || !m_store.project(*project))
        return;
    moveTasksToProject(m_selection->existingSelection(), *project);
}

void AppModel::bulkMoveToSection(const QString& sectionID, const QString& projectID) {
    const std::optional<QUuid> section = idFromText(sectionID);
    const std::optional<QUuid> project = idFromText(projectID);
    if (!section || !project)
        return;
    const QList<QUuid> ids = m_selection->existingSelection();
    moveTasksToSection(QSet<QUuid>(ids.cbegin(), ids.cend()), *section, *project);
}

void AppModel::bulkDelete() {
    const QList<QUuid> ids = m_selection->existingSelection();
    setBulkDeleteRequest(QSet<QUuid>(ids.cbegin(), ids.cend()));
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
