#include "Qiro/Handoff/HandoffRuns.h"

#include "Qiro/Handoff/Handoffs.h"

namespace qiro {

void HandoffRuns::saveRouterKey(Handoffs& handoffs, const QString&) {
    handoffs.finishConnectionAttempt(QStringLiteral("Couldn't save the key. Please try again."));
}

void HandoffRuns::enrollWithServer(Handoffs& handoffs, const QString&, const QString&) {
    handoffs.finishConnectionAttempt(QStringLiteral("Couldn't enroll this device. Check the code and connection."));
}

}  // namespace qiro
