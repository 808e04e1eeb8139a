// The field line's side of the model: the edit-fields command, the notes
// under resting field lines, the unsaved field words of task drafts, and
// storing a saved line as one "Edit Fields" step.
//
// A saved line records the store's change as a delta between the snapshots
// before and after it, registered without a toast; Undo writes the before
// side back through the store and registers the inverse, so Redo works and
// a store changed since refuses quietly (see AppModel+Undo.cpp).

#include "Qiro/Model/AppModel.h"

#include "Qiro/Selection/Selection.h"

#include "Qiro/FieldLine/FieldLineEditor.h"
#include "Qiro/FieldLine/FieldTexts.h"
#include "Qiro/Undo/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

namespace qiro {

namespace {

const QString kEditFields = QStringLiteral("Edit Fields");

}  // namespace

void AppModel::editFieldsCommand(const QString& kindName) {
    const std::optional<QUuid> target = m_openTask ? m_openTask : m_selection->selectedTask();
    if (!target || !m_store.task(*target))
        return;
    if (m_openTask != target)
        setOpenTask(target);
    FieldEditRequest request;
    request.taskID = *target;
    request.nonce = m_fieldEditRequest ? m_fieldEditRequest->nonce + 1 : 1;
    request.kind = FieldEditRequest::kindNamed(kindName);
    setFieldEditRequest(request);
}

QString AppModel::fieldNote(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id ? m_fieldNotes.value(*id) : QString();
}

std::optional<QString> AppModel::fieldNote(const QUuid& taskID) const {
    const auto it = m_fieldNotes.constFind(taskID);
    return it == m_fieldNotes.cend() ? std::nullopt : std::optional<QString>(*it);
}

void AppModel::setFieldNote(const QUuid& taskID, const std::optional<QString>& note) {
    if (fieldNote(taskID) == note)
        return;
    if (note)
        m_fieldNotes.insert(taskID, *note);
    else
        m_fieldNotes.remove(taskID);
    Q_EMIT fieldNotesChanged();
}

std::optional<TaskDetailDraft> AppModel::taskDetailDraft(const QUuid& taskID) const {
    const auto it = m_taskDetailDrafts.constFind(taskID);
    return it == m_taskDetailDrafts.cend() ? std::nullopt : std::optional<TaskDetailDraft>(*it);
}

void AppModel::setTaskDetailDraft(const QUuid& taskID, const std::optional<TaskDetailDraft>& draft) {
    if (taskDetailDraft(taskID) == draft)
        return;
    if (draft)
        m_taskDetailDrafts.insert(taskID, *draft);
    else
        m_taskDetailDrafts.remove(taskID);
}

void AppModel::clearFieldsDraft(const QUuid& taskID) {
    std::optional<TaskDetailDraft> draft = taskDetailDraft(taskID);
    if (!draft)
        return;
    draft->fields.reset();
    draft->fieldsBase.reset();
    setTaskDetailDraft(taskID, draft);
}

QList<QuickAddToken::Kind> AppModel::applyFieldLine(const QUuid& taskID, const QuickAddResult& base,
                                                    const QuickAddResult& parsed) {
    Q_ASSERT(QThread::currentThread() == thread());
    const Snapshot before = m_store.snapshot();
    const QList<QuickAddToken::Kind> refused = m_store.applyFieldEdit(taskID, base, parsed);
    registerFieldEditUndo(before);
    return refused;
}

void AppModel::registerFieldEditUndo(const Snapshot& before) {
    // The shared registration: grouped unless undoing or redoing, nothing
    // when the store did not change, and here without a toast.
    m_undoToasts->registerUndo(kEditFields, before, std::nullopt);
}

void AppModel::finishFieldEdit(FieldLineEditor& editor) {
    const QUuid taskID = editor.taskID();
    if (!editor.isEdited()) {
        clearFieldsDraft(taskID);
        return;
    }
    if (!editor.isAllFields()) {
        TaskDetailDraft draft = taskDetailDraft(taskID).value_or(TaskDetailDraft{});
        draft.fields = editor.text();
        draft.fieldsBase = editor.base();
        setTaskDetailDraft(taskID, draft);
        return;
    }
    const QList<QuickAddToken::Kind> refused = applyFieldLine(taskID, editor.baseParse(), editor.parsed());
    clearFieldsDraft(taskID);
    std::optional<QString> note;
    if (!refused.isEmpty())
        note = FieldTexts::conflictNote(refused, editor.parsed(), m_store.now(), m_store.calendar());
    else
        note = reminderNote(taskID);
    if (note)
        setFieldNote(taskID, note);
}

std::optional<QString> AppModel::reminderNote(const QUuid& taskID) const {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task)
        return std::nullopt;
    QList<Reminder::Kind> kinds;
    for (const Reminder& reminder : m_store.upcomingReminders(taskID)) {
        if (!reminder.isSnooze.value_or(false))
            kinds << reminder.kind;
    }
    return FieldTexts::reminderDueNote(kinds, task->due());
}

}  // namespace qiro
