// The conversation's command bar (the palette), the route values the send
// reads, the waiting changes of the conversation and of task chats, and what
// the assistant's tools read of the application.

#include "Qiro/Talk/TalkSession.h"

#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Roles/HeldCompletions.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Roles/RunRouteState.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/CommandBarPresenter.h"
#include "Qiro/Roles/ModelConnectionState.h"
#include "Qiro/Roles/SavedFilterList.h"
#include "Qiro/Talk/MergedTalkEffect.h"
#include "Qiro/Talk/TaskChatReferences.h"
#include "Qiro/Talk/TalkCommandBar.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

// MARK: Command bar

TalkCommandBar* TalkSession::commandBar() const {
    return m_capture.commandBar();
}

QString TalkSession::commandBarText() const {
    const TalkCommandBar* bar = m_capture.commandBar();
    return bar ? bar->text() : QString();
}

void TalkSession::setCommandBarText(const QString& text) {
    m_capture.makeCapturePalette();
    m_capture.commandBar()->setText(text);
}

// MARK: Route values

std::optional<QString> TalkSession::routerKey() const {
    return m_services.routerKey ? m_services.routerKey() : m_features.connection.routerKey();
}

bool TalkSession::routerOnline() const {
    return m_services.routerOnline ? m_services.routerOnline() : m_features.connection.routerOnline();
}

bool TalkSession::openRouterConnected() const {
    return m_features.connection.openRouterConnected() || m_runs.route().openRouterConnected;
}

TalkLink TalkSession::talkLink() const {
    if (!m_services.link || !m_runs.route().hasAgentLink)
        return {};
    return m_services.link;
}

QStringList TalkSession::talkFilterNames() const {
    QStringList names;
    for (const SavedFilter& filter : m_features.savedFilters.allSavedFilters())
        names.append(filter.name);
    return names;
}

TalkHandoffs TalkSession::talkHandoffDrafts() const {
    return qiro::talkHandoffDrafts(m_drafts);
}

TalkToolContext TalkSession::talkToolContext() const {
    TalkToolContext context(m_store);
    context.lastResultIDs = m_talk.lastResultTaskIDs();
    context.openTask = m_navigator.openTask();
    context.pendingCompletions = m_completion.pendingCompletions();
    context.resolvedToolIDs = m_talk.resolvedToolIDs;
    context.handoffDrafts = talkHandoffDrafts();
    context.agentTaskIDs = m_handoffInputs.agentTaskIDs();
    context.savedFilters = m_features.savedFilters.savedFilters();
    if (const std::optional<TalkPending>& pending = m_talk.archive().pending())
        context.pendingConfirmation = pending->confirmation;
    // What each task chat's latest reply listed (still valid ids only).
    if (const auto& references = m_talk.archive().taskToolReferences)
        for (auto it = references->cbegin(); it != references->cend(); ++it)
            context.taskChatReferences.insert(it.key(), referencedTaskIDs(m_store, m_talk, it.key()));
    return context;
}

// MARK: Waiting changes

std::optional<TalkPending> TalkSession::taskToolPending(const std::optional<QUuid>& taskID) const {
    const TalkArchive& archive = m_talk.archive();
    if (!taskID)
        return archive.pending();
    if (!archive.taskToolPending)
        return std::nullopt;
    const auto it = archive.taskToolPending->constFind(*taskID);
    return it == archive.taskToolPending->cend() ? std::nullopt : std::optional<TalkPending>(*it);
}

void TalkSession::setTaskToolPending(std::optional<TalkPending> pending, const std::optional<QUuid>& taskID) {
    m_talk.modifyArchive([&](TalkArchive& archive) {
        if (!taskID) {
            archive.setPending(std::move(pending));
            return;
        }
        QMap<QUuid, TalkPending> map = archive.taskToolPending.value_or(QMap<QUuid, TalkPending>());
        if (pending)
            map.insert(*taskID, std::move(*pending));
        else
            map.remove(*taskID);
        archive.taskToolPending = map.isEmpty() ? std::nullopt : std::optional(map);
    });
    Q_EMIT archiveChanged();
}

void TalkSession::clearTaskToolPending(const QString& result, const std::optional<QUuid>& taskID) {
    if (taskID) {
        setTaskToolPending(std::nullopt, taskID);
        return;
    }
    if (!m_talk.archive().pending())
        return;
    m_talk.modifyArchive([&](TalkArchive& archive) { archive.settlePending(result); });
    Q_EMIT archiveChanged();
}

}  // namespace qiro
