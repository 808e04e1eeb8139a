#pragma once
// The logging category of the application model: "com.fernwick.qiro.model".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModel)
