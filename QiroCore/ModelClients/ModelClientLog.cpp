#include "QiroCore/ModelClients/ModelClientLog.h"

Q_LOGGING_CATEGORY(lcModelClients, "com.fernwick.qiro.models")
