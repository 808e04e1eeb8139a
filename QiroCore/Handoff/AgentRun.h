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
    // Empty for an event that was read. Otherwise why it could not be (over
    // the reply's size cap, or not an event); its run is then empty, and the
    // link moves its cursor past it without taking anything from it.
    QString unreadable;

    static AgentEvent fromJson(const Json& value, const std::string& path = {});
    // The reply of the event poll: {"events": [event]} ("events" required).
    // Throws JsonError.
    static QList<AgentEvent> decodeBatch(std::string_view text);
};

// One page of the event poll, read event by event so that one bad event
// cannot hold up every later one.
struct AgentEventPage {
    QList<AgentEvent> events;
    // Reading stopped inside the page (at the size cap, or at broken text):
    // more events may follow the last one listed.
    bool more = false;

    // Reads the poll's reply for the cursor `after` ({"events": [event]}).
    // Events are numbered on from `after`, so an event that cannot be read
    // still has its number: one that is not an event, and one the reply broke
    // off inside (`cut`: the reply went past the cap; when it is the first
    // event, the event itself is over the cap) come back unreadable. A reply
    // cut after some whole events returns those with `more`. Throws JsonError
    // when the text is not a page at all (no "events" array begun).
    static AgentEventPage read(std::string_view text, std::int64_t after, bool cut);
};

}  // namespace qiro
