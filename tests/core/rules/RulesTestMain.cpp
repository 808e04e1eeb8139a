#include "RulesTestSupport.h"

// Registered before main runs; gtest_main then sets it up ahead of every test.
static ::testing::Environment* const kPinnedLocale =
    ::testing::AddGlobalTestEnvironment(new rulestest::PinnedLocale);
