// The direct JSON string writers give exactly the text writeJson gives for the
// same string: escapes at the start, in the middle, at the end and in runs,
// every control character, DEL, and text beyond ASCII.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qiro;

namespace {

std::vector<std::string> awkwardTexts() {
    std::vector<std::string> texts{
        "",
        "plain",
        "\"",
        "\\",
        "\"quoted\"",
        "ends with a backslash\\",
        "\\starts with one",
        "run \"\"\\\\\"\" of escapes",
        "tab\there\nline\r\n",
        "\b\f",
        "del \x7f kept",
        "slash / kept",
        "caf\xc3\xa9 \xf0\x9f\x98\x80 \xe2\x80\xa8 end",
        "\xc3\xa9\"\xc3\xa9",
    };
    std::string controls;
    for (char c = 1; c < 0x20; ++c) {
        controls += c;
        controls += 'x';
    }
    texts.push_back(controls);
    texts.push_back(std::string("nul \0 inside", 12));
    texts.push_back(std::string(300, 'a') + "\"" + std::string(300, 'b'));
    return texts;
}

TEST(JsonText, Utf8StringsAreWrittenAsWriteJsonWritesThem) {
    for (const std::string& text : awkwardTexts()) {
        std::string out = "prefix:";
        jsontext::appendUtf8(out, text);
        EXPECT_EQ(out, "prefix:" + writeJson(Json(text))) << "for " << testing::PrintToString(text);
    }
}

TEST(JsonText, QtStringsAreWrittenAsWriteJsonWritesTheirUtf8) {
    for (const std::string& text : awkwardTexts()) {
        const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        const QByteArray utf8 = string.toUtf8();
        std::string out;
        jsontext::appendString(out, string);
        EXPECT_EQ(out, writeJson(Json(utf8.toStdString()))) << "for " << testing::PrintToString(text);
    }
}

}  // namespace
