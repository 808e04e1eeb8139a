#pragma once
// The logging category of the view preferences: "com.fernwick.qiro.views".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcViews)
