#pragma once
// Editing a task's fields in words: the request that opens a task's field
// line (T, V, L on a row, "Edit Fields", the task menu), the note left under
// a resting line, the unsaved words of each task's detail (field line and
// subtask title), and storing a saved line as one "Edit Fields" step.
//
// Used by the field line's view models (FieldLineModel, FieldRestModel, as
// `AppModel.fieldEdits`), and in C++ by the list keys, the shell's "Edit
// Fields" command, the task menu and the task detail (its drafts). It reads
// and opens the pane's task through the page navigator.
//
// A saved line records the store's change as a delta between the snapshots
// before and after it, registered without a toast; Undo writes the before
// side back and registers the inverse, so Redo works and a store changed
// since refuses quietly (UndoToasts).
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, undo and the selection outlive it.

#include "Qiro/FieldEdits/FieldEditRequest.h"
#include "Qiro/FieldEdits/TaskDetailDraft.h"
#include "QiroCore/QuickAdd/QuickAddResult.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class FieldLineEditor;
class Selection;
class Store;
class UndoToasts;
class PageNavigator;
struct Snapshot;

class FieldEdits final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    // `navigator` gives the task open in the pane and opens another there.
    FieldEdits(Store& store, UndoToasts& undo, Selection& selection, PageNavigator& navigator, QObject* parent);

    // The field lines read and parse the task's words through the store.
    Store& store() const { return m_store; }

    // MARK: Requests

    // The request a shown field line of its task answers (and clears).
    const std::optional<FieldEditRequest>& fieldEditRequest() const { return m_request; }
    void setFieldEditRequest(const std::optional<FieldEditRequest>& request);
    // A new request (new nonce) for the task, on one kind of field when given.
    void requestFieldEdit(const QUuid& taskID, const QString& kindName = {});
    // Opens the field line of the open task, else of the selected one (opening
    // it in the pane first), on one kind of field or none ("").
    void editFieldsCommand(const QString& kindName = {});

    // MARK: Notes and drafts

    // The note under a task's resting field line; "" for none.
    QString fieldNote(const QString& taskID) const;
    std::optional<QString> fieldNote(const QUuid& taskID) const;
    void setFieldNote(const QUuid& taskID, const std::optional<QString>& note);
    std::optional<TaskDetailDraft> taskDetailDraft(const QUuid& taskID) const;
    void setTaskDetailDraft(const QUuid& taskID, const std::optional<TaskDetailDraft>& draft);
    // The owner's unsent subtask line of the task's draft.
    QString subtaskDraft(const QUuid& taskID) const;
    void setSubtaskDraft(const QUuid& taskID, const QString& text);
    // Forgets the unsaved field-line words of the task's draft (the draft stays).
    void clearFieldsDraft(const QUuid& taskID);

    // MARK: Saving

    // Writes the fields that differ between the two parses as one "Edit Fields"
    // step (no toast; none when nothing changed); answers the kinds refused.
    QList<QuickAddToken::Kind> applyFieldLine(const QUuid& taskID, const QuickAddResult& base,
                                              const QuickAddResult& parsed);
    // Ends an editor dropped without Return: unchanged -> nothing; half
    // understood -> kept as the task's draft; understood -> stored.
    void finishFieldEdit(FieldLineEditor& editor);
    // Stores a wholly understood line (when edited) and leaves the note it
    // calls for under the resting line: the fields refused, or a reminder
    // that cannot ring yet.
    void storeFieldLine(FieldLineEditor& editor);
    // "30 min before rings only once the task has a due time." or none.
    std::optional<QString> reminderNote(const QUuid& taskID) const;

Q_SIGNALS:
    void fieldEditRequestChanged();
    void fieldNotesChanged();

private:
    void registerFieldEditUndo(const Snapshot& before);

    Store& m_store;
    UndoToasts& m_undo;
    Selection& m_selection;
    PageNavigator& m_navigator;
    std::optional<FieldEditRequest> m_request;
    QHash<QUuid, QString> m_notes;
    QHash<QUuid, TaskDetailDraft> m_drafts;
};

}  // namespace qiro
