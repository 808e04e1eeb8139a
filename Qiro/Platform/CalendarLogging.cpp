#include "Qiro/Platform/CalendarLogging.h"

Q_LOGGING_CATEGORY(lcCalendar, "com.fernwick.qiro.calendar")
