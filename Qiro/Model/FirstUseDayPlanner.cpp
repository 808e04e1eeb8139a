#include "Qiro/Model/FirstUseDayPlanner.h"

#include "Qiro/Model/AppModel.h"

namespace qiro {

DayPlanner& FirstUseDayPlanner::dayPlanner() const { return *m_model.dayPlanner(); }

}  // namespace qiro
