#include "Qiro/Model/DayPlannerBlocks.h"

#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Model/AppModel.h"

namespace qiro {

bool DayPlannerBlocks::placeDayBlock(const QString& words) { return m_model.dayPlanner()->dayBlockCommand(words); }

}  // namespace qiro
