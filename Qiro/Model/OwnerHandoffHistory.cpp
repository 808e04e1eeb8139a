#include "Qiro/Model/OwnerHandoffHistory.h"

#include "Qiro/Preferences/Preferences.h"
#include "Qiro/StartFlow/Onboarding.h"

namespace qiro {

bool OwnerHandoffHistory::handedOffBefore() const {
    const std::optional<StartProgress>& progress = m_start.startProgress();
    return m_preferences.hasHandedTaskToKiv() || (progress && progress->hasGiven());
}

}  // namespace qiro
