#pragma once
// The root's page navigator: the page feature, the page's list and the side
// pane, read when asked, so features made before the pane can hold it.

#include "Qiro/Roles/PageNavigator.h"

namespace qiro {

class AppModel;

class Navigation final : public PageNavigator {
public:
    explicit Navigation(AppModel& model) : m_model(model) {}

    Destination page() const override;
    void showPage(const Destination& page) override;
    QList<QUuid> pageTaskOrder() const override;
    std::optional<QUuid> openTask() const override;
    void openInPane(const std::optional<QUuid>& taskID) override;

private:
    AppModel& m_model;
};

}  // namespace qiro
