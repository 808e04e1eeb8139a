#pragma once
// One run of a task sent straight to a model provider. The record applies no
// defaults: the run's driver reads an absent spent or held amount as 0 and an
// absent limit as kDefaultLimitMicros. Kept as JSON text in the task row's
// direct_run column; not part of a task's compact coded form.
// JSON: keys are the field names; "id", "taskID", "mode", "state", "turns" required.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/OpenRouterSource.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher;

struct DirectRun {
    // Raw strings are the case names and are stored.
    enum class Mode { openRouter, localModel };
    enum class State { working, paused, waiting, finished, stopped };

    // The cap a run without `limitMicros` spends under, in micro-dollars.
    static constexpr std::int64_t kDefaultLimitMicros = 500'000;

    QUuid id;
    QUuid taskID;
    Mode mode = Mode::openRouter;
    std::optional<QString> model;
    State state = State::working;
    std::optional<QString> pendingOwnerWords;
    std::int64_t turns = 0;
    std::optional<std::int64_t> spentMicros;
    std::optional<std::int64_t> heldMicros;
    std::optional<std::int64_t> limitMicros;
    std::optional<std::int64_t> searches;
    std::optional<OpenRouterSources> sources;
    std::optional<QString> partialText;
    std::optional<QString> researchTitle;
    std::optional<Instant> startedAt;
    std::optional<bool> atLimit;

    DirectRun() = default;
    // State working, no turns, every optional absent.
    DirectRun(QUuid id, QUuid taskID, Mode mode, std::optional<QString> model);

    // How the run's driver reads the money fields: absent or negative amounts as 0,
    // an absent limit as kDefaultLimitMicros.
    std::int64_t spentOrZero() const { return spentMicros && *spentMicros > 0 ? *spentMicros : 0; }
    std::int64_t heldOrZero() const { return heldMicros && *heldMicros > 0 ? *heldMicros : 0; }
    std::int64_t limitOrDefault() const { return limitMicros.value_or(kDefaultLimitMicros); }

    Json toJson() const;
    static DirectRun fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const DirectRun& a, const DirectRun& b);
};

std::string_view rawValue(DirectRun::Mode mode);
std::string_view rawValue(DirectRun::State state);
std::optional<DirectRun::Mode> directRunModeFromRaw(std::string_view raw);
std::optional<DirectRun::State> directRunStateFromRaw(std::string_view raw);

}  // namespace qiro
