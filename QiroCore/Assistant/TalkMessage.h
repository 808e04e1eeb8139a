#pragma once
// One entry of the assistant's transcript: the owner's words or the
// assistant's reply, the tasks it lists or shows as chips, and what Undo of
// its change needs (created and deleted tasks, the local change, the tool
// effect), plus the waiting change it asks about and how that ended.
//
// JSON: the field names as keys; "id", "owner", "text", "tasks", "chips" and
// "created" are required, the rest are written only when present (a
// `displayLimit` of 0 is written). Tasks in their own JSON form. Unknown keys
// are skipped; a missing required key or a wrong type throws JsonError.
//
// A plain value; any thread.

#include "QiroCore/Assistant/InstructionEdit.h"
#include "QiroCore/Assistant/TalkChange.h"
#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace qiro {

struct TalkMessage {
    QUuid id = QUuid::createUuid();
    bool owner = false;
    QString text;
    QList<QUuid> tasks;
    QList<QUuid> chips;
    QList<TaskItem> created;
    std::optional<QString> resultKind;  // "query", "action", "outcome", "choice"
    std::optional<std::int64_t> displayLimit;
    std::optional<TalkChange> change;
    std::optional<TalkEffect> effect;
    std::optional<QList<TalkEntityRow>> entities;
    std::optional<QList<TaskItem>> deleted;
    std::optional<QUuid> confirmation;  // the id of the TalkPending it asks to confirm
    std::optional<QUuid> pick;          // the id of the TalkPending whose choices it offers
    std::optional<InstructionEdit> proposal;
    std::optional<QString> outcome;     // how the confirmation or choice ended
    std::optional<TalkIntent::Field> field;

    // The owner's words as a new message: a fresh id, nothing else set.
    static TalkMessage fromOwner(const QString& words);
    // An assistant reply: a fresh id and the text.
    static TalkMessage reply(const QString& text);

    Json toJson() const;
    static TalkMessage fromJson(const Json& value, const std::string& path = {});
};

}  // namespace qiro
