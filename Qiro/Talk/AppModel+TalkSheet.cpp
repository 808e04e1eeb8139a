// What the Talk views ask of the application model: the waiting change's
// Confirm, Cancel, No and Choose, Undo of a message, the arrow keys' walk over
// the conversation's tasks, Ctrl+K, "Show all" and the saved-commands
// editor's rows. The dispatcher does the work; every change to the archive is
// followed by the view-preferences save (the archive lives there).

#include "Qiro/Model/AppModel.h"

#include "Qiro/Talk/TalkSelectionWalk.h"
#include "Qiro/Talk/TalkShownMessage.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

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

// MARK: The waiting change

void AppModel::confirmPending() {
    if (TalkTools* tools = talkDispatcher(*this))
        tools->confirmPending(std::nullopt, {});
    saveViewPreferences();
}

void AppModel::cancelPending() {
    if (!m_talk->archive().pending())
        return;
    m_talk->modifyArchive([](TalkArchive& archive) { archive.settlePending(kCancelled); });
    saveViewPreferences();
}

void AppModel::declinePendingProposal() {
    const std::optional<TalkPending>& pending = m_talk->archive().pending();
    if (!pending)
        return;
    const QString words = pending->proposal ? pending->proposal->declinedWord() : kCancelled;
    m_talk->modifyArchive([&](TalkArchive& archive) { archive.settlePending(words); });
    saveViewPreferences();
}

void AppModel::choosePendingTask(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    TalkTools* tools = talkDispatcher(*this);
    if (!id || !tools)
        return;
    tools->chooseCandidate(*id);
    saveViewPreferences();
}

// MARK: Undo of a message

bool AppModel::canUndo(const QString& messageID) const {
    const TalkTools* tools = talkDispatcher(*this);
    const TalkMessage* message = messageWithID(m_talk->archive(), idFromText(messageID));
    return tools && message && tools->canUndo(*message);
}

void AppModel::undoTalkMessage(const QString& messageID) {
    const std::optional<QUuid> id = idFromText(messageID);
    TalkTools* tools = talkDispatcher(*this);
    if (!id || !tools)
        return;
    tools->undoMessage(*id);
    saveViewPreferences();
}

// MARK: The chip walk

void AppModel::moveTalkSelection(int delta) {
    const TalkArchive& archive = m_talk->archive();
    const TalkToolContext context = talkToolContext();
    QList<QUuid> candidates;
    for (const TalkMessage& message : archive.messages) {
        const TalkPresentation::Outcome shown =
            TalkPresentation::presentOutcome(TalkShownMessage::outcomeOf(message), context);
        for (const QList<QUuid>* ids : {&shown.tasks, &shown.chips}) {
            for (const QUuid& id : *ids) {
                if (m_store.task(id))
                    candidates.append(id);
            }
        }
    }
    const std::optional<QUuid> next = TalkSelectionWalk::step(candidates, m_talk->selected(), delta);
    if (!next)
        return;
    m_talk->setSelected(next);
    // Only chip tasks get the preview card; the stored chips decide.
    const bool chip = std::any_of(archive.messages.cbegin(), archive.messages.cend(),
                                  [&](const TalkMessage& message) { return message.chips.contains(*next); });
    m_talk->setPreview(chip ? next : std::nullopt);
    if (m_openTask)
        openTaskInPane(*next);
}

// MARK: The bar

void AppModel::toggleCommandBar(bool close) {
    togglePalette(close);
}

void AppModel::showAllTalkTasks(const QString& messageID) {
    const std::optional<QUuid> id = idFromText(messageID);
    if (!id)
        return;
    QSet<QUuid> all = m_talk->showAll();
    all.insert(*id);
    m_talk->setShowAll(all);
}

// MARK: Saved commands

void AppModel::editTalkCommand(const QString& commandID) {
    const std::optional<QUuid> id = idFromText(commandID);
    for (const TalkCommand& command : m_talk->archive().commands) {
        if (id && command.id == *id) {
            m_talk->setEditingCommand(command.id);
            m_talk->setCommandName(command.name);
            m_talk->setCommandSentence(command.sentence);
            return;
        }
    }
}

void AppModel::deleteTalkCommand(const QString& commandID) {
    const std::optional<QUuid> id = idFromText(commandID);
    if (!id)
        return;
    m_talk->modifyArchive([&](TalkArchive& archive) {
        archive.commands.removeIf([&](const TalkCommand& command) { return command.id == *id; });
    });
    saveViewPreferences();
}

}  // namespace qiro
