#pragma once
// Reading JSON that comes from outside (model and server replies) with a limit
// on nesting, so a hostile reply cannot exhaust the stack of the code that walks
// or destroys the tree. Deeper input counts as not JSON.

#include "QiroCore/Foundation/Json.h"

#include <optional>
#include <string_view>

namespace qiro {

// Arrays and objects nested deeper than this are refused.
inline constexpr int kReplyJsonDepth = 64;

// The parsed value, or none when the text is not JSON or nests too deeply. One
// pass: the tree is built as the text is read and reading stops at the limit.
std::optional<Json> parseBoundedJson(std::string_view text, int maxDepth = kReplyJsonDepth);

}  // namespace qiro
