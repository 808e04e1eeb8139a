#include "Qiro/TaskDetail/DescriptionSession.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Platform/Delays.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/TaskDetail/TextMerge.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QThread>

namespace qiro {

namespace {
const QString kEditDescription = QStringLiteral("Edit description");
}

DescriptionSession::DescriptionSession(QObject* parent) : QObject(parent) {
    // Quitting writes what is still pending.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &DescriptionSession::flush);
}

DescriptionSession::~DescriptionSession() {
    flush();
    finishEdit();
    m_writeJob.cancel();
}

Store* DescriptionSession::store() const {
    return m_store;
}

UndoToasts* DescriptionSession::undoToasts() const {
    return m_undo;
}

TaskDetail* DescriptionSession::taskDetail() const {
    return m_detail;
}

Delays* DescriptionSession::delays() const {
    return m_delays;
}

bool DescriptionSession::ready() const {
    return m_store && m_undo && m_detail && m_delays;
}

template <typename T>
void DescriptionSession::setFeature(QPointer<T>& slot, T* value, void (DescriptionSession::*changed)()) {
    // What was typed is written with the inputs it was typed under.
    if (slot != value)
        flush();
    const bool swapped = assignInput(*this, slot, value, changed, [this] {
        disconnect(m_storeWatch);
        if (ready())
            m_storeWatch = connect(m_store, &Store::snapshotChanged, this, &DescriptionSession::followStore);
    });
    if (swapped)
        loadFromStore();
}

void DescriptionSession::setStore(Store* store) {
    setFeature(m_store, store, &DescriptionSession::storeChanged);
}

void DescriptionSession::setUndoToasts(UndoToasts* undo) {
    setFeature(m_undo, undo, &DescriptionSession::undoToastsChanged);
}

void DescriptionSession::setTaskDetail(TaskDetail* detail) {
    setFeature(m_detail, detail, &DescriptionSession::taskDetailChanged);
}

void DescriptionSession::setDelays(Delays* delays) {
    setFeature(m_delays, delays, &DescriptionSession::delaysChanged);
}

QString DescriptionSession::taskIDText() const {
    return m_taskID ? m_taskID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

void DescriptionSession::setTaskIDText(const QString& text) {
    const QUuid id = QUuid::fromString(text);
    const std::optional<QUuid> next = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
    if (next == m_taskID)
        return;
    flush();
    finishEdit();
    m_taskID = next;
    Q_EMIT taskIDChanged();
    loadFromStore();
}

std::optional<QString> DescriptionSession::storedDescription() const {
    if (!ready() || !m_taskID)
        return std::nullopt;
    const std::optional<TaskItem> task = m_store->task(*m_taskID);
    return task ? std::optional<QString>(task->description()) : std::nullopt;
}

void DescriptionSession::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void DescriptionSession::loadFromStore() {
    const std::optional<QString> stored = storedDescription();
    m_dirty = false;
    m_writeJob.cancel();
    m_base = stored.value_or(QString());
    setText(m_base);
}

void DescriptionSession::followStore() {
    if (m_writing || m_dirty)
        return;
    const std::optional<QString> stored = storedDescription();
    if (!stored || *stored == m_base)
        return;
    // Nothing typed since the last write: the field shows the stored text,
    // also while focused (an assistant edit landing meanwhile).
    m_base = *stored;
    setText(*stored);
}

void DescriptionSession::edit(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    m_dirty = true;
    if (!ready())
        return;
    m_writeJob.cancel();
    m_writeJob = m_delays->scheduler().schedule(kIdleWriteSeconds, this, [this] { flush(); });
}

void DescriptionSession::write(const QString& text) {
    m_writing = true;
    m_store->update(*m_taskID, [&](TaskItem& task) { task.setDescription(text); });
    m_writing = false;
    m_base = text;
}

void DescriptionSession::flush() {
    m_writeJob.cancel();
    if (!m_dirty)
        return;
    m_dirty = false;
    const std::optional<QString> stored = storedDescription();
    if (!stored)
        return;  // the task is gone: nothing to write to
    if (*stored == m_base) {
        if (m_text != *stored)
            write(m_text);
        return;
    }
    // Changed underneath since this session last read or wrote.
    if (m_text == m_base) {
        m_base = *stored;
        setText(*stored);
        return;
    }
    if (const std::optional<QString> merged = mergeEdits(m_base, m_text, *stored)) {
        write(*merged);
        setText(*merged);
        return;
    }
    // Overlapping edits: close the step so far (its Undo returns to where the
    // edit began), then write the owner's text as a step of its own, whose
    // Undo brings the other writer's text back.
    finishEdit();
    m_editStart = *stored;
    write(m_text);
}

void DescriptionSession::finishEdit() {
    if (!m_editStart || !ready() || !m_taskID)
        return;
    const QString previous = *m_editStart;
    m_editStart.reset();
    m_undo->registerDescriptionUndo(kEditDescription, *m_taskID, previous);
}

void DescriptionSession::setFocused(bool focused) {
    if (focused == m_focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    if (!ready() || !m_taskID)
        return;
    if (focused) {
        finishEdit();
        m_editStart = storedDescription();
        m_detail->setAgentEditing(*m_taskID, true);
        return;
    }
    // Written before the hand-off forwarding reads the store.
    flush();
    finishEdit();
    m_detail->setAgentEditing(*m_taskID, false);
    m_detail->sendHandoffEdit(std::nullopt);
}

}  // namespace qiro
