#include "Qiro/Model/OwnerHandoffHistory.h"

#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/Preferences/Preferences.h"

namespace qiro {

bool OwnerHandoffHistory::handedOffBefore() const {
    const std::optional<StartProgress>& progress = m_start.startProgress();
    return m_preferences.hasHandedTaskToKiv() || (progress && progress->hasGiven());
}

}  // namespace qiro
