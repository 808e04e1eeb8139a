#pragma once
// How much of the owner's own words the store keeps, in user-perceived
// characters: what the store's setters and an import both cut to.

namespace qiro::StoreLimits {

inline constexpr int aboutMe = 500;  // About me
inline constexpr int brief = 8000;   // one project's brief

}  // namespace qiro::StoreLimits
