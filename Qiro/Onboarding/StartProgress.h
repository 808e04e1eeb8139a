#pragma once
// How far a new user has come through the start page: the task it is about,
// whether a task was given to Kiv there, whether it is finished. Saved in the
// view preferences under "start" as one JSON object holding only the present
// keys. `gave` and `finished` only ever become true.

#include "QiroCore/Foundation/Json.h"

#include <QUuid>

#include <optional>

namespace qiro {

struct StartProgress {
    std::optional<QUuid> task;
    std::optional<bool> gave;
    std::optional<bool> finished;

    bool hasGiven() const { return gave.value_or(false); }
    bool isFinished() const { return finished.value_or(false); }

    // {"task": "<UPPER-CASE UUID>", "gave": bool, "finished": bool}, absent keys left out.
    Json toJson() const;
    // A value that is not an object reads as no progress; a key with a bad
    // value reads as absent. Both are logged.
    static std::optional<StartProgress> fromJson(const std::optional<Json>& value);

    friend bool operator==(const StartProgress&, const StartProgress&) = default;
};

}  // namespace qiro
