#pragma once
// What the assistant produced for a task, with the outcome of the hand-off or run
// that produced it, the sources it cites and the receipt of the context it used.
// JSON: keys are the field names; "kind", "note", "body" and "at" are required,
// every other key is written only when present (false and [] included).

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/AgentHandoff.h"
#include "QiroCore/Model/ContextReceipt.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Model/OpenRouterSource.h"

#include <QString>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher;

struct TaskResult {
    // Raw strings are stored; `prepPack` is stored as "prep_pack".
    enum class Kind { options, draft, summary, links, prepPack };

    Kind kind = Kind::summary;
    QString note;
    QString body;
    std::optional<QString> primaryAction;
    std::optional<QString> recipient;
    Instant at;
    std::optional<AgentHandoff::Outcome> handoff;
    std::optional<bool> handoffStopped;
    std::optional<OpenRouterFailure> handoffFailure;
    std::optional<OpenRouterSources> sources;
    std::optional<ContextReceipt> used;

    TaskResult() = default;
    // `handoffStopped`, `sources` and `used` start absent.
    TaskResult(Kind kind, QString note, QString body, std::optional<QString> primaryAction,
               std::optional<QString> recipient, Instant at, std::optional<AgentHandoff::Outcome> handoff,
               std::optional<OpenRouterFailure> handoffFailure);

    // "Options", "Draft reply", "Summary", "Links", "Prep".
    QString title() const;

    Json toJson() const;
    static TaskResult fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const TaskResult& a, const TaskResult& b);
};

std::string_view rawValue(TaskResult::Kind kind);
std::optional<TaskResult::Kind> taskResultKindFromRaw(std::string_view raw);
QString title(TaskResult::Kind kind);

}  // namespace qiro
