#pragma once
// The default reminder settings live with the reminder rules; kept so that
// includes of this path keep working.
#include "QiroCore/Rules/ReminderSettings.h"
