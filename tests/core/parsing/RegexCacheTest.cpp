// The shared cache of compiled expressions and whole-text captures.

#include "ParsingTestSupport.h"

#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Parsing/RegexCache.h"

#include <atomic>
#include <thread>
#include <vector>

namespace qiro {
namespace {

TEST(RegexCache, SamePatternGivesTheSameCompiledExpression) {
    RegexCache cache;
    const auto a = cache.regex(QStringLiteral("\\bevery\\b"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, cache.regex(QStringLiteral("\\bevery\\b")));
    EXPECT_EQ(cache.size(), 1);
}

TEST(RegexCache, KeyIsCaseSensitiveButMatchingIsNot) {
    RegexCache cache;
    const auto lower = cache.regex(QStringLiteral("monday"));
    const auto upper = cache.regex(QStringLiteral("MONDAY"));
    ASSERT_TRUE(lower && upper);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(cache.size(), 2);
    // Both match either spelling.
    EXPECT_TRUE(Regex(QStringLiteral("MONDAY")).hasMatch(u"monday"));
    EXPECT_TRUE(Regex(QStringLiteral("monday")).hasMatch(u"MONDAY"));
}

TEST(RegexCache, ExactCaseIsPartOfTheKey) {
    RegexCache cache;
    const auto folded = cache.regex(QStringLiteral("\\bYours\\b"));
    const auto exact = cache.regex(QStringLiteral("\\bYours\\b"), true);
    ASSERT_TRUE(folded && exact);
    EXPECT_NE(folded, exact);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_TRUE(cache.contains(QStringLiteral("\\bYours\\b"), true));

    const Regex sensitive(QStringLiteral("\\btask-[a-z]{2}\\b"), Regex::Case::sensitive);
    EXPECT_TRUE(sensitive.hasMatch(u"for task-ab."));
    EXPECT_FALSE(sensitive.hasMatch(u"for task-AB."));
    EXPECT_FALSE(sensitive.hasMatch(u"for Task-ab."));
    EXPECT_TRUE(Regex(QStringLiteral("\\btask-[a-z]{2}\\b")).hasMatch(u"for TASK-AB."));
    EXPECT_EQ(Regex(QStringLiteral("\\bYours\\b"), Regex::Case::sensitive).replaceAll(QStringLiteral("Yours, yours"), u"X"),
              QStringLiteral("X, yours"));
    EXPECT_TRUE(Regex::whole(QStringLiteral("ab"), Regex::Case::sensitive).hasMatch(u"ab"));
    EXPECT_FALSE(Regex::whole(QStringLiteral("ab"), Regex::Case::sensitive).hasMatch(u"aB"));
}

TEST(RegexCache, PatternThatDoesNotCompileIsNeverCached) {
    RegexCache cache;
    EXPECT_FALSE(cache.regex(QStringLiteral("(unclosed")));
    EXPECT_FALSE(cache.regex(QStringLiteral("(unclosed")));
    EXPECT_FALSE(cache.contains(QStringLiteral("(unclosed")));
    EXPECT_EQ(cache.size(), 0);
}

TEST(RegexCache, FullCacheIsEmptiedForANewPatternButStillHitsACachedOne) {
    RegexCache cache;
    for (int i = 0; i < RegexCache::kCapacity; ++i) ASSERT_TRUE(cache.regex(QStringLiteral("p%1").arg(i)));
    ASSERT_EQ(cache.size(), RegexCache::kCapacity);
    const quint64 generation = cache.generation();

    // A cached pattern at that moment is a hit and changes nothing.
    const auto hit = cache.regex(QStringLiteral("p7"));
    EXPECT_TRUE(hit);
    EXPECT_EQ(cache.size(), RegexCache::kCapacity);
    EXPECT_EQ(cache.generation(), generation);

    // A new one empties the cache and leaves exactly itself.
    EXPECT_TRUE(cache.regex(QStringLiteral("fresh")));
    EXPECT_EQ(cache.size(), 1);
    EXPECT_TRUE(cache.contains(QStringLiteral("fresh")));
    EXPECT_FALSE(cache.contains(QStringLiteral("p7")));
    EXPECT_GT(cache.generation(), generation);
}

TEST(RegexCache, ConcurrentRequestsForOnePatternCompileItOnce) {
    RegexCache cache;
    std::vector<RegexCache::Pattern> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] { seen[i] = cache.regex(QStringLiteral("(\\d+) ?days?")); });
    }
    for (auto& t : threads) t.join();
    for (const auto& p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(cache.size(), 1);
}

TEST(Captures, AlternationIsGroupedBeforeAnchoring) {
    EXPECT_FALSE(DateParser::captures(QStringLiteral("a|b"), QStringLiteral("ab")));
    const auto a = DateParser::captures(QStringLiteral("a|b"), QStringLiteral("b"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->at(0), QStringLiteral("b"));
}

TEST(Captures, GroupThatTookNoPartIsAbsent) {
    const auto c = DateParser::captures(QStringLiteral("(x)?y"), QStringLiteral("y"));
    ASSERT_TRUE(c);
    ASSERT_EQ(c->size(), 2);
    EXPECT_EQ(c->at(0), QStringLiteral("y"));
    EXPECT_FALSE(c->at(1).has_value());
}

TEST(Captures, KeepTheCaseOfTheText) {
    const auto c = DateParser::captures(QStringLiteral("next (\\w+)"), QStringLiteral("Next FRIDAY"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->at(1), QStringLiteral("FRIDAY"));
}

TEST(Captures, PatternThatDoesNotCompileMatchesNothing) {
    EXPECT_FALSE(DateParser::captures(QStringLiteral("(oops"), QStringLiteral("(oops")));
}

TEST(Regex, RangesCountUtf16UnitsOfTheText) {
    // "𝄞" is two UTF-16 units; the range of "friday" starts after it and the space.
    const QString text = QString::fromUtf8("𝄞 friday");
    const auto m = Regex(QStringLiteral("fri(day)")).firstMatch(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->start(), 3);
    EXPECT_EQ(m->captured(text, 1), QStringLiteral("day"));
}

TEST(Regex, ReplaceAllUsesTemplatesAndLiterals) {
    const Regex digits(QStringLiteral("(\\d+)d"));
    EXPECT_EQ(digits.replaceAllTemplate(QStringLiteral("in 3d or 4d"), u"$1 days"), QStringLiteral("in 3 days or 4 days"));
    EXPECT_EQ(digits.replaceAll(QStringLiteral("in 3d"), u"$1"), QStringLiteral("in $1"));
    EXPECT_EQ(Regex(QStringLiteral("(")).replaceAll(QStringLiteral("a(b"), u"x"), QStringLiteral("a(b"));
}

TEST(Regex, UnpairedSurrogatesAreMatchedWithoutHarm) {
    QString text = QStringLiteral("every ");
    text.append(QChar(0xD800));
    text.append(QStringLiteral(" day"));
    text.prepend(QChar(0xDC00));
    const auto m = Regex(QStringLiteral("\\bday\\b")).firstMatch(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->captured(text), QStringLiteral("day"));
}

// Matching on many threads while another thread keeps filling the shared
// cache past its bound (so it is emptied again and again) gives the same
// answers as matching alone.
TEST(Regex, MatchingStaysCorrectWhileTheSharedCacheIsEmptiedElsewhere) {
    std::atomic<bool> stop{false};
    std::thread flooder([&] {
        int i = 0;
        while (!stop.load()) RegexCache::shared().regex(QStringLiteral("flood%1").arg(i++));
    });
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            testing_support::ZonedParser z(QStringLiteral("Europe/Berlin"));
            const Instant now = z.local(2025, 3, 12, 15, 0);
            for (int i = 0; i < 300; ++i) {
                if (z.show(z.parser.parse(QStringLiteral("next friday 5pm"), now)) != u"2025-03-21 17:00 time") ++mismatches;
                if (z.show(z.parser.parse(QStringLiteral("every 2nd tuesday"), now)) != u"2025-04-08 00:00 recurring") ++mismatches;
            }
        });
    }
    for (auto& t : workers) t.join();
    stop = true;
    flooder.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace qiro
