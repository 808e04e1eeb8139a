// The page settings as QML calls them: ids and enumerations as text.

#include "Qiro/Model/AppModel.h"

namespace qiro {

void AppModel::noteRecentTask(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        noteRecentTask(*id);
}

void AppModel::renameSavedFilter(const QString& filterID, const QString& name) {
    if (const std::optional<QUuid> id = idFromText(filterID))
        renameSavedFilter(*id, name);
}

void AppModel::toggleSavedFilterFavorite(const QString& filterID) {
    if (const std::optional<QUuid> id = idFromText(filterID))
        toggleSavedFilterFavorite(*id);
}

}  // namespace qiro
