#pragma once
// A new hand-off as the program describes it. Never coded on its own:
// `AgentCommand::run` copies it into the "/v1/runs" command.

#include "QiroCore/Handoff/AgentNote.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace qiro {

struct AgentEnvelope {
    QString runId;   // lower-case UUID made when the hand-off starts
    QString taskId;  // the task's UUID, lower case
    QString title;
    QString notes;   // the task's notes as compiled for the assistant
    std::optional<QString> due;
    std::optional<QString> project;
    std::optional<std::int64_t> priority;  // 1 for p1 … 4 for p4
    std::optional<QList<AgentNote>> comments;
    std::optional<QString> about;
    std::optional<QString> brief;
};

}  // namespace qiro
