#pragma once
// What the assistant says in a run, as the hand-off server sends it. Kept again
// only inside a run stored in the journal.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace qiro {

struct AgentReply {
    QString kind;  // "done", "ready", "question", "yours", "suggest", "plan", "propose", or another word
    QString text;
    QStringList options;          // a question's choices; may be empty
    std::int64_t suggested = 0;   // position of the suggested choice in `options`
    std::optional<QString> to;
    std::optional<QString> draft;
    std::optional<QStringList> subtasks;
    std::optional<bool> system;
    std::optional<QString> line;
    std::optional<QString> section;
    std::optional<QString> scope;

    Json toJson() const;
    static AgentReply fromJson(const Json& value, const std::string& path = {});
    friend bool operator==(const AgentReply&, const AgentReply&) = default;
};

// Reads a JSON array of strings; throws JsonError naming the element that is not one.
QStringList jsonStringList(const Json& value, const std::string& path);
Json toJson(const QStringList& list);

}  // namespace qiro
