#include "Qiro/TaskChat/TaskReadingModel.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Rows/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

TaskReadingModel::TaskReadingModel(QObject* parent) : QObject(parent) {}

void TaskReadingModel::setAppModel(AppModel* model) {
    if (model == m_appModel)
        return;
    for (const auto& c : m_watch)
        disconnect(c);
    m_watch.clear();
    m_appModel = model;
    if (model) {
        m_watch << connect(&model->store(), &Store::snapshotChanged, this, &TaskReadingModel::refresh)
                << connect(&model->rows()->handoffState(), &HandoffState::changed, this, &TaskReadingModel::refresh);
    }
    Q_EMIT appModelChanged();
    refresh();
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
