// The label column reader of a store load: the exact scanner and the general
// JSON reader give the same names for every array, escapes and non-ASCII text
// included; anything else fails with the general reader's error and path.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/LabelArrayReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qiro {
namespace {

const std::string kPath = "task[3].labels";

// Arrays the scanner takes, each also read by the general route.
const std::vector<std::string> kArrays = {
    R"([])",
    R"([ ])",
    R"(["home"])",
    R"(["home","work","errand"])",
    " [ \"home\" ,\n\t\"work\" ] ",
    R"(["a\/b","quote\"d","back\\slash"])",
    R"(["tab\tnew\nline\r\b\f"])",
    R"(["\u00fcn\u00efc\u00f6d\u00e9","\ud83d\ude00"])",
    "[\"ünïcödé\",\"😀\",\"日本語\"]",
    "[\"\xEF\xBB\xBFmarked\"]",
    R"(["\u0000nul","\u001f"])",
    R"(["same","same"])",
    R"([""])",
};

TEST(LabelArrayReader, ExactAndGeneralRoutesReadTheSameNames) {
    LabelArrayReader reader;
    for (const std::string& text : kArrays) {
        const QStringList general = LabelArrayReader::readGeneral(text, kPath);
        EXPECT_EQ(reader.read(text, [] { return kPath; }), general) << text;
        EXPECT_EQ(reader.read(text, [] { return kPath; }), general) << "again, from memory: " << text;
    }
    EXPECT_EQ(reader.generalReads(), 0u) << "every array above is the scanner's";
}

TEST(LabelArrayReader, EqualTextsShareOneListAndEqualNamesOneString) {
    LabelArrayReader reader;
    const QStringList first = reader.read(R"(["home","ünï"])", {});
    const QStringList second = reader.read(R"(["home","ünï"])", {});
    EXPECT_TRUE(first.isSharedWith(second));
    const QStringList other = reader.read(R"(["work","home"])", {});
    EXPECT_EQ(other.at(1).constData(), first.at(0).constData()) << "one decoded text per name";
}

TEST(LabelArrayReader, OtherValuesFailLikeTheGeneralReader) {
    const std::vector<std::string> broken = {
        R"(["home")",       R"(["home",])",     R"([1])",   R"({"a":"b"})", R"(["a"] x)",
        "[\"raw\ttab\"]",   R"(["\x"])",        R"(["\ud83d"])", "[\"\xC3\x28\"]", R"("home")",
        R"(["a" "b"])",     R"([null])",        "",
    };
    for (const std::string& text : broken) {
        std::string expected;
        try {
            LabelArrayReader::readGeneral(text, kPath);
        } catch (const JsonError& e) {
            expected = e.what();
        }
        LabelArrayReader reader;
        bool pathAsked = false;
        try {
            reader.read(text, [&] {
                pathAsked = true;
                return kPath;
            });
            ADD_FAILURE() << "read: " << text;
        } catch (const JsonError& e) {
            EXPECT_EQ(std::string(e.what()), expected) << text;
        }
        EXPECT_TRUE(pathAsked) << text;
    }
}

TEST(LabelArrayReader, ThePathIsBuiltOnlyForAFailure) {
    LabelArrayReader reader;
    bool asked = false;
    reader.read(R"(["home","a\/b","ünï"])", [&] {
        asked = true;
        return kPath;
    });
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace qiro
