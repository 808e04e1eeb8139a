// Cleaning links out of model text and listing a hand-off's sources.

#include "QiroCore/Assistant/MarkdownLinks.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(MarkdownLinksTest, CleaningRemovesEveryKindOfLink) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"See [the hall](https://x.test/a) today", "See the hall today"},
        {"Answer\n\nSources\n1. [a](https://a.test)", "Answer"},
        {"Answer\n\nSources and more\n\nSources", "Answer"},
        {"Text\n\n\n[1]: https://a.test \"t\"\nAfter", "Text\n\nAfter"},
        {"Call tel:+123 or mail mailto:a@b.test now", "Call  or mail  now"},
        {"Visit HTTPS://Example.test/path?q=1 soon", "Visit  soon"},
        {"Keep <b>this</b> plain", "Keep this plain"},
        {"  \n spaced \n ", "spaced"},
        {"A [bracket] alone stays", "A [bracket] alone stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanMarkdownLinks(c.in), c.out) << c.in.toStdString();
}

TEST(MarkdownLinksTest, SourcesAreNumberedWithTheirBracketsEscaped) {
    EXPECT_EQ(handoffTextWithSources("Plain [x](https://x.test)", {}), QStringLiteral("Plain x"));
    const OpenRouterSources sources{{QUrl("https://a.test/p?q=1"), "A [b] c"}, {QUrl("https://b.test/"), "]["}};
    EXPECT_EQ(handoffTextWithSources("Found", sources),
              QStringLiteral("Found\n\nSources\n1. [A \\[b\\] c](https://a.test/p?q=1)\n2. [\\]\\[](https://b.test/)"));
}

}  // namespace
}  // namespace qiro
