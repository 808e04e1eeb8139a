#include "Qiro/PageViews/PageViews.h"

namespace qiro {

PageViews::PageViews(Features features, const DayPlannerSource& planner, QObject* parent)
    : QObject(parent), m_f(features), m_planner(planner) {}

}  // namespace qiro
