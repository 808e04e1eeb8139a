#include "Qiro/Model/ShownPageTasks.h"

#include "Qiro/Model/AppModel.h"

namespace qiro {

CurrentPageTasks& ShownPageTasks::list() const { return *m_model.currentPageTasks(); }

bool ShownPageTasks::shows(const QUuid& taskID) const { return list().shows(taskID); }

QSet<QUuid> ShownPageTasks::showsOf(const QList<QUuid>& taskIDs) const { return list().showsOf(taskIDs); }

QList<QUuid> ShownPageTasks::taskOrder() const { return list().taskOrder(); }

void ShownPageTasks::updatePageMark(const QUuid& taskID) { list().updatePageMark(taskID); }

void ShownPageTasks::setToPlace(ToPlaceListModel* toPlace) { list().setToPlace(toPlace); }

ToPlaceListModel* ShownPageTasks::toPlace() const { return list().toPlace(); }

}  // namespace qiro
