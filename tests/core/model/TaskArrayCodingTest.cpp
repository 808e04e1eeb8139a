// The direct array reader and writer must give exactly what the tree route gives:
// the same tasks, the same error. Each row is read both ways and compared; a
// seeded run of byte mutations then checks the same on damaged text.

#include "ModelTestSupport.h"

#include "QiroCore/Model/TaskArrayCoding.h"

#include <gtest/gtest.h>

#include <random>

namespace qiro {
namespace {

using namespace modeltest;

// The tree route: parse, then decode each element. The parser's number overflow
// is not a JsonError; the direct reader words it as invalid JSON, and so does this.
Recoded throughTree(const std::string& text) {
    try {
        Json array;
        try {
            array = parseJson(text);
        } catch (const nlohmann::json::out_of_range&) {
            return {false, "not valid JSON (a number is out of range)"};
        }
        if (!array.is_array())
            throw JsonError("tasks", "expected an array of tasks");
        Json out = Json::array();
        std::size_t i = 0;
        for (const Json& e : array)
            out.push_back(TaskItem::fromJson(e, indexPath("tasks", i++)).toJson());
        return {true, writeJson(out)};
    } catch (const JsonError& e) {
        return {false, e.what()};
    }
}

Recoded direct(const std::string& text) {
    try {
        const std::vector<TaskItem> tasks = decodeTaskArray(text, "tasks");
        return {true, encodeTaskArray(tasks)};
    } catch (const JsonError& e) {
        return {false, e.what()};
    }
}

#define ID_A "11111111-2222-4333-8444-555555555555"
#define ID_B "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"
#define BASE "\"i\":\"" ID_A "\",\"c\":\"T\",\"j\":\"" ID_B "\",\"t\":1"

struct ArrayCase {
    const char* name;
    std::string text;
};

void PrintTo(const ArrayCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskArraySameAsTree : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(TaskArraySameAsTree, ReadsAlike) {
    const Recoded tree = throughTree(GetParam().text);
    const Recoded fast = direct(GetParam().text);
    EXPECT_EQ(fast.ok, tree.ok) << fast.text << "\n" << tree.text;
    EXPECT_EQ(fast.text, tree.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskArraySameAsTree,
    ::testing::Values(
        ArrayCase{"empty", "[]"},
        ArrayCase{"spaced", " \n[ {" BASE "} ,\t{" BASE ",\"p\":3} ]\r\n"},
        ArrayCase{"escapes", "[{" BASE ",\"n\":\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u00e9\\u0000\\ud834\\udd1e\"}]"},
        ArrayCase{"raw_utf8", "[{" BASE ",\"n\":\"caf\xc3\xa9 \xf0\x9d\x84\x9e \xe2\x80\xa2\"}]"},
        ArrayCase{"invalid_utf8", "[{" BASE ",\"n\":\"bad \xc3\x28\"}]"},
        ArrayCase{"overlong_utf8", "[{" BASE ",\"n\":\"\xc0\xaf\"}]"},
        ArrayCase{"encoded_surrogate", "[{" BASE ",\"n\":\"\xed\xa0\x80\"}]"},
        ArrayCase{"lone_low_surrogate_escape", "[{" BASE ",\"n\":\"\\udc00\"}]"},
        ArrayCase{"unpaired_high_surrogate", "[{" BASE ",\"n\":\"\\ud800x\"}]"},
        ArrayCase{"control_in_string", "[{" BASE ",\"n\":\"a\tb\"}]"},
        ArrayCase{"long_keys", "[{\"id\":\"" ID_A "\",\"content\":\"T\",\"projectID\":\"" ID_B "\",\"createdAt\":5}]"},
        ArrayCase{"escaped_key", "[{\"\\u0069\":\"" ID_A "\",\"c\":\"T\",\"j\":\"" ID_B "\",\"t\":5}]"},
        ArrayCase{"repeated_key_last_wins", "[{" BASE ",\"p\":1,\"p\":null}]"},
        ArrayCase{"repeated_required_key", "[{" BASE ",\"c\":\"second\"}]"},
        ArrayCase{"null_short_long_fallback", "[{" BASE ",\"n\":null,\"description\":\"D\"}]"},
        ArrayCase{"numbers", "[{" BASE ",\"o\":-0,\"y\":1E+2,\"x\":-1.5e-3,\"sd\":12345678901234567}]"},
        ArrayCase{"huge_integer", "[{" BASE ",\"o\":123456789012345678901234567890}]"},
        ArrayCase{"huge_exponent", "[{" BASE ",\"o\":1e400}]"},
        ArrayCase{"leading_zero", "[{" BASE ",\"o\":01}]"},
        ArrayCase{"bare_fraction", "[{" BASE ",\"o\":.5}]"},
        ArrayCase{"priority_whole_float", "[{" BASE ",\"p\":3.0}]"},
        ArrayCase{"priority_out_of_range", "[{" BASE "},{" BASE ",\"p\":7}]"},
        ArrayCase{"iso_date", "[{\"i\":\"" ID_A "\",\"c\":\"T\",\"j\":\"" ID_B "\",\"t\":\"2020-02-29T12:00:00Z\"}]"},
        ArrayCase{"lower_case_ids", "[{\"i\":\"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee\",\"c\":\"T\",\"j\":\"" ID_B "\",\"t\":1}]"},
        ArrayCase{"zero_uuid", "[{\"i\":\"00000000-0000-0000-0000-000000000000\",\"c\":\"T\",\"j\":\"" ID_B "\",\"t\":1}]"},
        ArrayCase{"bad_uuid", "[{\"i\":\"11111111-2222-4333-8444-55555555555G\",\"c\":\"T\",\"j\":\"" ID_B "\",\"t\":1}]"},
        ArrayCase{"missing_required", "[{\"i\":\"" ID_A "\",\"c\":\"T\",\"t\":1}]"},
        ArrayCase{"labels", "[{" BASE ",\"l\":[\"a\",\"b\\n\",\"\"]}]"},
        ArrayCase{"labels_wrong_element", "[{" BASE ",\"l\":[\"a\",null]}]"},
        ArrayCase{"due_short_and_long", "[{" BASE ",\"d\":{\"date\":3,\"s\":\"x\",\"hasTime\":true,\"r\":null}}]"},
        ArrayCase{"due_repeated", "[{" BASE ",\"d\":{\"d\":3,\"d\":4}}]"},
        ArrayCase{"due_missing_date", "[{" BASE ",\"d\":{\"s\":\"x\"}}]"},
        ArrayCase{"assistant_records",
                  "[{" BASE ",\"r\":{\"kind\":\"links\",\"note\":\"n\",\"body\":\"b\",\"at\":1,"
                  "\"handoff\":{\"question\":{\"_0\":{\"text\":\"q\",\"options\":[\"a\"],\"suggested\":0}}}},"
                  "\"kn\":{\"text\":\"t\",\"offset\":2},\"q\":{\"prompt\":\"p\",\"options\":[],\"allowFreeText\":false}}]"},
        ArrayCase{"bad_nested_result", "[{" BASE ",\"r\":{\"kind\":\"nope\",\"note\":\"n\",\"body\":\"b\",\"at\":1}}]"},
        ArrayCase{"unknown_keys_nested", "[{" BASE ",\"zz\":{\"a\":[1,{\"b\":[[],{}]}]},\"longer\":[true,false,null]}]"},
        ArrayCase{"status_values", "[{" BASE ",\"s\":\"blocked\"},{" BASE ",\"s\":\"Blocked\"}]"},
        ArrayCase{"element_not_object", "[{" BASE "},3]"},
        ArrayCase{"not_an_array", "{\"tasks\":[]}"},
        ArrayCase{"trailing_comma", "[{" BASE "},]"},
        ArrayCase{"trailing_garbage", "[{" BASE "}] x"},
        ArrayCase{"unclosed", "[{" BASE "}"},
        ArrayCase{"byte_order_mark", "\xef\xbb\xbf[{" BASE "}]"},
        ArrayCase{"field_error_then_syntax_error", "[{" BASE ",\"p\":9},{]"},
        ArrayCase{"deep_nesting", "[{" BASE ",\"zz\":" + std::string(5000, '[') + std::string(5000, ']') + "}]"}),
    [](const ::testing::TestParamInfo<ArrayCase>& info) { return std::string(info.param.name); });

TEST(TaskArrayCoding, WriterMatchesTreeWriter) {
    std::vector<TaskItem> tasks{TaskItem(fullTaskFields()), TaskItem(TaskFields())};
    Json array = Json::array();
    for (const TaskItem& t : tasks)
        array.push_back(t.toJson());
    EXPECT_EQ(encodeTaskArray(tasks), writeJson(array));
    EXPECT_EQ(encodeTaskArray({}), "[]");
}

TEST(TaskArrayCoding, FullTasksRoundTrip) {
    std::vector<TaskItem> tasks;
    for (int i = 0; i < 5; ++i) {
        TaskFields f = fullTaskFields();
        f.childOrder = i;
        f.setDirectRun(std::nullopt);
        tasks.emplace_back(f);
    }
    EXPECT_EQ(decodeTaskArray(encodeTaskArray(tasks)), tasks);
}

// Damaged text of every kind must never crash and must fail or succeed exactly as
// the tree route does.
TEST(TaskArrayCoding, MutatedTextReadsAlike) {
    std::vector<TaskItem> tasks{TaskItem(fullTaskFields())};
    TaskFields plain = fullTaskFields();
    plain.setResult(std::nullopt);
    plain.setQuestion(std::nullopt);
    plain.setDirectRun(std::nullopt);
    tasks.emplace_back(plain);
    const std::string original = encodeTaskArray(tasks);
    const char alphabet[] = "{}[],:\"\\0123456789.eE+-tfnlu aAxX\x01\xc3\xa9\xff";
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string text = original;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: text.erase(at, 1 + rng() % 4); break;
            default: text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
            }
            if (text.empty())
                text = "[";
        }
        const Recoded tree = throughTree(text);
        const Recoded fast = direct(text);
        ASSERT_EQ(fast.ok, tree.ok) << "round " << round << ": " << text;
        ASSERT_EQ(fast.text, tree.text) << "round " << round << ": " << text;
    }
}

}  // namespace
}  // namespace qiro
