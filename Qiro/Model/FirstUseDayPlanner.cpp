#include "Qiro/Model/FirstUseDayPlanner.h"

#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Model/AppModel.h"

namespace qiro {

DayPlanner& FirstUseDayPlanner::dayPlanner() const { return *m_model.dayPlanner(); }

bool FirstUseDayPlanner::placeDayBlock(const QString& words) { return dayPlanner().dayBlockCommand(words); }

}  // namespace qiro
