#include "Qiro/Platform/AppUpdates.h"

namespace qiro {

AppUpdates& AppUpdates::shared() {
    static AppUpdates* updates = new AppUpdates;  // lives as long as the process
    return *updates;
}

QString AppUpdates::checkForUpdates() const {
    return QStringLiteral("Qiro is updated by your system's package manager.");
}

}  // namespace qiro
