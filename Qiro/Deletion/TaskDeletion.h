#pragma once
// Deleting tasks: the confirmation's detail sentence, the deletion itself as
// one "Delete task"/"Delete tasks" step with its toast, and the pending
// delete request (the Delete key, the bulk bar's Delete) with the window's
// question about it, the local backup before several tasks go, and cancel.
//
// Used by the delete sheets (rows/TaskDeleteSheet, bulk/BulkDeleteSheet) and
// the main window, which opens the bulk sheet on a request, as
// `AppModel.taskDeletion`; in C++ by the list keys (the Delete key files a
// request, a pending one keeps keys off the list), the task menu's question
// and the bulk bar.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, the selection and undo outlive it.

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace qiro {

class Selection;
class Store;
class UndoToasts;

class TaskDeletion final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    // A delete request waits for the owner's confirmation.
    Q_PROPERTY(bool bulkDeletePending READ bulkDeletePending NOTIFY bulkDeleteRequestChanged)

public:
    // Saves a local backup of the data; throws when it could not. None: the store's own.
    using Backup = std::function<void()>;

    TaskDeletion(Store& store, Selection& selection, UndoToasts& undo, Backup backup, QObject* parent);
    ~TaskDeletion() override;

    // The confirmation's detail: what else goes with the task, and that it can be undone.
    QString deletionDetail(const QUuid& taskID) const;
    // Deletes the tasks with everything hanging on them as one "Delete task" or
    // "Delete tasks" step with a toast; ids the store no longer holds are skipped.
    void deleteTasks(const QSet<QUuid>& ids);
    Q_INVOKABLE void deleteTasks(const QStringList& ids);

    // The tasks the window is asked to confirm deleting; empty for none.
    const QSet<QUuid>& bulkDeleteRequest() const { return m_bulkDeleteRequest; }
    void setBulkDeleteRequest(const QSet<QUuid>& ids);
    bool bulkDeletePending() const { return !m_bulkDeleteRequest.isEmpty(); }
    // The window's question for the pending delete request (Delete key, the
    // bulk bar), over the requested tasks the store still holds: {count,
    // title, detail}. One task is asked about by its title, as its menu does.
    Q_INVOKABLE QVariantMap bulkDeleteQuestion() const;
    // The owner confirmed: several tasks get a local backup of the data first
    // (a backup that fails deletes nothing and says so), then one deletion
    // step. Either way the request ends.
    Q_INVOKABLE void confirmBulkDelete();
    Q_INVOKABLE void cancelBulkDelete() { setBulkDeleteRequest({}); }

Q_SIGNALS:
    void bulkDeleteRequestChanged();

private:
    // The requested ids the store still holds.
    QList<QUuid> requestedForDeletion() const;

    Store& m_store;
    Selection& m_selection;
    UndoToasts& m_undo;
    Backup m_backup;
    QSet<QUuid> m_bulkDeleteRequest;
};

}  // namespace qiro
