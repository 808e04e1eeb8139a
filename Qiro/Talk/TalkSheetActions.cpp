#include "Qiro/Talk/TalkSheetActions.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkSession.h"

#include "Qiro/Talk/TalkSelectionWalk.h"
#include "Qiro/Talk/TalkShownMessage.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <QSet>

namespace qiro {

namespace {

const QString kCancelled = QStringLiteral("Cancelled");

const TalkMessage* messageWithID(const TalkArchive& archive, const std::optional<QUuid>& id) {
    if (!id)
        return nullptr;
    for (const TalkMessage& message : archive.messages) {
        if (message.id == *id)
            return &message;
    }
    return nullptr;
}

}  // namespace

TalkSheetActions::TalkSheetActions(std::optional<TalkSheetReach> reach, QObject* parent)
    : QObject(parent), m_reach(std::move(reach)) {}

// MARK: The waiting change

void TalkSheetActions::confirmPending(const TalkSheetReach& reach) {
    if (TalkTools* tools = talkDispatcher(reach.session)) tools->confirmPending(std::nullopt, {});
    reach.preferences.scheduleSave();
}

void TalkSheetActions::cancelPending(const TalkSheetReach& reach) {
    TalkState& talk = reach.talk;
    if (!talk.archive().pending())
        return;
    talk.modifyArchive([](TalkArchive& archive) { archive.settlePending(kCancelled); });
    reach.preferences.scheduleSave();
}

void TalkSheetActions::declinePendingProposal(const TalkSheetReach& reach) {
    TalkState& talk = reach.talk;
    const std::optional<TalkPending>& pending = talk.archive().pending();
    if (!pending)
        return;
    const QString words = pending->proposal ? pending->proposal->declinedWord() : kCancelled;
    talk.modifyArchive([&](TalkArchive& archive) { archive.settlePending(words); });
    reach.preferences.scheduleSave();
}

void TalkSheetActions::choosePendingTask(const TalkSheetReach& reach, const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    TalkTools* tools = talkDispatcher(reach.session);
    if (!id || !tools)
        return;
    tools->chooseCandidate(*id);
    reach.preferences.scheduleSave();
}

// MARK: Undo of a message

void TalkSheetActions::undoTalkMessage(const TalkSheetReach& reach, const QString& messageID) {
    const std::optional<QUuid> id = idFromText(messageID);
    TalkTools* tools = talkDispatcher(reach.session);
    if (!id || !tools)
        return;
    tools->undoMessage(*id);
    reach.preferences.scheduleSave();
}

// MARK: The same for QML, on the engine's model

void TalkSheetActions::confirmPending() {
    if (m_reach && m_reach->owner)
        confirmPending(*m_reach);
}

void TalkSheetActions::cancelPending() {
    if (m_reach && m_reach->owner)
        cancelPending(*m_reach);
}

void TalkSheetActions::declinePendingProposal() {
    if (m_reach && m_reach->owner)
        declinePendingProposal(*m_reach);
}

void TalkSheetActions::choosePendingTask(const QString& taskID) {
    if (m_reach && m_reach->owner)
        choosePendingTask(*m_reach, taskID);
}

void TalkSheetActions::undoTalkMessage(const QString& messageID) {
    if (m_reach && m_reach->owner)
        undoTalkMessage(*m_reach, messageID);
}

void TalkSheetActions::showAllTalkTasks(const QString& messageID) {
    if (m_reach && m_reach->owner)
        showAllTalkTasks(*m_reach, messageID);
}

void TalkSheetActions::editTalkCommand(const QString& commandID) {
    if (m_reach && m_reach->owner)
        editTalkCommand(*m_reach, commandID);
}

void TalkSheetActions::deleteTalkCommand(const QString& commandID) {
    if (m_reach && m_reach->owner)
        deleteTalkCommand(*m_reach, commandID);
}

// MARK: The chip walk

void TalkSheetActions::moveTalkSelection(const TalkSheetReach& reach, int delta) {
    moveTalkSelection(reach.talk, reach.session, reach.store, reach.pane, delta);
}

void TalkSheetActions::moveTalkSelection(TalkState& talk, const TalkSession& session, const Store& store,
                                         TaskPaneOpener& sidePane, int delta) {
    const TalkArchive& archive = talk.archive();
    const TalkToolContext context = session.talkToolContext();
    QList<QUuid> candidates;
    for (const TalkMessage& message : archive.messages) {
        const TalkPresentation::Outcome shown =
            TalkPresentation::presentOutcome(TalkShownMessage::outcomeOf(message), context);
        for (const QList<QUuid>* ids : {&shown.tasks, &shown.chips}) {
            for (const QUuid& id : *ids) {
                if (store.task(id))
                    candidates.append(id);
            }
        }
    }
    const std::optional<QUuid> next = TalkSelectionWalk::step(candidates, talk.selected(), delta);
    if (!next)
        return;
    talk.setSelected(next);
    // Only chip tasks get the preview card; the stored chips decide.
    const bool chip = std::any_of(archive.messages.cbegin(), archive.messages.cend(),
                                  [&](const TalkMessage& message) { return message.chips.contains(*next); });
    talk.setPreview(chip ? next : std::nullopt);
    if (sidePane.openTask())
        sidePane.openTaskInPane(*next);
}

// MARK: Show all

void TalkSheetActions::showAllTalkTasks(const TalkSheetReach& reach, const QString& messageID) {
    TalkState& talk = reach.talk;
    const std::optional<QUuid> id = idFromText(messageID);
    if (!id)
        return;
    QSet<QUuid> all = talk.showAll();
    all.insert(*id);
    talk.setShowAll(all);
}

// MARK: Saved commands

void TalkSheetActions::editTalkCommand(const TalkSheetReach& reach, const QString& commandID) {
    TalkState& talk = reach.talk;
    const std::optional<QUuid> id = idFromText(commandID);
    for (const TalkCommand& command : talk.archive().commands) {
        if (id && command.id == *id) {
            talk.setEditingCommand(command.id);
            talk.setCommandName(command.name);
            talk.setCommandSentence(command.sentence);
            return;
        }
    }
}

void TalkSheetActions::deleteTalkCommand(const TalkSheetReach& reach, const QString& commandID) {
    TalkState& talk = reach.talk;
    const std::optional<QUuid> id = idFromText(commandID);
    if (!id)
        return;
    talk.modifyArchive([&](TalkArchive& archive) {
        archive.commands.removeIf([&](const TalkCommand& command) { return command.id == *id; });
    });
    reach.preferences.scheduleSave();
}

}  // namespace qiro
