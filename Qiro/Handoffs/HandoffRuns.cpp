#include "Qiro/Handoffs/HandoffRuns.h"

#include "Qiro/Handoffs/Handoffs.h"

namespace qiro {

void HandoffRuns::saveRouterKey(Handoffs& handoffs, const QString&) {
    handoffs.finishConnectionAttempt(QStringLiteral("Couldn't save the key. Please try again."));
}

void HandoffRuns::enrollWithServer(Handoffs& handoffs, const QString&, const QString&) {
    handoffs.finishConnectionAttempt(QStringLiteral("Couldn't enroll this device. Check the code and connection."));
}

}  // namespace qiro
