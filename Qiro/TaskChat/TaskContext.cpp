#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskChat/TaskContext.h"

#include "Qiro/Handoff/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Model/TaskItem.h"

#include <QLocale>

namespace qiro {

KivContext compileTaskContext(const AppModel& model, const TaskItem& task) {
    const Store& store = model.store();
    return ContextCompiler::compile(store.aboutMe(), store.project(task.projectID()), task.description());
}

QString readLimitText(int characters) {
    return QStringLiteral("Kiv reads the first ") + QLocale().toString(characters) + QStringLiteral(" characters");
}

QString differenceText(const ContextDifference& difference, const QString& winner) {
    return QStringLiteral("Differs from ") + difference.name + QStringLiteral(": ") + quoted(difference.line) + u' ' +
           winner + QStringLiteral(" wins.");
}

std::optional<ContextDifference> descriptionDifference(const AppModel& model, const TaskItem& task,
                                                       const QString& text) {
    QList<KivContext::Layer> others = compileTaskContext(model, task).layers;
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

bool taskIsWithKiv(const AppModel& model, const TaskItem& task) {
    if (task.isCompleted())
        return false;
    const auto& drafts = model.handoffs()->handoffDrafts();
    const auto it = drafts.constFind(task.id());
    if (it != drafts.cend() && it->isOpen())
        return true;
    return task.status() == TaskStatus::working;
}

void openLayerSource(AppModel& model, const QUuid& taskID, const QString& kind) {
    if (kind == QLatin1String("brief")) {
        if (const auto task = model.store().task(taskID))
            model.sidePane()->openBrief(task->projectID().toString(QUuid::WithoutBraces));
    } else if (kind == QLatin1String("about")) {
        model.sidePane()->showSettingsPane();
    }
}

}  // namespace qiro
