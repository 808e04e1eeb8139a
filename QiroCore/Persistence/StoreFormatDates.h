#pragma once
// The date rule of the store's JSON: a date is written as one number, its
// seconds since 2001-01-01T00:00:00Z at full double precision, and read back
// from that number or from an internet date-time text in whole seconds with a
// zone designator ("2025-01-01T09:30:00Z", "2025-01-01T10:30:00+01:00").
// A bare day or a text with fractional seconds is refused.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Json.h"

#include <string>

namespace qiro::StoreFormat {

Json encodeDate(Instant date);

// Throws JsonError at `path`: "Bad date " followed by the text as read for a
// text that is no such date; the type error of a string read for a value that
// is neither a number nor a string.
Instant decodeDate(const Json& value, const std::string& path);

}  // namespace qiro::StoreFormat
