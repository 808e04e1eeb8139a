#include "Qiro/TaskDetail/TaskContextModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskDetail/TaskContext.h"
#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QVariantMap>

namespace qiro {

TaskContextModel::TaskContextModel(QObject* parent) : TaskReadingModel(parent) {}

SidePane* TaskContextModel::sidePane() const {
    return m_sidePane;
}

void TaskContextModel::setSidePane(SidePane* sidePane) {
    if (!assignInput(*this, m_sidePane, sidePane, &TaskContextModel::sidePaneChanged))
        return;
    refresh();
}

bool TaskContextModel::hasInputs() const {
    return TaskReadingModel::hasInputs() && m_sidePane;
}

void TaskContextModel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    refresh();
}

void TaskContextModel::openLayer(const QString& kind) const {
    if (hasInputs() && m_taskID)
        openLayerSource(*m_store, *m_sidePane, *m_taskID, kind);
}

void TaskContextModel::refresh() {
    QString summary;
    QVariantList layers;
    QStringList hints;
    const std::optional<TaskItem> task =
        hasInputs() && m_taskID ? m_store->task(*m_taskID) : std::optional<TaskItem>();
    if (task) {
        const KivContext context = compileTaskContext(*m_store, *task);
        summary = readsLineText(context.layers);
        for (const KivContext::Layer& layer : context.layers) {
            const auto shown = text::graphemeCount(layer.text);
            const QString kind = QString::fromLatin1(rawValue(layer.kind));
            layers << QVariantMap{{QStringLiteral("kind"), kind},
                                  {QStringLiteral("name"), layer.name},
                                  {QStringLiteral("text"), layer.text},
                                  {QStringLiteral("note"), shown < layer.characters ? readLimitText(int(shown)) : QString()},
                                  {QStringLiteral("canOpen"), layer.kind != KivContext::Kind::notes}};
        }
        if (const auto limit = ContextCompiler::clippedCount(KivContext::Kind::notes, m_text))
            hints << readLimitText(*limit);
        if (taskIsWithKiv(*m_handoffs, *task)) {
            if (const auto difference = descriptionDifference(*m_store, *task, m_text))
                hints << differenceText(*difference, QStringLiteral("This task"));
        }
    }
    if (summary == m_summary && layers == m_layers && hints == m_hints)
        return;
    m_summary = summary;
    m_layers = layers;
    m_hints = hints;
    Q_EMIT changed();
}

}  // namespace qiro
