#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/TextArena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qiro;

namespace {

// Same characters, same null/empty state, and the null terminator QString promises.
void expectSameAsPlain(const QString& made, std::string_view utf8) {
    const QString plain = text::fromUtf8(utf8);
    EXPECT_EQ(made, plain);
    EXPECT_EQ(made.size(), plain.size());
    EXPECT_EQ(made.isNull(), plain.isNull());
    EXPECT_EQ(made.utf16()[made.size()], 0);
}

}  // namespace

TEST(TextArena, DecodesExactlyLikeTheStoredTextReader) {
    struct Case { const char* name; std::string utf8; };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"ascii", "Buy milk"},
        {"non-ascii", "Café Straße 🍎 ΣΟΦΊΑ"},
        {"leading byte order mark kept", "\xEF\xBB\xBFnote"},
        {"invalid byte", "bad \xFF byte"},
        {"cut sequence at the end", "cut \xE2\x82"},
        {"embedded null", std::string("a\0b", 3)},
        {"long ascii", std::string(5000, 'x')},
        {"long non-ascii", [] { std::string s; for (int i = 0; i < 700; ++i) s += "é"; return s; }()},
    };
    TextArena arena;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameAsPlain(arena.fromUtf8(c.utf8), c.utf8);
    }
}

TEST(TextArena, StringsOutliveTheArenaAndFillManyBlocks) {
    std::vector<std::string> sources;
    for (int i = 0; i < 20'000; ++i)
        sources.push_back("Task number " + std::to_string(i) + (i % 7 == 0 ? " mit Größe" : " with a realistic title"));
    QStringList made;
    {
        TextArena arena;
        for (const std::string& s : sources) made.append(arena.fromUtf8(s));
    }
    ASSERT_EQ(made.size(), qsizetype(sources.size()));
    for (qsizetype i = 0; i < made.size(); ++i) {
        ASSERT_EQ(made[i], text::fromUtf8(sources[static_cast<std::size_t>(i)])) << i;
        ASSERT_EQ(made[i].utf16()[made[i].size()], 0) << i;
    }
}

TEST(TextArena, ChangingOneStringLeavesItsBlockNeighboursAlone) {
    TextArena arena;
    QString first = arena.fromUtf8("first");
    QString second = arena.fromUtf8("second");
    QString third = arena.fromUtf8("third");

    second.append(QStringLiteral(" and a much longer tail than the room before the next string"));
    first[0] = u'F';
    third.prepend(QStringLiteral(">> "));
    EXPECT_EQ(first, QStringLiteral("First"));
    EXPECT_EQ(second, QStringLiteral("second and a much longer tail than the room before the next string"));
    EXPECT_EQ(third, QStringLiteral(">> third"));

    // Copies keep their text whatever their source does afterwards.
    QString copy = arena.fromUtf8("copied");
    const QString kept = copy;
    copy.replace(0, 1, QStringLiteral("C"));
    copy.squeeze();
    EXPECT_EQ(kept, QStringLiteral("copied"));
    EXPECT_EQ(copy, QStringLiteral("Copied"));
}

TEST(TextArena, TheLastStringOfABlockGrowsAndShrinksInPlaceSafely) {
    QString survivor;
    {
        TextArena arena;
        QStringList others;
        for (int i = 0; i < 50; ++i) others.append(arena.fromUtf8("neighbour " + std::to_string(i)));
        survivor = arena.fromUtf8("survivor");
        for (int i = 0; i < 50; ++i) others.append(arena.fromUtf8("later " + std::to_string(i)));
    }  // the arena and every neighbour are gone: the survivor holds its block alone
    survivor.append(QString(40'000, u'+'));  // beyond the block's end
    EXPECT_EQ(survivor.size(), 8 + 40'000);
    EXPECT_TRUE(survivor.startsWith(QStringLiteral("survivor+")));
    survivor.truncate(3);
    survivor.squeeze();
    EXPECT_EQ(survivor, QStringLiteral("sur"));
    EXPECT_EQ(survivor.utf16()[3], 0);
}

TEST(TextArena, LargeBlocksKeepEveryStringAndTheirTailsStayWritable) {
    // Past its small blocks an arena fills large ones and gives back their
    // unused pages when it goes: every string stays whole, and the last string
    // of a block, alone in it, can still grow into the room given back.
    std::vector<std::string> sources;
    for (int i = 0; i < 120'000; ++i)
        sources.push_back("A title of a large store, number " + std::to_string(i) + (i % 9 == 0 ? " für Größe" : ""));
    QStringList made;
    {
        TextArena arena;
        for (const std::string& s : sources) made.append(arena.fromUtf8(s));
    }
    for (qsizetype i = 0; i < made.size(); ++i)
        ASSERT_EQ(made[i], text::fromUtf8(sources[static_cast<std::size_t>(i)])) << i;

    QString last = made.takeLast();
    made.clear();  // `last` is now alone in its block
    const QString tail(100'000, u'z');
    last.append(tail);
    EXPECT_EQ(last, text::fromUtf8(sources.back()) + tail);
}
