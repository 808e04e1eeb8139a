#pragma once
// The start flow's progress as the view-preferences file keeps it, for the
// preferences that write the file. The onboarding plays it. Main thread only.

#include "QiroCore/Foundation/Json.h"

#include <optional>

namespace qiro {

class StartProgressRecord {
public:
    virtual ~StartProgressRecord() = default;

    // None before the owner started the flow.
    virtual std::optional<Json> startProgressRecord() const = 0;
};

}  // namespace qiro
