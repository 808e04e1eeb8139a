#pragma once
// The day plan's records live with the other day-plan rules; kept so that
// includes of this path keep working.
#include "QiroCore/Rules/DayPlan.h"
