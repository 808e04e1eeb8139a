#pragma once
// Logging categories, one per area, under "com.fernwick.qiro.<area>".
// Secrets (model keys, device keys, enrolment codes) are never logged.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcGeneral)
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
// Persistence and the store's file work (journal, migration, backups).
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
Q_DECLARE_LOGGING_CATEGORY(lcParser)
Q_DECLARE_LOGGING_CATEGORY(lcAssistant)
Q_DECLARE_LOGGING_CATEGORY(lcHandoff)
