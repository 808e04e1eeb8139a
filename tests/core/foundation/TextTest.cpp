#include "QiroCore/Foundation/Text.h"

#include <gtest/gtest.h>

using namespace qiro;

TEST(Text, FoldDropsCaseMarksAndWidth) {
    struct Case { const char* name; QString in; QString out; };
    const Case cases[] = {
        {"ascii", "Call DAD", "call dad"},
        {"acute", QString::fromUtf8("Café"), "cafe"},
        {"combining", QString::fromUtf8("Cafe\u0301"), "cafe"},
        {"fullwidth", QString::fromUtf8("\uFF23\uFF41\uFF46\uFF45"), "cafe"},
        {"sharp s", QString::fromUtf8("Straße"), "strasse"},
        {"ligature", QString::fromUtf8("\uFB01le"), "file"},
        {"spanish", QString::fromUtf8("MAÑANA"), "manana"},
        {"emoji kept", QString::fromUtf8("Buy 🍎"), QString::fromUtf8("buy 🍎")},
        {"greek", QString::fromUtf8("ΣΟΦΊΑ"), QString::fromUtf8("σοφια")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::fold(c.in), c.out);
    }
}

TEST(Text, GraphemesCountWhatAPersonSees) {
    struct Case { const char* name; QString s; int count; };
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"combining", QString::fromUtf8("e\u0301a"), 2},
        {"flag", QString::fromUtf8("🇩🇪x"), 2},
        {"family", QString::fromUtf8("👨‍👩‍👧"), 1},
        {"skin tone", QString::fromUtf8("👍🏽!"), 2},
        {"crlf", "a\r\nb", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text::graphemeCount(c.s), c.count);
    }
    const QString s = QString::fromUtf8("👨‍👩‍👧e\u0301z");
    EXPECT_EQ(text::graphemePrefix(s, 1), QString::fromUtf8("👨‍👩‍👧"));
    EXPECT_EQ(text::graphemePrefix(s, 2), QString::fromUtf8("👨‍👩‍👧e\u0301"));
    EXPECT_EQ(text::graphemePrefix(s, 9), s);
    EXPECT_EQ(text::graphemePrefix(s, 0), QString());
}

TEST(Text, Utf8PrefixNeverSplitsACodePoint) {
    const QString s = QString::fromUtf8("aé😀b");  // 1 + 2 + 4 + 1 bytes
    struct Case { int max; const char* expected; };
    const Case cases[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "aé"}, {6, "aé"}, {7, "aé😀"}, {8, "aé😀b"}, {100, "aé😀b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(text::utf8Prefix(s, c.max), QByteArray(c.expected));
    }
}

TEST(Text, CanonicalEquivalence) {
    EXPECT_TRUE(text::canonicallyEqual(QString::fromUtf8("Café"), QString::fromUtf8("Cafe\u0301")));
    EXPECT_FALSE(text::canonicallyEqual(QString::fromUtf8("Café"), "Cafe"));
    // Compatibility forms are not canonical: the ligature stays different.
    EXPECT_FALSE(text::canonicallyEqual(QString::fromUtf8("\uFB01"), "fi"));
    EXPECT_EQ(text::nfc(QString::fromUtf8("e\u0301")), QString::fromUtf8("é"));
}

TEST(Text, LocalizedCompareIsCaseInsensitiveAndNumeric) {
    text::setCollationLocale("en_US");
    EXPECT_LT(text::localizedCompare("Item 2", "Item 10"), 0);
    EXPECT_EQ(text::localizedCompare("home", "HOME"), 0);
    EXPECT_LT(text::localizedCompare("apple", "Banana"), 0);
    EXPECT_LT(text::localizedCompare(QString::fromUtf8("cote"), QString::fromUtf8("côte")), 0);
    QStringList names = {"b10", "B2", "a", QString::fromUtf8("Ä")};
    std::sort(names.begin(), names.end(), text::localizedLess);
    EXPECT_EQ(names, (QStringList{"a", QString::fromUtf8("Ä"), "B2", "b10"}));
}

TEST(Text, ListFormatting) {
    text::setCollationLocale("en_US");
    EXPECT_EQ(text::formatList({}), "");
    EXPECT_EQ(text::formatList({"a"}), "a");
    EXPECT_EQ(text::formatList({"a", "b"}), "a and b");
    EXPECT_EQ(text::formatList({"a", "b", "c"}), "a, b, and c");
}
