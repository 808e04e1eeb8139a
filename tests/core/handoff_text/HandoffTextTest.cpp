// A hand-off's text with its numbered sources.

#include "QiroCore/Assistant/HandoffText.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(HandoffTextTest, SourcesAreNumberedWithTheirBracketsEscaped) {
    EXPECT_EQ(handoffTextWithSources("Plain [x](https://x.test)", {}), QStringLiteral("Plain x"));
    const OpenRouterSources sources{{QUrl("https://a.test/p?q=1"), "A [b] c"}, {QUrl("https://b.test/"), "]["}};
    EXPECT_EQ(handoffTextWithSources("Found", sources),
              QStringLiteral("Found\n\nSources\n1. [A \\[b\\] c](https://a.test/p?q=1)\n2. [\\]\\[](https://b.test/)"));
}

}  // namespace
}  // namespace qiro
