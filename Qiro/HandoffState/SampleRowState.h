#pragma once
// A sample row state: a row state the application sets itself (a sample
// hand-off shown without a run). The application model keeps them in its
// hand-off state (HandoffState::sampleRows), keyed by task id.

#include "QiroCore/Foundation/Instant.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qiro {

struct SampleRowState {
    enum class Kind { queued, working, ready, needsYou, done, waiting, prep, stuck };

    Kind kind = Kind::queued;
    QString note;
    std::optional<QString> question;
    QStringList choices;
    std::optional<Instant> since;

    friend bool operator==(const SampleRowState&, const SampleRowState&) = default;
};

}  // namespace qiro
