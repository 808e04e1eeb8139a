// The task's compact coded form: short keys, defaults left out, long keys read,
// required fields, wrong types and the fast text writer.

#include "ModelTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace qiro {
namespace {

using namespace modeltest;
using ::testing::HasSubstr;

// The ids of ModelTestSupport.h as they are written.
#define ID_I "11111111-2222-4333-8444-555555555555"
#define ID_J "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"
#define HEAD "{\"i\":\"" ID_I "\",\"c\":\"T\""
#define PROJECT ",\"j\":\"" ID_J "\""

// A task with its four required keys and `extra` after them.
std::string task(const std::string& extra) {
    return std::string(HEAD PROJECT ",\"t\":1") + (extra.empty() ? "" : ",") + extra + "}";
}

TEST(TaskCoding, OnlyRequiredKeysGiveEveryDefault) {
    const TaskFields t = TaskFields::fromJson(parseJson(task("")));
    EXPECT_EQ(t.id, kTaskID);
    EXPECT_EQ(t.content, QStringLiteral("T"));
    EXPECT_EQ(t.projectID, kProjectID);
    EXPECT_EQ(t.createdAt, Instant{1});
    EXPECT_TRUE(t.description.isEmpty());
    EXPECT_EQ(t.priority, Priority::p4);
    EXPECT_TRUE(t.labels.isEmpty());
    EXPECT_FALSE(t.due || t.startDate || t.sectionID || t.parentID || t.completedByOrlo || t.unread);
    EXPECT_FALSE(t.completedAt || t.result() || t.directRun() || t.kivNoteBlock() || t.question());
    EXPECT_EQ(t.childOrder, 0);
    EXPECT_EQ(t.dayOrder, 0);
    EXPECT_FALSE(t.isCollapsed);
    EXPECT_EQ(t.status, TaskStatus::open);
    EXPECT_FALSE(t.assignee() || t.origin());
}

TEST(TaskCoding, FullTaskRoundTripsWithoutItsDirectRun) {
    const TaskFields full = fullTaskFields();
    const TaskFields back = TaskFields::fromJson(parseJson(writeJson(full.toJson())));
    TaskFields expected = full;
    expected.setDirectRun(std::nullopt);
    EXPECT_EQ(back, expected);
    EXPECT_FALSE(back.directRun().has_value());
}

TEST(TaskCoding, WritesShortKeysInFieldOrder) {
    std::vector<std::string> keys;
    const Json j = fullTaskFields().toJson();
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"i", "c", "n", "p", "j", "a", "l", "d", "sd", "sc", "bo", "un", "t", "x",
                                               "o", "y", "k", "r", "kn", "q", "s", "as", "or"}));
}

TEST(TaskCoding, FalseFlagsStayPresent) {
    TaskFields t = TaskFields::fromJson(parseJson(task("\"un\":false,\"bo\":false")));
    EXPECT_EQ(t.unread, false);
    EXPECT_EQ(t.completedByOrlo, false);
    const TaskFields back = TaskFields::fromJson(parseJson(writeJson(t.toJson())));
    EXPECT_EQ(back.unread, false);
    EXPECT_EQ(back.completedByOrlo, false);
}

// Decode a task, encode it again: the re-encoded text, or the error.
struct TaskCase {
    const char* name;
    std::string input;
    bool ok;
    std::string expected;  // re-encoded text, or a fragment of the error
};

void PrintTo(const TaskCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskCodingTable : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TaskCodingTable, Recodes) {
    const TaskCase& c = GetParam();
    const Recoded r = recode<TaskFields>(c.input);
    ASSERT_EQ(r.ok, c.ok) << r.text;
    if (c.ok)
        EXPECT_EQ(r.text, c.expected);
    else
        EXPECT_THAT(r.text, HasSubstr(c.expected));
}

