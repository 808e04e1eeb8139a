#include "Qiro/Roles/CurrentPageTasks.h"

namespace qiro {

bool CurrentPageTasks::shows(const QUuid&) const {
    return false;
}

QSet<QUuid> CurrentPageTasks::showsOf(const QList<QUuid>& taskIDs) const {
    QSet<QUuid> shown;
    for (const QUuid& taskID : taskIDs) {
        if (shows(taskID))
            shown.insert(taskID);
    }
    return shown;
}

QList<QUuid> CurrentPageTasks::taskOrder() const {
    return {};
}

void CurrentPageTasks::updatePageMark(const QUuid&) {}

void CurrentPageTasks::setToPlace(ToPlaceListModel*) {}

ToPlaceListModel* CurrentPageTasks::toPlace() const {
    return nullptr;
}

}  // namespace qiro
