#include "Qiro/Base/InputField.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/TaskDetail/TaskTitleSession.h"

#include "Qiro/Platform/Delays.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/QuickAdd/LiteralRanges.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QThread>

namespace qiro {

namespace {

QList<TextRange> wholeTitle(const QString& title) {
    return title.isEmpty() ? QList<TextRange>{} : QList<TextRange>{TextRange{0, title.size()}};
}

}  // namespace

TaskTitleSession::TaskTitleSession(QObject* parent) : QObject(parent) {}

TaskTitleSession::~TaskTitleSession() {
    // The view going away commits, as leaving the field does.
    commit();
    m_writeJob.cancel();
}

Store* TaskTitleSession::store() const {
    return m_store;
}

TaskDetail* TaskTitleSession::taskDetail() const {
    return m_detail;
}

PageEdits* TaskTitleSession::pageEdits() const {
    return m_pageEdits;
}

Delays* TaskTitleSession::delays() const {
    return m_delays;
}

bool TaskTitleSession::ready() const {
    return m_store && m_detail && m_pageEdits && m_delays;
}

template <typename T>
void TaskTitleSession::setFeature(QPointer<T>& slot, T* value, void (TaskTitleSession::*changed)()) {
    // What was typed is written with the inputs it was typed under.
    if (slot != value)
        commit();
    const bool swapped = assignInput(*this, slot, value, changed, [this] {
        disconnect(m_storeWatch);
        if (ready())
            m_storeWatch = connect(m_store, &Store::snapshotChanged, this, &TaskTitleSession::followStore);
    });
    if (swapped)
        followStore();
}

void TaskTitleSession::setStore(Store* store) {
    setFeature(m_store, store, &TaskTitleSession::storeChanged);
}

void TaskTitleSession::setTaskDetail(TaskDetail* detail) {
    setFeature(m_detail, detail, &TaskTitleSession::taskDetailChanged);
}

void TaskTitleSession::setPageEdits(PageEdits* pageEdits) {
    setFeature(m_pageEdits, pageEdits, &TaskTitleSession::pageEditsChanged);
}

void TaskTitleSession::setDelays(Delays* delays) {
    setFeature(m_delays, delays, &TaskTitleSession::delaysChanged);
}

QString TaskTitleSession::taskIDText() const {
    return m_taskID ? m_taskID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

void TaskTitleSession::setTaskIDText(const QString& text) {
    const QUuid id = QUuid::fromString(text);
    const std::optional<QUuid> next = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
    if (next == m_taskID)
        return;
    commit();
    m_taskID = next;
    m_lastTitle.clear();
    Q_EMIT taskIDChanged();
    if (ready() && m_taskID)
        if (const std::optional<TaskItem> task = m_store->task(*m_taskID)) {
            m_lastTitle = task->content();
            reset(task->content());
        }
    Q_EMIT taskChanged();
}

void TaskTitleSession::setPane(bool pane) {
    if (pane == m_pane)
        return;
    m_pane = pane;
    Q_EMIT paneChanged();
}

QString TaskTitleSession::projectID() const {
    if (!ready() || !m_taskID)
        return {};
    const std::optional<TaskItem> task = m_store->task(*m_taskID);
    return task ? task->projectID().toString(QUuid::WithoutBraces).toUpper() : QString();
}

void TaskTitleSession::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_tooLong = text::longerThan(m_text);
    Q_EMIT textChanged();
}

QString TaskTitleSession::shownText() const {
    return m_tooLong ? text::shownPart(m_text) : m_text;
}

void TaskTitleSession::setLiteral(const QList<TextRange>& literal) {
    if (literal == m_literal)
        return;
    m_literal = literal;
    Q_EMIT literalChanged();
}

QVariantList TaskTitleSession::literalVariant() const {
    return literalRangesToVariant(m_literal);
}

void TaskTitleSession::setLiteralVariant(const QVariantList& literal) {
    if (m_cancelled)
        return;
    setLiteral(literalRangesFromVariant(literal));
}

void TaskTitleSession::reset(const QString& title) {
    setText(title);
    setLiteral(wholeTitle(title));
}

// MARK: Editing

void TaskTitleSession::begin() {
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_cancelled || m_tooLong || !ready() || !m_taskID)
        return;
    if (!m_baseline) {
        m_baseline = m_store->task(*m_taskID);
        if (m_baseline)
            Q_EMIT baselineChanged();
    }
    if (!m_marked) {
        m_marked = true;
        m_detail->setAgentEditing(*m_taskID, true);
    }
}

