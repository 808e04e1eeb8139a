#include "QiroCore/Foundation/Logging.h"

Q_LOGGING_CATEGORY(lcGeneral, "com.fernwick.qiro.general")
Q_LOGGING_CATEGORY(lcLaunch, "com.fernwick.qiro.launch")
Q_LOGGING_CATEGORY(lcStore, "com.fernwick.qiro.store")
Q_LOGGING_CATEGORY(lcStorage, "com.fernwick.qiro.storage")
Q_LOGGING_CATEGORY(lcParser, "com.fernwick.qiro.parser")
Q_LOGGING_CATEGORY(lcAssistant, "com.fernwick.qiro.assistant")
Q_LOGGING_CATEGORY(lcHandoff, "com.fernwick.qiro.handoff")
