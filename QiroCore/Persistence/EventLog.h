#pragma once
// The event log inside the store file: one row per changed row, all rows of one
// save sharing one step number and one time. Append-only; nothing reads it back
// into the store (only an import empties it and starts again).

#include "QiroCore/Persistence/Change.h"

#include <string_view>

namespace qiro {

// "insert" (no row before), "delete" (no row after), "order" (only the order
// columns "ord", "child_order", "day_order" changed, or nothing listed), else
// "update".
std::string_view eventKind(const Change& change);

}  // namespace qiro
