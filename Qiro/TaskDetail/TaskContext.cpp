#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskDetail/TaskContext.h"

#include "Qiro/Handoffs/Handoffs.h"
#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/Store.h"

#include <QLocale>

namespace qiro {

QString readLimitText(int characters) {
    return QStringLiteral("Kiv reads the first ") + QLocale().toString(characters) + QStringLiteral(" characters");
}

QString differenceText(const ContextDifference& difference, const QString& winner) {
    return QStringLiteral("Differs from ") + difference.name + QStringLiteral(": ") + quoted(difference.line) + u' ' +
           winner + QStringLiteral(" wins.");
}

std::optional<ContextDifference> descriptionDifference(const Store& store, const TaskItem& task,
                                                       const QString& text) {
    QList<KivContext::Layer> others = compileTaskContext(store, task).layers;
    others.removeIf([](const KivContext::Layer& l) { return l.kind == KivContext::Kind::notes; });
    return ContextCompiler::difference(text, others);
}

QString readsLineText(const QList<KivContext::Layer>& layers) {
    if (layers.isEmpty())
        return QStringLiteral("Run details");
    QStringList names;
    for (auto it = layers.crbegin(); it != layers.crend(); ++it)
        names << it->name;
    return QStringLiteral("Reads ") + names.join(QStringLiteral(" and "));
}

bool taskIsWithKiv(const Handoffs& handoffs, const TaskItem& task) {
    if (task.isCompleted())
        return false;
    const auto& drafts = handoffs.handoffDrafts();
    const auto it = drafts.constFind(task.id());
    if (it != drafts.cend() && it->isOpen())
        return true;
    return task.status() == TaskStatus::working;
}

void openLayerSource(const Store& store, SidePane& sidePane, const QUuid& taskID, const QString& kind) {
    if (kind == QLatin1String("brief")) {
        if (const auto task = store.task(taskID))
            sidePane.openBrief(task->projectID().toString(QUuid::WithoutBraces));
    } else if (kind == QLatin1String("about")) {
        sidePane.showSettingsPane();
    }
}

}  // namespace qiro
