#pragma once
// What the assistant uses of the owner's remembered choices: the views file
// its voice file sits beside, the local model it may run on, and a request to
// save them after a change. The preferences implement it; the root hands them
// to the assistant.
// Main thread only.

#include <QString>

#include <optional>

namespace qiro {

class AssistantPreferences {
public:
    virtual ~AssistantPreferences() = default;

    // The views file; none before one was chosen or found.
    virtual const std::optional<QString>& file() const = 0;
    virtual const std::optional<QString>& localModelName() const = 0;
    // Saves the remembered choices soon (many changes make one write).
    virtual void scheduleSave() = 0;
};

}  // namespace qiro