void TaskTitleSession::edit(const QString& line) {
    if (m_cancelled || m_tooLong || line == m_text)
        return;
    begin();
    setText(line);
    if (!m_pane || !ready())
        return;
    // The pane shows the typed title in the list too, but one write per
    // pause, not one store revision (and projection rebuild) per keystroke.
    m_writeJob.cancel();
    if (!line.trimmed().isEmpty())
        m_writeJob = m_delays->scheduler().schedule(kIdleWriteSeconds, this, [this] { writeTitle(); });
}

void TaskTitleSession::writeTitle() {
    m_writeJob.cancel();
    if (!ready() || !m_taskID || m_cancelled || !m_baseline || m_text.trimmed().isEmpty())
        return;
    const QString title = m_text;
    m_store->update(*m_taskID, [&](TaskItem& task) { task.setContent(title); });
    m_lastTitle = title;
}

void TaskTitleSession::focusChanged(bool focused) {
    if (focused)
        begin();
    else
        commit();
}

void TaskTitleSession::commit() {
    m_writeJob.cancel();
    if (m_cancelled || !m_baseline || !ready() || !m_taskID)
        return;
    const TaskItem baseline = *m_baseline;
    m_baseline.reset();
    Q_EMIT baselineChanged();
    // Nothing typed and nothing written: no change and no step.
    const std::optional<TaskItem> stored = m_store->task(*m_taskID);
    const bool untouched = m_text == baseline.content() && stored && stored->content() == baseline.content();
    // The store step applies the exact line; a pending pane write is not needed.
    if (!untouched)
        m_pageEdits->editTitle(*m_taskID, m_text, m_literal, baseline.content());
    const std::optional<TaskItem> now = m_store->task(*m_taskID);
    const QString title = now ? now->content() : baseline.content();
    m_lastTitle = title;
    reset(title);
    endEditing();
}

void TaskTitleSession::cancel() {
    m_writeJob.cancel();
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelledChanged();
    if (m_baseline && ready() && m_taskID) {
        const TaskItem baseline = *m_baseline;
        m_baseline.reset();
        Q_EMIT baselineChanged();
        reset(baseline.content());
        if (m_pane) {
            const std::optional<TaskItem> stored = m_store->task(*m_taskID);
            if (stored && stored->content() != baseline.content())
                m_store->update(*m_taskID, [&](TaskItem& task) { task.setContent(baseline.content()); });
        }
        m_lastTitle = baseline.content();
    }
    endEditing();
}

void TaskTitleSession::endEditing() {
    if (!ready() || !m_taskID)
        return;
    if (m_marked) {
        m_marked = false;
        m_detail->setAgentEditing(*m_taskID, false);
    }
    m_detail->sendHandoffEdit(std::nullopt);
}

void TaskTitleSession::followStore() {
    if (!ready() || !m_taskID)
        return;
    const std::optional<TaskItem> task = m_store->task(*m_taskID);
    if (!task || task->content() == m_lastTitle)
        return;
    m_lastTitle = task->content();
    Q_EMIT taskChanged();
    // During an edit the typed line stays; a cancelled view stays as it is.
    if (!m_baseline && !m_cancelled && m_text != task->content())
        reset(task->content());
}

}  // namespace qiro
