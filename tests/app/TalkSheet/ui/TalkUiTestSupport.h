#pragma once
// What the Talk window tests share.

namespace qiro::test {

// How long a Talk window test waits for the shell, the sheet or a roll to settle (ms).
inline constexpr int kTalkPatience = 10000;

}  // namespace qiro::test
