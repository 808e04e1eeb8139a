// The conversation's side of the application model: the command bar (the palette), the
// route values the send reads, the waiting changes of the conversation and of
// task chats, and what the assistant's tools read of the application.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"

#include "Qiro/Handoff/HandoffRuns.h"

#include "Qiro/Rows/HandoffState.h"
#include "Qiro/Model/HandoffInputs.h"
#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

// MARK: Command bar

TalkCommandBar* AppModel::commandBar() const {
    return m_capture->palette();
}

QString AppModel::commandBarText() const {
    return m_capture->palette() ? m_capture->palette()->text() : QString();
}

void AppModel::setCommandBarText(const QString& text) {
    m_capture->makeCapturePalette();
    m_capture->palette()->setText(text);
}

// MARK: Route values

std::optional<QString> AppModel::routerKey() const {
    return m_talkServices.routerKey ? m_talkServices.routerKey() : m_routerConnection->routerKey();
}

bool AppModel::routerOnline() const {
    return m_talkServices.routerOnline ? m_talkServices.routerOnline() : m_routerSettings->routerOnline();
}

bool AppModel::openRouterConnected() const {
    // The key route's connection, or the hand-off server's enrolment.
    return m_routerConnection->openRouterConnected() || m_runs->route().openRouterConnected;
}

TalkLink AppModel::talkLink() const {
    if (!m_talkServices.link || !m_runs->route().hasAgentLink)
        return {};
    return m_talkServices.link;
}

QStringList AppModel::talkFilterNames() const {
    QStringList names;
    for (const SavedFilter& filter : allSavedFilters())
        names.append(filter.name);
    return names;
}

TalkHandoffs AppModel::talkHandoffDrafts() const {
    TalkHandoffs out;
    const QHash<QUuid, HandoffDraft>& drafts = handoffState().drafts();
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        out.insert(it.key(), TalkHandoff{it->token, it->flow});
    return out;
}

TalkToolContext AppModel::talkToolContext() const {
    TalkToolContext context(m_store);
    context.lastResultIDs = m_talk->lastResultTaskIDs();
    context.openTask = m_openTask;
    context.pendingCompletions = m_completion->pendingCompletions();
    context.resolvedToolIDs = m_talk->resolvedToolIDs;
    context.handoffDrafts = talkHandoffDrafts();
    context.agentTaskIDs = m_handoffInputs->agentTaskIDs();
    context.savedFilters = m_savedFilters;
    if (const std::optional<TalkPending>& pending = m_talk->archive().pending())
        context.pendingConfirmation = pending->confirmation;
    // What each task chat's latest reply listed (still valid ids only).
    if (const auto& references = m_talk->archive().taskToolReferences)
        for (auto it = references->cbegin(); it != references->cend(); ++it)
            context.taskChatReferences.insert(it.key(), referencedTaskIDs(*this, it.key()));
    return context;
}

// MARK: Waiting changes

std::optional<TalkPending> AppModel::taskToolPending(const std::optional<QUuid>& taskID) const {
    const TalkArchive& archive = m_talk->archive();
    if (!taskID)
        return archive.pending();
    if (!archive.taskToolPending)
        return std::nullopt;
    const auto it = archive.taskToolPending->constFind(*taskID);
    return it == archive.taskToolPending->cend() ? std::nullopt : std::optional<TalkPending>(*it);
}

void AppModel::setTaskToolPending(std::optional<TalkPending> pending, const std::optional<QUuid>& taskID) {
    m_talk->modifyArchive([&](TalkArchive& archive) {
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
    saveViewPreferences();
}

void AppModel::clearTaskToolPending(const QString& result, const std::optional<QUuid>& taskID) {
    if (taskID) {
        setTaskToolPending(std::nullopt, taskID);
        return;
    }
    if (!m_talk->archive().pending())
        return;
    m_talk->modifyArchive([&](TalkArchive& archive) { archive.settlePending(result); });
    saveViewPreferences();
}

}  // namespace qiro
