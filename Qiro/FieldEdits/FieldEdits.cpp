#include "Qiro/FieldEdits/FieldEdits.h"

#include "Qiro/FieldEdits/FieldLineEditor.h"
#include "Qiro/FieldEdits/FieldTexts.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

namespace qiro {

namespace {

const QString kEditFields = QStringLiteral("Edit Fields");

}  // namespace

FieldEdits::FieldEdits(Store& store, UndoToasts& undo, Selection& selection, PageNavigator& navigator,
                       QObject* parent)
    : QObject(parent), m_store(store), m_undo(undo), m_selection(selection), m_navigator(navigator) {}

// MARK: Requests

void FieldEdits::setFieldEditRequest(const std::optional<FieldEditRequest>& request) {
    assignObserved(*this, m_request, request, &FieldEdits::fieldEditRequestChanged);
}

void FieldEdits::requestFieldEdit(const QUuid& taskID, const QString& kindName) {
    // A pending request gives way to a new one with the next nonce, so asking
    // twice is two requests; an answered one starts again at 1.
    FieldEditRequest request;
    request.taskID = taskID;
    request.nonce = m_request ? m_request->nonce + 1 : 1;
    request.kind = FieldEditRequest::kindNamed(kindName);
    setFieldEditRequest(request);
}

void FieldEdits::editFieldsCommand(const QString& kindName) {
    const std::optional<QUuid> open = m_navigator.openTask();
    const std::optional<QUuid> target = open ? open : m_selection.selectedTask();
    if (!target || !m_store.task(*target))
        return;
    if (open != target)
        m_navigator.openInPane(*target);
    requestFieldEdit(*target, kindName);
}

// MARK: Notes and drafts

QString FieldEdits::fieldNote(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id ? m_notes.value(*id) : QString();
}

std::optional<QString> FieldEdits::fieldNote(const QUuid& taskID) const {
    const auto it = m_notes.constFind(taskID);
    return it == m_notes.cend() ? std::nullopt : std::optional<QString>(*it);
}

void FieldEdits::setFieldNote(const QUuid& taskID, const std::optional<QString>& note) {
    if (fieldNote(taskID) == note)
        return;
    if (note)
        m_notes.insert(taskID, *note);
    else
        m_notes.remove(taskID);
    Q_EMIT fieldNotesChanged();
}

std::optional<TaskDetailDraft> FieldEdits::taskDetailDraft(const QUuid& taskID) const {
    const auto it = m_drafts.constFind(taskID);
    return it == m_drafts.cend() ? std::nullopt : std::optional<TaskDetailDraft>(*it);
}

void FieldEdits::setTaskDetailDraft(const QUuid& taskID, const std::optional<TaskDetailDraft>& draft) {
    if (draft)
        m_drafts.insert(taskID, *draft);
    else
        m_drafts.remove(taskID);
}

QString FieldEdits::subtaskDraft(const QUuid& taskID) const {
    const std::optional<TaskDetailDraft> draft = taskDetailDraft(taskID);
    return draft ? draft->subtask : QString();
}

void FieldEdits::setSubtaskDraft(const QUuid& taskID, const QString& text) {
    TaskDetailDraft draft = taskDetailDraft(taskID).value_or(TaskDetailDraft{});
    draft.subtask = text;
    setTaskDetailDraft(taskID, draft);
}

void FieldEdits::clearFieldsDraft(const QUuid& taskID) {
    std::optional<TaskDetailDraft> draft = taskDetailDraft(taskID);
    if (!draft)
        return;
    draft->fields.reset();
    draft->fieldsBase.reset();
    setTaskDetailDraft(taskID, draft);
}

// MARK: Saving

QList<QuickAddToken::Kind> FieldEdits::applyFieldLine(const QUuid& taskID, const QuickAddResult& base,
                                                      const QuickAddResult& parsed) {
    Q_ASSERT(QThread::currentThread() == thread());
    const Snapshot before = m_store.snapshot();
    const QList<QuickAddToken::Kind> refused = m_store.applyFieldEdit(taskID, base, parsed);
    registerFieldEditUndo(before);
    return refused;
}

void FieldEdits::registerFieldEditUndo(const Snapshot& before) {
    // The shared registration: grouped unless undoing or redoing, nothing
    // when the store did not change, and here without a toast.
    m_undo.registerUndo(kEditFields, before, std::nullopt);
}

void FieldEdits::finishFieldEdit(FieldLineEditor& editor) {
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
    storeFieldLine(editor);
}

void FieldEdits::storeFieldLine(FieldLineEditor& editor) {
    const QUuid taskID = editor.taskID();
    const QList<QuickAddToken::Kind> refused =
        editor.isEdited() ? applyFieldLine(taskID, editor.baseParse(), editor.parsed()) : QList<QuickAddToken::Kind>{};
    clearFieldsDraft(taskID);
    if (!refused.isEmpty())
        setFieldNote(taskID, FieldTexts::conflictNote(refused, editor.parsed(), m_store.now(), m_store.calendar()));
    else
        setFieldNote(taskID, reminderNote(taskID));
}

std::optional<QString> FieldEdits::reminderNote(const QUuid& taskID) const {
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
