#include "Qiro/Base/ModelLogging.h"

Q_LOGGING_CATEGORY(lcModel, "com.fernwick.qiro.model")
