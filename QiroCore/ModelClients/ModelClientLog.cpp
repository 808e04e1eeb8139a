#include "QiroCore/ModelClients/ModelClientLog.h"

// Failures reach the owner as sentences; these lines are for debugging and are off
// unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcModelClients, "com.fernwick.qiro.models", QtInfoMsg)
