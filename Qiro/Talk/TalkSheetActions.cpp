#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSheetActions.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Model/IdText.h"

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

TalkSheetActions::TalkSheetActions(AppModel* model, QObject* parent) : QObject(parent), m_model(model) {}

TalkSheetActions* TalkSheetActions::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    return new TalkSheetActions(AppModel::create(qmlEngine, jsEngine));
}

// MARK: The waiting change

void TalkSheetActions::confirmPending(AppModel& model) {
    if (TalkTools* tools = talkDispatcher(model))
        tools->confirmPending(std::nullopt, {});
    model.preferences()->scheduleSave();
}

void TalkSheetActions::cancelPending(AppModel& model) {
    TalkState& talk = *model.talk();
    if (!talk.archive().pending())
        return;
    talk.modifyArchive([](TalkArchive& archive) { archive.settlePending(kCancelled); });
    model.preferences()->scheduleSave();
}

void TalkSheetActions::declinePendingProposal(AppModel& model) {
    TalkState& talk = *model.talk();
    const std::optional<TalkPending>& pending = talk.archive().pending();
    if (!pending)
        return;
    const QString words = pending->proposal ? pending->proposal->declinedWord() : kCancelled;
    talk.modifyArchive([&](TalkArchive& archive) { archive.settlePending(words); });
    model.preferences()->scheduleSave();
}

void TalkSheetActions::choosePendingTask(AppModel& model, const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    TalkTools* tools = talkDispatcher(model);
    if (!id || !tools)
        return;
    tools->chooseCandidate(*id);
    model.preferences()->scheduleSave();
}

// MARK: Undo of a message

bool TalkSheetActions::canUndo(const AppModel& model, const QString& messageID) {
    TalkState& talk = *model.talk();
    const TalkTools* tools = talkDispatcher(model);
    const TalkMessage* message = messageWithID(talk.archive(), idFromText(messageID));
    return tools && message && tools->canUndo(*message);
}

void TalkSheetActions::undoTalkMessage(AppModel& model, const QString& messageID) {
    const std::optional<QUuid> id = idFromText(messageID);
    TalkTools* tools = talkDispatcher(model);
    if (!id || !tools)
        return;
    tools->undoMessage(*id);
    model.preferences()->scheduleSave();
}

// MARK: The same for QML, on the engine's model

void TalkSheetActions::confirmPending() {
    if (m_model)
        confirmPending(*m_model);
}

void TalkSheetActions::cancelPending() {
    if (m_model)
        cancelPending(*m_model);
}

void TalkSheetActions::declinePendingProposal() {
    if (m_model)
        declinePendingProposal(*m_model);
}

void TalkSheetActions::choosePendingTask(const QString& taskID) {
    if (m_model)
        choosePendingTask(*m_model, taskID);
}

bool TalkSheetActions::canUndo(const QString& messageID) const {
    return m_model && canUndo(*m_model, messageID);
}

void TalkSheetActions::undoTalkMessage(const QString& messageID) {
    if (m_model)
        undoTalkMessage(*m_model, messageID);
}

void TalkSheetActions::showAllTalkTasks(const QString& messageID) {
    if (m_model)
        showAllTalkTasks(*m_model, messageID);
}

void TalkSheetActions::editTalkCommand(const QString& commandID) {
    if (m_model)
        editTalkCommand(*m_model, commandID);
}

void TalkSheetActions::deleteTalkCommand(const QString& commandID) {
    if (m_model)
        deleteTalkCommand(*m_model, commandID);
}

// MARK: The chip walk

void TalkSheetActions::moveTalkSelection(AppModel& model, int delta) {
    moveTalkSelection(*model.talk(), *model.talkSession(), model.store(), *model.sidePane(), delta);
}

void TalkSheetActions::moveTalkSelection(TalkState& talk, const TalkSession& session, const Store& store,
                                         SidePane& sidePane, int delta) {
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

void TalkSheetActions::showAllTalkTasks(AppModel& model, const QString& messageID) {
    TalkState& talk = *model.talk();
    const std::optional<QUuid> id = idFromText(messageID);
    if (!id)
        return;
    QSet<QUuid> all = talk.showAll();
    all.insert(*id);
    talk.setShowAll(all);
}

// MARK: Saved commands

void TalkSheetActions::editTalkCommand(AppModel& model, const QString& commandID) {
    TalkState& talk = *model.talk();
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

void TalkSheetActions::deleteTalkCommand(AppModel& model, const QString& commandID) {
    TalkState& talk = *model.talk();
    const std::optional<QUuid> id = idFromText(commandID);
    if (!id)
        return;
    talk.modifyArchive([&](TalkArchive& archive) {
        archive.commands.removeIf([&](const TalkCommand& command) { return command.id == *id; });
    });
    model.preferences()->scheduleSave();
}

}  // namespace qiro
