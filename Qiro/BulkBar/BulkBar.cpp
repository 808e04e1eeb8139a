// What the bulk task bar does to the selected tasks, each over the
// selection's `existingSelection`.

#include "Qiro/BulkBar/BulkBar.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Foundation/Plural.h"

namespace qiro {

BulkBar::BulkBar(Store& store, Selection& selection, Completion& completion, TaskDeletion& deletion, PageEdits& edits,
                 TaskActions& actions, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_selection(selection),
      m_completion(completion),
      m_deletion(deletion),
      m_edits(edits),
      m_actions(actions) {}

BulkBar::~BulkBar() = default;

int BulkBar::bulkSelectionCount() const {
    return int(m_selection.existingSelection().size());
}

QString BulkBar::bulkCountText() const {
    return plural::number(bulkSelectionCount()) + QStringLiteral(" selected");
}

int BulkBar::bulkComplete() {
    const QList<QUuid> ids = m_selection.existingSelection();
    return m_completion.completeTasks(QSet<QUuid>(ids.cbegin(), ids.cend()));
}

bool BulkBar::bulkSchedule(const QString& words) {
    const Store::BulkEditOutcome outcome =
        m_edits.applyBulkChange(m_selection.existingSelection(), Store::BulkEdit{Store::BulkEdit::Date{words}},
                                QStringLiteral("Schedule tasks"));
    return outcome.dateUnderstood;
}

void BulkBar::bulkSetPriority(int number) {
    if (number < 1 || number > 4)
        return;
    m_edits.applyBulkChange(m_selection.existingSelection(),
                            Store::BulkEdit{Store::BulkEdit::SetPriority{static_cast<Priority>(number)}},
                            QStringLiteral("Set priority"));
}

void BulkBar::bulkAddLabel(const QString& name) {
    m_edits.applyBulkChange(m_selection.existingSelection(), Store::BulkEdit{Store::BulkEdit::AddLabel{name}},
                            QStringLiteral("Add label"));
}

void BulkBar::bulkRemoveLabel(const QString& name) {
    m_edits.applyBulkChange(m_selection.existingSelection(), Store::BulkEdit{Store::BulkEdit::RemoveLabel{name}},
                            QStringLiteral("Remove label"));
}

void BulkBar::bulkClearLabels() {
    m_edits.applyBulkChange(m_selection.existingSelection(), Store::BulkEdit{Store::BulkEdit::ClearLabels{}},
                            QStringLiteral("Clear labels"));
}

void BulkBar::bulkMoveToProject(const QString& projectID) {
    const std::optional<QUuid> project = idFromText(projectID);
    if (!project || !m_store.project(*project))
        return;
    const QList<QUuid> ids = m_selection.existingSelection();
    m_edits.moveTasksToProject(ids, *project);
    Q_EMIT tasksMoved(ids);
}

void BulkBar::bulkMoveToSection(const QString& sectionID, const QString& projectID) {
    const std::optional<QUuid> section = idFromText(sectionID);
    const std::optional<QUuid> project = idFromText(projectID);
    if (!section || !project)
        return;
    const QList<QUuid> ids = m_selection.existingSelection();
    m_actions.moveTasksToSection(QSet<QUuid>(ids.cbegin(), ids.cend()), *section, *project);
    Q_EMIT tasksMoved(ids);
}

void BulkBar::bulkDelete() {
    const QList<QUuid> ids = m_selection.existingSelection();
    m_deletion.setBulkDeleteRequest(QSet<QUuid>(ids.cbegin(), ids.cend()));
}

QVariantList BulkBar::bulkProjects() const {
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

QStringList BulkBar::storeLabels() const {
    return m_store.labels();
}

}  // namespace qiro
