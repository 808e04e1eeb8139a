#pragma once
// The day planner, made the first time it is asked for (it reads the calendar
// folder then). The page's views are made before it and hand it to the day
// page's models and the day grid; the root plays it. Main thread only.

namespace qiro {

class DayPlanner;

class DayPlannerSource {
public:
    virtual ~DayPlannerSource() = default;

    virtual DayPlanner& dayPlanner() const = 0;
};

}  // namespace qiro
