#pragma once
// The bulk task bar: what it does to the selected tasks (complete, schedule,
// priority, labels, move to a project or section, the delete request) and
// what it offers (its count text, the projects with their sections, the
// labels). Every action works on the selected ids the store still holds,
// read afresh each time; ids of gone tasks stay selected but count for
// nothing.
//
// Used by the bar (qml/bulk/BulkTaskBar) as `AppModel.bulkBar`. It edits
// and moves through the page's edits and the task actions, and says which
// tasks it moved (`tasksMoved`); Delete files its request with the task
// deletion, which the window confirms.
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

namespace qiro {

class Completion;
class PageEdits;
class Selection;
class TaskActions;
class TaskDeletion;

class BulkBar final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    // `edits`: the bulk edits and project moves as named steps; `actions`:
    // the move to a section.
    BulkBar(Store& store, Selection& selection, Completion& completion, TaskDeletion& deletion, PageEdits& edits,
            TaskActions& actions, QObject* parent);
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

Q_SIGNALS:
    // After a move: the moved tasks (and their subtasks) that left the page
    // leave the selection, and the pane closes on one of them.
    void tasksMoved(const QList<QUuid>& moved);

private:

    Store& m_store;
    Selection& m_selection;
    Completion& m_completion;
    TaskDeletion& m_deletion;
    PageEdits& m_edits;
    TaskActions& m_actions;
};

}  // namespace qiro
