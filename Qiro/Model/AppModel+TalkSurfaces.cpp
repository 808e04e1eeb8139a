// The surfaces the assistant opens by name: the settings pane and its
// sections, a project's brief and the start page.

#include "Qiro/Model/AppModel.h"

namespace qiro {

void AppModel::showSettingsPane() {
    setSlashPane(SlashPane::settings);
}

void AppModel::openBrief(const QUuid& projectID) {
    setDestination(Destination::project(projectID));
    setBriefOpen(projectID);
}

void AppModel::openPageBrief() {
    if (m_destination.kind() == Destination::Kind::project && m_store.project(m_destination.id())) {
        setBriefOpen(m_destination.id());
        return;
    }
    setDestination(Destination::fixed(Destination::Kind::inbox));
    setBriefOpen(Project::inboxID());
}

void AppModel::openSettingsSection(SettingsSection section) {
    showSettingsPane();
    requestSettingsSection(section);
}

void AppModel::openStartFlow() {
    // The start flow itself keeps its progress; opening it anew starts at its first step.
    setStartProgress(std::nullopt);
    setDestination(Destination::fixed(Destination::Kind::start));
}

}  // namespace qiro
