#pragma once
// The bulk task bar: what it does to the selected tasks (complete, schedule,
// priority, labels, move to a project or section, the delete request) and
// what it offers (its count text, the projects with their sections, the
// labels). Every action works on the selected ids the store still holds,
// read afresh each time; ids of gone tasks stay selected but count for
// nothing.
//
// Used by the bar (qml/bulk/BulkTaskBar) as `AppModel.bulkBar`. What it
// needs of the rest (edits and moves the model still owns) comes through
// `Hooks`, set by the application model; Delete files its request with the
// task deletion, which the window confirms.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, the selection, completion and deletion
// outlive it.

#include "QiroCore/Store/Store.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace qiro {

class Completion;
class Selection;
class TaskDeletion;

class BulkBar final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    // What the bar asks of the rest; each must be set but dropLeftPage.
    struct Hooks {
        // One store bulk edit of the tasks as one step named `name`, with its toast.
        std::function<Store::BulkEditOutcome(const QList<QUuid>& taskIDs, const Store::BulkEdit& edit,
                                             const QString& name)>
            applyBulkChange;
        // "Move task(s)" into an existing project.
        std::function<void(const QList<QUuid>& taskIDs, const QUuid& projectID)> moveTasksToProject;
        // "Move tasks to section": into the project, then to the section's end.
        std::function<void(const QSet<QUuid>& ids, const QUuid& sectionID, const QUuid& projectID)>
            moveTasksToSection;
        // After a move: the moved tasks (and their subtasks) that left the page
        // leave the selection, and the pane closes on one of them.
        std::function<void(const QList<QUuid>& moved)> dropLeftPage;
    };

    BulkBar(Store& store, Selection& selection, Completion& completion, TaskDeletion& deletion, Hooks hooks,
            QObject* parent);
    ~BulkBar() override;

    int bulkSelectionCount() const;
    Q_INVOKABLE QString bulkCountText() const;
    // completeTasks over the existing selection; how many were completed.
    Q_INVOKABLE int bulkComplete();
    // "Schedule tasks"; false when the store found no date in the words.
    Q_INVOKABLE bool bulkSchedule(const QString& words);
    Q_INVOKABLE void bulkSetPriority(int number);
    Q_INVOKABLE void bulkAddLabel(const QString& name);
    Q_INVOKABLE void bulkRemoveLabel(const QString& name);
    Q_INVOKABLE void bulkClearLabels();
    Q_INVOKABLE void bulkMoveToProject(const QString& projectID);
    Q_INVOKABLE void bulkMoveToSection(const QString& sectionID, const QString& projectID);
    // Files the delete request the window confirms; deletes nothing itself.
    Q_INVOKABLE void bulkDelete();
    // Active projects: {id, name, sections: [{id, name}] with "No section" first}.
    Q_INVOKABLE QVariantList bulkProjects() const;
    Q_INVOKABLE QStringList storeLabels() const;

private:
    void dropLeftPage(const QList<QUuid>& moved);

    Store& m_store;
    Selection& m_selection;
    Completion& m_completion;
    TaskDeletion& m_deletion;
    Hooks m_hooks;
};

}  // namespace qiro
