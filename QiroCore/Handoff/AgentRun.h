#pragma once
// The hand-off server's view of one run, and one event of its numbered stream.
// A run is decoded from the server and kept in the journal's map of runs; an
// event is only decoded.

#include "QiroCore/Handoff/AgentReply.h"

#include <QList>

namespace qiro {

struct AgentRun {
    QString runId;
    QString taskId;
    QString status;  // "queued", "working", "waiting", "question", "ready", "suggest", "done", "yours", "taken_back", …
    std::optional<AgentReply> reply;
    std::optional<double> looked;  // the server's time value with a waiting run

    Json toJson() const;
    static AgentRun fromJson(const Json& value, const std::string& path = {});
    friend bool operator==(const AgentRun&, const AgentRun&) = default;
};

struct AgentEvent {
    std::int64_t sequence = 0;
    AgentRun run;

    static AgentEvent fromJson(const Json& value, const std::string& path = {});
    // The reply of the event poll: {"events": [event]} ("events" required).
    // Throws JsonError.
    static QList<AgentEvent> decodeBatch(std::string_view text);
};

}  // namespace qiro
