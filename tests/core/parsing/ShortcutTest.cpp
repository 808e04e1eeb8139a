// The grammar skips patterns that a plain ASCII text cannot match. With the
// shortcuts off every pattern runs; the answers must not change.

#include "ParsingTestSupport.h"
#include "PhraseCorpus.h"

namespace qiro {
namespace {

using testing_support::PhraseGenerator;
using testing_support::ZonedParser;

class Shortcuts : public ::testing::Test {
protected:
    void TearDown() override { DateParser::setShortcutsEnabled(true); }

    struct Answers {
        QString normalized;
        std::optional<ParsedDate> parsed;
        std::optional<ParsedDate> next;
        bool operator==(const Answers&) const = default;
    };

    Answers answers(const QString& text, bool shortcuts) {
        DateParser::setShortcutsEnabled(shortcuts);
        return {DateParser::normalize(text), z.parser.parse(text, now),
                z.parser.nextOccurrence(text, z.local(2025, 3, 10, 9, 0), now)};
    }

    ZonedParser z{QStringLiteral("America/New_York")};
    const Instant now = z.local(2025, 3, 12, 15, 0);
};

TEST_F(Shortcuts, GiveTheSameAnswersAsTryingEveryPattern) {
    PhraseGenerator generator(42);
    for (int i = 0; i < 6000; ++i) {
        const QString text = i % 10 == 0 ? generator.anyText(20) : i % 2 == 0 ? generator.grammarPhrase() : generator.structuredPhrase();
        const Answers fast = answers(text, true);
        const Answers full = answers(text, false);
        EXPECT_EQ(fast.normalized, full.normalized) << text.toStdString();
        EXPECT_EQ(z.show(fast.parsed), z.show(full.parsed)) << text.toStdString();
        EXPECT_EQ(z.show(fast.next), z.show(full.next)) << text.toStdString();
    }
}

}  // namespace
}  // namespace qiro
