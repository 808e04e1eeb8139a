#pragma once
// Whether the owner handed a task to Kiv before, from the features that know:
// the view preferences' remembered flag and the start page's progress (a task
// given there). Both outlive it.

#include "Qiro/Roles/HandoffHistory.h"

namespace qiro {

class Onboarding;
class Preferences;

class OwnerHandoffHistory final : public HandoffHistory {
public:
    OwnerHandoffHistory(const Preferences& preferences, const Onboarding& start)
        : m_preferences(preferences), m_start(start) {}

    bool handedOffBefore() const override;

private:
    const Preferences& m_preferences;
    const Onboarding& m_start;
};

}  // namespace qiro
