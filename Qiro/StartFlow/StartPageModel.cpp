#include "Qiro/StartFlow/StartPageModel.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoff/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "Qiro/Handoff/HandoffDraft.h"
#include "Qiro/Model/RouterConnection.h"

#include <array>

namespace qiro {

StartPageModel::StartPageModel(QObject* parent) : QObject(parent) {}

void StartPageModel::setModel(AppModel* model) {
    if (m_model == model)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_extra))
        disconnect(c);
    m_extra.clear();
    m_model = model;
    m_follower.follow(model, this, [this] { refresh(); });
    if (model) {
        // The connection, the hand-off drafts and pending completions also decide what shows.
        m_extra << connect(model->preferences(), &Preferences::localModelNameChanged, this,
                           &StartPageModel::refresh, Qt::QueuedConnection);
        m_extra << connect(model->rows(), &RowInputs::agentRevisionChanged, this, &StartPageModel::refresh,
                           Qt::QueuedConnection);
        m_extra << connect(model->handoffs(), &Handoffs::connectionRouteChanged, this, &StartPageModel::refresh,
                           Qt::QueuedConnection);
        m_extra << connect(model->completion(), &Completion::pendingCompletionsChanged, this,
                           &StartPageModel::refresh, Qt::QueuedConnection);
        m_extra << connect(model->routerConnection(), &RouterConnection::hasRouterKeyChanged, this,
                           &StartPageModel::refresh, Qt::QueuedConnection);
    }
    refresh();
    Q_EMIT modelChanged();
}

QVariantList StartPageModel::solid() const {
    return {m_solid[0], m_solid[1], m_solid[2]};
}

void StartPageModel::refresh() {
    std::array<bool, 3> solid{};
    QString taskID;
    bool giveable = false;
    QStringList hints;
    if (m_model) {
        solid = m_model->onboarding()->startSolidStones();
        if (const std::optional<TaskItem> task = m_model->onboarding()->startTask()) {
            taskID = idText(task->id());
            const std::optional<HandoffDraft> draft = m_model->handoffs()->handoffDraft(task->id());
            giveable = !m_model->onboarding()->isCompletedOrPending(*task) && !(draft && draft->isOpen());
        }
        if (giveable) {
            hints << QStringLiteral("Hold the box to give this task to Kiv.");
            hints << (m_model->preferences()->localModelName()
                          ? QStringLiteral("Drafts and answers from your task. It can't look things up.")
                          : QStringLiteral("Kiv can search the web and draft from your task. It can't sign in, "
                                           "send, pay or book."));
            if (m_model->routerConnection()->hasRouterKey())
                hints << QStringLiteral("Stops each task at $0.50 of your OpenRouter credit.");
        }
    }
    if (solid == m_solid && taskID == m_taskID && giveable == m_giveable && hints == m_hints)
        return;
    m_solid = solid;
    m_taskID = taskID;
    m_giveable = giveable;
    m_hints = hints;
    Q_EMIT changed();
}

}  // namespace qiro
