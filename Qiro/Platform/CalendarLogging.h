#pragma once
// Log category of the calendar integration and its file source.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCalendar)
