#pragma once
// Identifiers derived deterministically from others, the same on every machine.

#include <QUuid>
#include <cstdint>

namespace qiro {

// A version-8 UUID from the SHA-256 of "<PARENT IN UPPER CASE>:<index>": the first
// 16 bytes of the digest with the version and RFC 9562 variant bits set.
// Never fails. Stored ids depend on it: do not change the recipe.
QUuid stableChildUUID(const QUuid& parent, std::int64_t index);

}  // namespace qiro
