#pragma once
// Who makes one undoable change step; written into every event row of the step.
// Every save of the persistence uses actor "user", no run and nothing undone.

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace qiro {

struct Step {
    QString actor = QStringLiteral("user");
    std::optional<QUuid> run;             // the assistant run the change belongs to
    std::optional<std::int64_t> undoes;   // the step number this step undoes

    static Step user() { return {}; }
};

}  // namespace qiro
