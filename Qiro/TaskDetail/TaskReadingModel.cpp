#include "Qiro/TaskDetail/TaskReadingModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

TaskReadingModel::TaskReadingModel(QObject* parent) : QObject(parent) {}

Store* TaskReadingModel::store() const {
    return m_store;
}

RowInputs* TaskReadingModel::rows() const {
    return m_rows;
}

Handoffs* TaskReadingModel::handoffs() const {
    return m_handoffs;
}

bool TaskReadingModel::hasInputs() const {
    return m_store && m_rows && m_handoffs;
}

void TaskReadingModel::setStore(Store* store) {
    const bool changed = assignInput(*this, m_store, store, &TaskReadingModel::storeChanged, [this] {
        watch();
    });
    if (!changed)
        return;
    refresh();
}

void TaskReadingModel::setRows(RowInputs* rows) {
    const bool changed = assignInput(*this, m_rows, rows, &TaskReadingModel::rowsChanged, [this] {
        watch();
    });
    if (!changed)
        return;
    refresh();
}

void TaskReadingModel::setHandoffs(Handoffs* handoffs) {
    if (!assignInput(*this, m_handoffs, handoffs, &TaskReadingModel::handoffsChanged))
        return;
    refresh();
}

void TaskReadingModel::watch() {
    for (const auto& c : m_watch)
        disconnect(c);
    m_watch.clear();
    if (m_store)
        m_watch << connect(m_store, &Store::snapshotChanged, this, &TaskReadingModel::refresh);
    if (m_rows)
        m_watch << connect(&m_rows->handoffState(), &HandoffState::changed, this, &TaskReadingModel::refresh);
}

QString TaskReadingModel::taskIDText() const {
    return m_taskID ? m_taskID->toString(QUuid::WithoutBraces) : QString();
}

void TaskReadingModel::setTaskIDText(const QString& text) {
    const QUuid id = QUuid::fromString(text);  // with or without braces
    const std::optional<QUuid> next = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
    if (next == m_taskID)
        return;
    m_taskID = next;
    Q_EMIT taskIDChanged();
    refresh();
}

}  // namespace qiro
