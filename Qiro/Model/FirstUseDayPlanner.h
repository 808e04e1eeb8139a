#pragma once
// The root's day planner, read when asked: the model makes it on first use,
// after the page's views that hand it on.

#include "Qiro/Roles/DayPlannerSource.h"

namespace qiro {

class AppModel;

class FirstUseDayPlanner final : public DayPlannerSource {
public:
    explicit FirstUseDayPlanner(const AppModel& model) : m_model(model) {}

    DayPlanner& dayPlanner() const override;

private:
    const AppModel& m_model;
};

}  // namespace qiro
