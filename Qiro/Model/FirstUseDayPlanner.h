#pragma once
// The root's day planner, read when asked: the model makes it on first use
// (it reads the calendar folder then), after the page's views that hand it on
// and long after the conversation, which tries its block command first.

#include "Qiro/Roles/DayBlockWords.h"
#include "Qiro/Roles/DayPlannerSource.h"

namespace qiro {

class AppModel;

class FirstUseDayPlanner final : public DayPlannerSource, public DayBlockWords {
public:
    explicit FirstUseDayPlanner(const AppModel& model) : m_model(model) {}

    DayPlanner& dayPlanner() const override;
    bool placeDayBlock(const QString& words) override;

private:
    const AppModel& m_model;
};

}  // namespace qiro
