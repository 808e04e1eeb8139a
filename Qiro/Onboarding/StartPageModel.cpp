#include "Qiro/Onboarding/StartPageModel.h"

#include "Qiro/Base/InputField.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/RouterConnection/RouterConnection.h"

#include <array>

namespace qiro {

StartPageModel::StartPageModel(QObject* parent) : QObject(parent) {}

void StartPageModel::setViews(PageViews* views) {
    assignInput(*this, m_views, views, &StartPageModel::inputsChanged, [this] { follow(); });
}
void StartPageModel::setHandoffs(Handoffs* handoffs) {
    assignInput(*this, m_handoffs, handoffs, &StartPageModel::inputsChanged, [this] { follow(); });
}
void StartPageModel::setPreferences(Preferences* preferences) {
    assignInput(*this, m_preferences, preferences, &StartPageModel::inputsChanged, [this] { follow(); });
}
void StartPageModel::setConnection(RouterConnection* connection) {
    assignInput(*this, m_connection, connection, &StartPageModel::inputsChanged, [this] { follow(); });
}

void StartPageModel::follow() {
    rewire();
    refresh();
}

void StartPageModel::rewire() {
    for (const QMetaObject::Connection& c : std::as_const(m_extra))
        disconnect(c);
    m_extra.clear();
    const bool complete = m_views && m_handoffs && m_preferences && m_connection;
    m_follower.follow(complete ? m_views.data() : nullptr, this, [this] { refresh(); });
    if (!complete)
        return;
    // The connection, the hand-off drafts and pending completions also decide what shows.
    m_extra << connect(m_preferences, &Preferences::localModelNameChanged, this, &StartPageModel::refresh,
                       Qt::QueuedConnection);
    m_extra << connect(&m_views->rows(), &RowInputs::agentRevisionChanged, this, &StartPageModel::refresh,
                       Qt::QueuedConnection);
    m_extra << connect(m_handoffs, &Handoffs::connectionRouteChanged, this, &StartPageModel::refresh,
                       Qt::QueuedConnection);
    m_extra << connect(&m_views->completion(), &Completion::pendingCompletionsChanged, this,
                       &StartPageModel::refresh, Qt::QueuedConnection);
    m_extra << connect(m_connection, &RouterConnection::hasRouterKeyChanged, this, &StartPageModel::refresh,
                       Qt::QueuedConnection);
}

QVariantList StartPageModel::solid() const {
    return {m_solid[0], m_solid[1], m_solid[2]};
}

void StartPageModel::refresh() {
    std::array<bool, 3> solid{};
    QString taskID;
    bool giveable = false;
    QStringList hints;
    if (m_views && m_handoffs && m_preferences && m_connection) {
        solid = m_views->onboarding().startSolidStones();
        if (const std::optional<TaskItem> task = m_views->onboarding().startTask()) {
            taskID = idText(task->id());
            const std::optional<HandoffDraft> draft = m_handoffs->handoffDraft(task->id());
            giveable = !m_views->onboarding().isCompletedOrPending(*task) && !(draft && draft->isOpen());
        }
        if (giveable) {
            hints << QStringLiteral("Hold the box to give this task to Kiv.");
            hints << (m_preferences->localModelName()
                          ? QStringLiteral("Drafts and answers from your task. It can't look things up.")
                          : QStringLiteral("Kiv can search the web and draft from your task. It can't sign in, "
                                           "send, pay or book."));
            if (m_connection->hasRouterKey())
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
