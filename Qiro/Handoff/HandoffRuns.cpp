#include "Qiro/Handoff/HandoffRuns.h"

#include "Qiro/Model/AppModel.h"

namespace qiro {

void HandoffRuns::saveRouterKey(AppModel& model, const QString&) {
    model.finishConnectionAttempt(QStringLiteral("Couldn't save the key. Please try again."));
}

void HandoffRuns::enrollWithServer(AppModel& model, const QString&, const QString&) {
    model.finishConnectionAttempt(QStringLiteral("Couldn't enroll this device. Check the code and connection."));
}

}  // namespace qiro
