#include "Qiro/Preferences/ViewsLogging.h"

Q_LOGGING_CATEGORY(lcViews, "com.fernwick.qiro.views")
