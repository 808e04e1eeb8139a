#pragma once
// The conversation as it is kept: the transcript, the owner's saved commands,
// the change waiting for the owner, the last listed result and the task
// chats' waiting changes, proposals and references.
//
// The waiting change is set only through `setPending`, which marks the
// messages of a change it replaces or drops "Cancelled"; `settlePending`
// marks them with its own word first. Each matching message is marked once:
// a message that already has an outcome keeps it.
//
// JSON: the field names as keys; "messages", "commands", "firstUse" (seconds
// since 2001 with a fraction) and "usedAdd" are required, the optional fields
// are written only when present. Unknown keys are skipped; a missing required
// key or a wrong type throws JsonError (the reader of the file decides).
//
// A plain value; any thread.

#include "QiroCore/Assistant/InstructionEdit.h"
#include "QiroCore/Assistant/TalkCommand.h"
#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Assistant/TalkPending.h"
#include "QiroCore/Assistant/TaskToolReference.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class TalkArchive {
public:
    QList<TalkMessage> messages;
    QList<TalkCommand> commands;
    Instant firstUse;
    bool usedAdd = false;
    std::optional<QList<QUuid>> lastResult;
    std::optional<QString> timeZone;
    std::optional<QMap<QUuid, InstructionEdit>> taskChatProposals;
    std::optional<QMap<QUuid, TalkPending>> taskToolPending;
    std::optional<QMap<QUuid, TaskToolReference>> taskToolReferences;

    explicit TalkArchive(Instant firstUse = {}) : firstUse(firstUse) {}

    const std::optional<TalkPending>& pending() const { return m_pending; }
    // Replaces the waiting change; an earlier one with another id (or dropped)
    // leaves its messages marked "Cancelled".
    void setPending(std::optional<TalkPending> pending);
    // Marks the messages of the waiting change with `outcome` and clears it;
    // nothing without one.
    void settlePending(const QString& outcome);
    // Marks every message that confirms or offers `pendingID` and has no
    // outcome yet.
    void markOutcome(const QUuid& pendingID, const QString& outcome);

    Json toJson() const;
    QByteArray encode() const;  // compact JSON text
    static TalkArchive fromJson(const Json& value, const std::string& path = {});

private:
    std::optional<TalkPending> m_pending;
};

}  // namespace qiro
