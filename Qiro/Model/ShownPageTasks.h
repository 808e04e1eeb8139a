#pragma once
// The root's page list, read when asked: completion is made before the list
// (the list reads the rows, which read completion), so it holds this instead.

#include "Qiro/Roles/CurrentPageTasks.h"

namespace qiro {

class AppModel;

class ShownPageTasks final : public CurrentPageTasks {
public:
    explicit ShownPageTasks(AppModel& model) : m_model(model) {}

    bool shows(const QUuid& taskID) const override;
    QSet<QUuid> showsOf(const QList<QUuid>& taskIDs) const override;
    QList<QUuid> taskOrder() const override;
    void updatePageMark(const QUuid& taskID) override;
    void setToPlace(ToPlaceListModel* toPlace) override;
    ToPlaceListModel* toPlace() const override;

private:
    CurrentPageTasks& list() const;

    AppModel& m_model;
};

}  // namespace qiro
