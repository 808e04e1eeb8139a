#pragma once
// A chain of store states for the reliability tests: state 0 is a sample store,
// and each later state makes one more small change (an edit, an insertion, a
// removal, a setting). The state's number is kept in its About me text, so a
// loaded store says which state it is.

#include "QiroCore/Store/Snapshot.h"

#include <optional>

namespace qiro::testing {

Snapshot storeState(int number);
// The number kept in a loaded store; none when its About me is not a state's.
std::optional<int> stateNumber(const Snapshot& snapshot);

}  // namespace qiro::testing