const std::string kMinimal = task("");
const std::string kMinimalOut = HEAD PROJECT ",\"t\":1.0}";

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskCodingTable,
    ::testing::Values(
        TaskCase{"minimal", kMinimal, true, kMinimalOut},
        TaskCase{"long_keys_read",
                 "{\"id\":\"" ID_I "\",\"content\":\"T\",\"projectID\":\"" ID_J
                 "\",\"createdAt\":1,\"priority\":2,\"isCollapsed\":true,\"status\":\"needs_approval\","
                 "\"completedByOrlo\":true,\"kivNoteBlock\":{\"text\":\"n\",\"offset\":3}}",
                 true,
                 HEAD ",\"p\":2" PROJECT ",\"bo\":true,\"t\":1.0,\"k\":true,\"kn\":{\"text\":\"n\",\"offset\":3},"
                 "\"s\":\"needs_approval\"}"},
        TaskCase{"short_key_wins", task("\"p\":1,\"priority\":3"), true, HEAD ",\"p\":1" PROJECT ",\"t\":1.0}"},
        TaskCase{"null_short_falls_back_to_long", task("\"n\":null,\"description\":\"D\""), true,
                 HEAD ",\"n\":\"D\"" PROJECT ",\"t\":1.0}"},
        TaskCase{"lower_case_uuid_read",
                 "{\"i\":\"11111111-2222-4333-8444-555555555555\",\"c\":\"T\","
                 "\"j\":\"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee\",\"t\":1}",
                 true, kMinimalOut},
        TaskCase{"unknown_keys_ignored", task("\"zz\":[1,2],\"dr\":{}"), true, kMinimalOut},
        TaskCase{"defaults_left_out",
                 task("\"n\":\"\",\"p\":4,\"l\":[],\"o\":0,\"y\":0.0,\"k\":false,\"s\":\"open\""), true, kMinimalOut},
        TaskCase{"iso_date_read", HEAD PROJECT ",\"t\":\"2001-01-01T00:01:00Z\"}", true, HEAD PROJECT ",\"t\":60.0}"},
        TaskCase{"fractional_date_kept", HEAD PROJECT ",\"t\":0.001}", true, HEAD PROJECT ",\"t\":0.001}"},
        TaskCase{"integer_sort_key_read_as_number", task("\"o\":3"), true, HEAD PROJECT ",\"t\":1.0,\"o\":3.0}"},
        TaskCase{"priority_as_whole_float", task("\"p\":2.0"), true, HEAD ",\"p\":2" PROJECT ",\"t\":1.0}"},
        TaskCase{"due_long_keys", task("\"d\":{\"date\":5,\"hasTime\":true,\"isRecurring\":false}"), true,
                 HEAD PROJECT ",\"d\":{\"d\":5.0,\"t\":true,\"s\":\"\"},\"t\":1.0}"},
        TaskCase{"missing_id", "{\"c\":\"T\"" PROJECT ",\"t\":1}", false, "id: missing"},
        TaskCase{"null_content", "{\"i\":\"" ID_I "\",\"c\":null" PROJECT ",\"t\":1}", false, "content: missing"},
        TaskCase{"missing_createdAt", HEAD PROJECT "}", false, "createdAt: missing"},
        TaskCase{"priority_zero", task("\"p\":0"), false, "p: priority must be 1 to 4"},
        TaskCase{"priority_five_long_key", task("\"priority\":5"), false, "priority: priority must be 1 to 4"},
        TaskCase{"priority_fraction", task("\"p\":1.5"), false, "p: expected an integer"},
        TaskCase{"priority_string", task("\"p\":\"1\""), false, "p: expected an integer"},
        TaskCase{"status_case_name", task("\"s\":\"needsApproval\""), false, "s: unknown value \"needsApproval\""},
        TaskCase{"status_capitalised", task("\"s\":\"Open\""), false, "unknown value"},
        TaskCase{"wrong_type_no_fallback", task("\"n\":5,\"description\":\"D\""), false, "n: expected a string"},
        TaskCase{"bool_as_number", task("\"un\":1"), false, "un: expected a Boolean"},
        TaskCase{"labels_not_strings", task("\"l\":[\"a\",2]"), false, "l[1]"},
        TaskCase{"malformed_uuid", task("\"a\":\"not-a-uuid\""), false, "a: not a UUID"},
        TaskCase{"bad_date_text", task("\"x\":\"yesterday\""), false, "x: Bad date yesterday"},
        TaskCase{"due_missing_date", task("\"d\":{\"s\":\"today\"}"), false, "d.date: missing"},
        TaskCase{"due_wrong_type", task("\"d\":{\"d\":1,\"t\":\"yes\"}"), false, "d.t: expected a Boolean"},
        TaskCase{"nested_result_error_path",
                 task("\"r\":{\"kind\":\"Draft\",\"note\":\"\",\"body\":\"\",\"at\":0}"), false,
                 "r.kind: unknown value"},
        TaskCase{"note_block_missing_offset", task("\"kn\":{\"text\":\"x\"}"), false, "kn.offset: missing"},
        TaskCase{"not_an_object", "[1]", false, "expected an object"}),
    [](const ::testing::TestParamInfo<TaskCase>& info) { return std::string(info.param.name); });

TEST(TaskCoding, TextWriterMatchesTreeWriter) {
    std::vector<TaskFields> tasks{fullTaskFields(), TaskFields::fromJson(parseJson(task("")))};
    TaskFields odd = fullTaskFields();
    odd.content = QString::fromUtf8("ctl \x01\x1f \x7f / \\ \"q\" \r\b\f 𝄞 e\u0301");
    odd.childOrder = 1e21;
    odd.dayOrder = -0.0;
    odd.due->date = Instant{1.0 / 3.0};
    odd.priority = Priority::p4;
    odd.status = TaskStatus::open;
    odd.setResult(std::nullopt);
    tasks.push_back(odd);
    TaskFields loneSurrogate = odd;
    loneSurrogate.content = QString(QChar(0xD800)) + QStringLiteral("x");
    loneSurrogate.labels = {QStringLiteral("plain \"quoted\"\t")};
    tasks.push_back(loneSurrogate);
    for (const TaskFields& t : tasks) {
        std::string text;
        t.appendJson(text);
        EXPECT_EQ(text, writeJson(t.toJson()));
    }
}

TEST(TaskCoding, NonFiniteNumbersAreRefusedNotWrittenAsNull) {
    TaskFields t = fullTaskFields();
    t.childOrder = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(t.toJson(), JsonError);
    std::string text;
    EXPECT_THROW(t.appendJson(text), JsonError);
}

TEST(TaskCoding, TaskItemCodesAsItsFields) {
    const TaskItem item(fullTaskFields());
    EXPECT_EQ(writeJson(item.toJson()), writeJson(fullTaskFields().toJson()));
    const TaskItem back = TaskItem::fromJson(item.toJson(), "tasks[0]");
    EXPECT_EQ(back.content(), item.content());
    EXPECT_FALSE(back.directRun().has_value());
}

TEST(TaskCoding, ErrorsNameThePathGiven) {
    try {
        TaskFields::fromJson(parseJson(task("\"p\":9")), "tasks[7]");
        FAIL() << "decoded";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "tasks[7].p");
    }
}

}  // namespace
}  // namespace qiro
