#pragma once
// The price of an OpenRouter request as its reply reports it ("usage"."cost",
// US dollars), in whole micro-dollars. The number is read as a decimal from its
// own text, never through a double, and any fraction of a micro-dollar counts as
// a whole one.

#include "QiroCore/Foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qiro {

// The reported cost of any reply body: none when the body is not a JSON object
// (or nests too deeply), when "usage" or "cost" is missing, null or of another
// type, when the cost is below 0, or when it is 1,000 dollars or more (not
// believed). When a key repeats, its last value counts.
std::optional<std::int64_t> usageCostMicros(std::string_view body);

// A reply body read in one pass: its tree when asked for (none when the body is
// not a JSON object or nests too deeply) and its reported cost as above.
struct ReadReply {
    std::optional<Json> json;
    std::optional<std::int64_t> costMicros;
};
ReadReply readReplyBody(std::string_view body, bool keepTree);

// A JSON number's text ("0.0012345", "1e-7", "-0") in dollars as micro-dollars,
// rounded up; none below 0, from 1,000, or when the text is not a JSON number.
std::optional<std::int64_t> dollarTextToMicros(std::string_view number);

}  // namespace qiro
