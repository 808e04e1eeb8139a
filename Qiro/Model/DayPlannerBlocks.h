#pragma once
// The root's day block command, read when asked: the day planner is made on
// first use (it reads the calendar folder then), so the conversation, made
// long before, holds this instead.

#include "Qiro/Roles/DayBlockWords.h"

namespace qiro {

class AppModel;

class DayPlannerBlocks final : public DayBlockWords {
public:
    explicit DayPlannerBlocks(AppModel& model) : m_model(model) {}

    bool placeDayBlock(const QString& words) override;

private:
    AppModel& m_model;
};

}  // namespace qiro
