#pragma once
// What the assistant does with the side pane: reads which task or slash pane
// is open there, opens a task in it, or shows the settings in it. The side pane implements
// it; the root hands it to the assistant.
// Main thread only.

#include "Qiro/Base/SidePanes.h"

#include <QUuid>

#include <optional>

namespace qiro {

class TaskPaneOpener {
public:
    virtual ~TaskPaneOpener() = default;

    virtual const std::optional<QUuid>& openTask() const = 0;
    virtual const std::optional<SlashPane>& slashPane() const = 0;
    virtual void openTaskInPane(const QUuid& taskID) = 0;
    virtual void showSettingsPane() = 0;
};

}  // namespace qiro
