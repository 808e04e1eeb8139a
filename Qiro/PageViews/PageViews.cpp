#include "Qiro/PageViews/PageViews.h"

namespace qiro {

PageViews::PageViews(Features features, std::function<DayPlanner&()> planner, QObject* parent)
    : QObject(parent), m_f(features), m_planner(std::move(planner)) {}

}  // namespace qiro
