// JSON forms of the records other than the task: each row decodes a text, encodes
// the record again and compares the text, or expects an error naming the problem.
// Rows cover missing, null, false, wrong types, unknown raw values, integers
// against fractions and keys the records do not know.

#include "ModelTestSupport.h"

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/Reminder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace modeltest;
using ::testing::HasSubstr;

#define U1 "\"11111111-2222-4333-8444-555555555555\""
#define U2 "\"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE\""

struct RecordCase {
    const char* name;
    Recoded (*recode)(const std::string&);
    std::string input;
    bool ok;
    std::string expected;  // re-encoded text, or a fragment of the error
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordCoding : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordCoding, Recodes) {
    const RecordCase& c = GetParam();
    const Recoded r = c.recode(c.input);
    ASSERT_EQ(r.ok, c.ok) << r.text;
    if (c.ok)
        EXPECT_EQ(r.text, c.expected);
    else
        EXPECT_THAT(r.text, HasSubstr(c.expected));
}

std::string caseName(const ::testing::TestParamInfo<RecordCase>& info) {
    return info.param.name;
}

// MARK: Project

#define PROJECT_REQUIRED "\"id\":" U1 ",\"name\":\"Home\",\"color\":\"sage\",\"childOrder\":1.5"
#define PROJECT_FLAGS "\"isInbox\":false,\"isFavorite\":true"
const std::string kProjectMin = "{" PROJECT_REQUIRED "," PROJECT_FLAGS "}";

INSTANTIATE_TEST_SUITE_P(
    Project, RecordCoding,
    ::testing::Values(
        RecordCase{"minimal_writes_six_keys", &recode<Project>, kProjectMin, true, kProjectMin},
        RecordCase{"all_optionals",
                   &recode<Project>,
                   "{\"brief\":\"b\",\"layout\":\"roadmap\",\"boardView\":false,\"archived\":true," PROJECT_FLAGS
                   ",\"collapsed\":false,\"parentID\":" U2 "," PROJECT_REQUIRED "}",
                   true,
                   "{" PROJECT_REQUIRED ",\"parentID\":" U2 ",\"collapsed\":false," PROJECT_FLAGS
                   ",\"archived\":true,\"boardView\":false,\"layout\":\"roadmap\",\"brief\":\"b\"}"},
        RecordCase{"nulls_are_absent", &recode<Project>,
                   "{" PROJECT_REQUIRED "," PROJECT_FLAGS ",\"parentID\":null,\"brief\":null,\"layout\":null}", true,
                   kProjectMin},
        RecordCase{"unknown_key_ignored", &recode<Project>, "{" PROJECT_REQUIRED "," PROJECT_FLAGS ",\"emoji\":1}",
                   true, kProjectMin},
        RecordCase{"integer_order", &recode<Project>,
                   "{\"id\":" U1 ",\"name\":\"Home\",\"color\":\"sage\",\"childOrder\":2," PROJECT_FLAGS "}", true,
                   "{\"id\":" U1 ",\"name\":\"Home\",\"color\":\"sage\",\"childOrder\":2.0," PROJECT_FLAGS "}"},
        RecordCase{"missing_isFavorite", &recode<Project>, "{" PROJECT_REQUIRED ",\"isInbox\":false}", false,
                   "isFavorite: missing"},
        RecordCase{"null_name", &recode<Project>,
                   "{\"id\":" U1 ",\"name\":null,\"color\":\"sage\",\"childOrder\":1," PROJECT_FLAGS "}", false,
                   "name: is null"},
        RecordCase{"capitalised_colour", &recode<Project>,
                   "{\"id\":" U1 ",\"name\":\"H\",\"color\":\"Sage\",\"childOrder\":1," PROJECT_FLAGS "}", false,
                   "color: unknown value \"Sage\""},
        RecordCase{"unlisted_colour", &recode<Project>,
                   "{\"id\":" U1 ",\"name\":\"H\",\"color\":\"teal\",\"childOrder\":1," PROJECT_FLAGS "}", false,
                   "color: unknown value"},
        RecordCase{"unknown_layout", &recode<Project>, "{" PROJECT_REQUIRED "," PROJECT_FLAGS ",\"layout\":\"grid\"}",
                   false, "layout: unknown value"},
        RecordCase{"flag_as_string", &recode<Project>,
                   "{" PROJECT_REQUIRED ",\"isInbox\":\"false\",\"isFavorite\":true}", false,
                   "isInbox: expected a Boolean"},
        RecordCase{"malformed_uuid", &recode<Project>,
                   "{\"id\":\"11111111-2222-4333-8444\",\"name\":\"H\",\"color\":\"sage\",\"childOrder\":1," PROJECT_FLAGS
                   "}",
                   false, "id: not a UUID"}),
    caseName);

// MARK: Section

#define SECTION_REQUIRED "\"id\":" U1 ",\"projectID\":" U2 ",\"name\":\"Later\",\"order\":-1.0,\"isDone\":false"
const std::string kSectionMin = "{" SECTION_REQUIRED "}";

INSTANTIATE_TEST_SUITE_P(
    Section, RecordCoding,
    ::testing::Values(
        RecordCase{"minimal_writes_five_keys", &recode<ProjectSection>, kSectionMin, true, kSectionMin},
        RecordCase{"false_optionals_kept", &recode<ProjectSection>,
                   "{\"archived\":false,\"collapsed\":true," SECTION_REQUIRED "}", true,
                   "{" SECTION_REQUIRED ",\"collapsed\":true,\"archived\":false}"},
        RecordCase{"missing_isDone", &recode<ProjectSection>,
                   "{\"id\":" U1 ",\"projectID\":" U2 ",\"name\":\"Later\",\"order\":1}", false, "isDone: missing"},
        RecordCase{"order_as_string", &recode<ProjectSection>,
                   "{\"id\":" U1 ",\"projectID\":" U2 ",\"name\":\"L\",\"order\":\"1\",\"isDone\":false}", false,
                   "order: expected a number"}),
    caseName);

// MARK: Comment and learned line

#define COMMENT_REQUIRED "\"id\":" U1 ",\"taskID\":" U2 ",\"body\":\"Hi\",\"author\":\"agent\""
const std::string kCommentMin = "{" COMMENT_REQUIRED ",\"at\":10.0}";
#define LEARNED "{\"line\":\"Prefers mornings\",\"section\":\"Habits\",\"home\":\"about\",\"state\":\"added\"}"

INSTANTIATE_TEST_SUITE_P(
    Comment, RecordCoding,
    ::testing::Values(
        RecordCase{"minimal_writes_five_keys", &recode<Comment>, kCommentMin, true, kCommentMin},
        RecordCase{"learned_null_is_absent", &recode<Comment>, "{" COMMENT_REQUIRED ",\"at\":10,\"learned\":null}",
                   true, kCommentMin},
        RecordCase{"all_optionals", &recode<Comment>,
                   "{" COMMENT_REQUIRED ",\"at\":10,\"actor\":\"Kiv\",\"draft\":\"d\",\"draftTo\":\"x@y.z\","
                   "\"system\":false,\"learned\":" LEARNED
                   ",\"resultReceipt\":{\"kind\":\"links\",\"note\":\"n\",\"body\":\"b\",\"at\":3}}",
                   true,
                   "{" COMMENT_REQUIRED ",\"actor\":\"Kiv\",\"at\":10.0,\"draft\":\"d\",\"draftTo\":\"x@y.z\","
                   "\"system\":false,\"learned\":" LEARNED
                   ",\"resultReceipt\":{\"kind\":\"links\",\"note\":\"n\",\"body\":\"b\",\"at\":3.0}}"},
        RecordCase{"iso_date", &recode<Comment>, "{" COMMENT_REQUIRED ",\"at\":\"2001-01-01T00:00:10Z\"}", true,
                   kCommentMin},
        RecordCase{"learned_empty_object", &recode<Comment>, "{" COMMENT_REQUIRED ",\"at\":10,\"learned\":{}}", false,
                   "learned.line: missing"},
        RecordCase{"capitalised_author", &recode<Comment>,
                   "{\"id\":" U1 ",\"taskID\":" U2 ",\"body\":\"Hi\",\"author\":\"User\",\"at\":1}", false,
                   "author: unknown value"},
        RecordCase{"learned_bad_home", &recode<Comment>,
                   "{" COMMENT_REQUIRED
                   ",\"at\":1,\"learned\":{\"line\":\"l\",\"section\":\"s\",\"home\":\"About\",\"state\":\"asked\"}}",
                   false, "learned.home: unknown value"},
        RecordCase{"learned_bad_addedTo", &recode<Comment>,
                   "{" COMMENT_REQUIRED ",\"at\":1,\"learned\":{\"line\":\"l\",\"section\":\"s\",\"home\":\"brief\","
                   "\"state\":\"added\",\"addedTo\":\"notes\"}}",
                   false, "learned.addedTo: unknown value"},
        RecordCase{"bad_receipt", &recode<Comment>, "{" COMMENT_REQUIRED ",\"at\":1,\"resultReceipt\":{\"kind\":\"links\"}}",
                   false, "resultReceipt.note: missing"},
        RecordCase{"missing_at", &recode<Comment>, "{" COMMENT_REQUIRED "}", false, "at: missing"}),
    caseName);

// MARK: Reminder

#define REMINDER_HEAD "\"id\":" U1 ",\"taskID\":" U2

INSTANTIATE_TEST_SUITE_P(
    Reminder, RecordCoding,
    ::testing::Values(
        RecordCase{"relative", &recode<Reminder>, "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":30}}}",
                   true, "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":30}}}"},
        RecordCase{"absolute", &recode<Reminder>, "{" REMINDER_HEAD ",\"kind\":{\"absolute\":{\"_0\":7.5}}}", true,
                   "{" REMINDER_HEAD ",\"kind\":{\"absolute\":{\"_0\":7.5}}}"},
        RecordCase{"snooze_false_kept", &recode<Reminder>,
                   "{\"isSnooze\":false," REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":-5}}}", true,
                   "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":-5}},\"isSnooze\":false}"},
        RecordCase{"extra_outer_key_ignored", &recode<Reminder>,
                   "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":5},\"note\":1}}", true,
                   "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":5}}}"},
        RecordCase{"zero_minutes", &recode<Reminder>, "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":0}}}",
                   true, "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":0}}}"},
        RecordCase{"no_case_key", &recode<Reminder>, "{" REMINDER_HEAD ",\"kind\":{}}", false,
                   "kind: Invalid number of keys found, expected one."},
        RecordCase{"both_case_keys", &recode<Reminder>,
                   "{" REMINDER_HEAD ",\"kind\":{\"absolute\":{\"_0\":1},\"relative\":{\"minutesBefore\":1}}}", false,
                   "Invalid number of keys found, expected one."},
        RecordCase{"relative_without_minutes", &recode<Reminder>, "{" REMINDER_HEAD ",\"kind\":{\"relative\":{}}}",
                   false, "kind.relative.minutesBefore: missing"},
        RecordCase{"absolute_without_payload_key", &recode<Reminder>,
                   "{" REMINDER_HEAD ",\"kind\":{\"absolute\":{\"date\":1}}}", false, "kind.absolute._0: missing"},
        RecordCase{"fractional_minutes", &recode<Reminder>,
                   "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":1.5}}}", false,
                   "expected an integer, found a fraction"},
        RecordCase{"minutes_beyond_int64", &recode<Reminder>,
                   "{" REMINDER_HEAD ",\"kind\":{\"relative\":{\"minutesBefore\":18446744073709551615}}}", false,
                   "out of range"},
        RecordCase{"case_value_not_object", &recode<Reminder>, "{" REMINDER_HEAD ",\"kind\":{\"relative\":30}}", false,
                   "kind.relative: expected an object"},
        RecordCase{"missing_kind", &recode<Reminder>, "{" REMINDER_HEAD "}", false, "kind: missing"}),
    caseName);

// MARK: Task result and question

#define RESULT_REQUIRED "\"kind\":\"prep_pack\",\"note\":\"n\",\"body\":\"b\""

INSTANTIATE_TEST_SUITE_P(
    TaskResult, RecordCoding,
    ::testing::Values(
        RecordCase{"minimal_four_keys", &recode<TaskResult>, "{" RESULT_REQUIRED ",\"at\":1}", true,
                   "{" RESULT_REQUIRED ",\"at\":1.0}"},
        RecordCase{"all_optionals", &recode<TaskResult>,
                   "{" RESULT_REQUIRED ",\"primaryAction\":\"Done\",\"recipient\":\"a@b.c\",\"at\":1.25,"
                   "\"handoff\":{\"yours\":{\"reason\":\"needs you\"}},\"handoffStopped\":false,"
                   "\"handoffFailure\":\"search\",\"sources\":[],\"used\":{\"layers\":[],\"route\":\"hosted\","
                   "\"read\":2,\"compiler\":1},\"extra\":true}",
                   true,
                   "{" RESULT_REQUIRED ",\"primaryAction\":\"Done\",\"recipient\":\"a@b.c\",\"at\":1.25,"
                   "\"handoff\":{\"yours\":{\"reason\":\"needs you\"}},\"handoffStopped\":false,"
                   "\"handoffFailure\":\"search\",\"sources\":[],\"used\":{\"layers\":[],\"route\":\"hosted\","
                   "\"read\":2.0,\"compiler\":1}}"},
        RecordCase{"kind_case_name", &recode<TaskResult>,
                   "{\"kind\":\"prepPack\",\"note\":\"n\",\"body\":\"b\",\"at\":1}", false, "kind: unknown value"},
        RecordCase{"kind_capitalised", &recode<TaskResult>, "{\"kind\":\"Draft\",\"note\":\"n\",\"body\":\"b\",\"at\":1}",
                   false, "kind: unknown value"},
        RecordCase{"kind_empty", &recode<TaskResult>, "{\"kind\":\"\",\"note\":\"n\",\"body\":\"b\",\"at\":1}", false,
                   "kind: unknown value"},
        RecordCase{"failure_capitalised", &recode<TaskResult>,
                   "{" RESULT_REQUIRED ",\"at\":1,\"handoffFailure\":\"Timeout\"}", false,
                   "handoffFailure: unknown value"},
        RecordCase{"source_without_title", &recode<TaskResult>,
                   "{" RESULT_REQUIRED ",\"at\":1,\"sources\":[{\"url\":\"https://a.b\"}]}", false,
                   "sources[0].title: missing"},
        RecordCase{"source_bad_url", &recode<TaskResult>,
                   "{" RESULT_REQUIRED ",\"at\":1,\"sources\":[{\"url\":\"http://exa mple.com\",\"title\":\"t\"}]}",
                   false, "sources[0].url: not a web address"},
        RecordCase{"missing_at", &recode<TaskResult>, "{" RESULT_REQUIRED "}", false, "at: missing"},
        RecordCase{"question_null_answer", &recode<AgentQuestion>,
                   "{\"prompt\":\"p\",\"options\":[],\"allowFreeText\":true,\"answer\":null}", true,
                   "{\"prompt\":\"p\",\"options\":[],\"allowFreeText\":true}"},
        RecordCase{"question_empty_answer", &recode<AgentQuestion>,
                   "{\"prompt\":\"p\",\"options\":[\"a\"],\"allowFreeText\":false,\"answer\":\"\"}", true,
                   "{\"prompt\":\"p\",\"options\":[\"a\"],\"allowFreeText\":false,\"answer\":\"\"}"},
        RecordCase{"question_missing_allowFreeText", &recode<AgentQuestion>, "{\"prompt\":\"p\",\"options\":[]}", false,
                   "allowFreeText: missing"},
        RecordCase{"question_options_not_array", &recode<AgentQuestion>,
                   "{\"prompt\":\"p\",\"options\":\"a\",\"allowFreeText\":true}", false, "options: expected an array"}),
    caseName);

// MARK: Direct run

#define RUN_REQUIRED "\"id\":" U1 ",\"taskID\":" U2 ",\"mode\":\"openRouter\""
const std::string kRunMin = "{" RUN_REQUIRED ",\"state\":\"working\",\"turns\":0}";

INSTANTIATE_TEST_SUITE_P(
    DirectRun, RecordCoding,
    ::testing::Values(
        RecordCase{"minimal_five_keys", &recode<DirectRun>, kRunMin, true, kRunMin},
        RecordCase{"all_optionals", &recode<DirectRun>,
                   "{" RUN_REQUIRED ",\"model\":\"m\",\"state\":\"paused\",\"pendingOwnerWords\":\"w\",\"turns\":3,"
                   "\"spentMicros\":0,\"heldMicros\":5,\"limitMicros\":500000,\"searches\":1,"
                   "\"sources\":[{\"url\":\"https://example.com/x\",\"title\":\"X\"}],\"partialText\":\"\","
                   "\"researchTitle\":\"R\",\"startedAt\":4.5,\"atLimit\":false,\"other\":null}",
                   true,
                   "{" RUN_REQUIRED ",\"model\":\"m\",\"state\":\"paused\",\"pendingOwnerWords\":\"w\",\"turns\":3,"
                   "\"spentMicros\":0,\"heldMicros\":5,\"limitMicros\":500000,\"searches\":1,"
                   "\"sources\":[{\"url\":\"https://example.com/x\",\"title\":\"X\"}],\"partialText\":\"\","
                   "\"researchTitle\":\"R\",\"startedAt\":4.5,\"atLimit\":false}"},
        RecordCase{"empty_sources_kept", &recode<DirectRun>,
                   "{" RUN_REQUIRED ",\"state\":\"working\",\"turns\":0,\"sources\":[]}", true,
                   "{" RUN_REQUIRED ",\"state\":\"working\",\"turns\":0,\"sources\":[]}"},
        RecordCase{"model_null", &recode<DirectRun>,
                   "{" RUN_REQUIRED ",\"model\":null,\"state\":\"working\",\"turns\":0}", true, kRunMin},
        RecordCase{"state_capitalised", &recode<DirectRun>, "{" RUN_REQUIRED ",\"state\":\"Working\",\"turns\":0}",
                   false, "state: unknown value"},
        RecordCase{"mode_unknown", &recode<DirectRun>,
                   "{\"id\":" U1 ",\"taskID\":" U2 ",\"mode\":\"hosted\",\"state\":\"working\",\"turns\":0}", false,
                   "mode: unknown value"},
        RecordCase{"turns_string", &recode<DirectRun>, "{" RUN_REQUIRED ",\"state\":\"working\",\"turns\":\"1\"}",
                   false, "turns: expected an integer"},
        RecordCase{"turns_fraction", &recode<DirectRun>, "{" RUN_REQUIRED ",\"state\":\"working\",\"turns\":1.5}",
                   false, "turns: expected an integer, found a fraction"},
        RecordCase{"turns_missing", &recode<DirectRun>, "{" RUN_REQUIRED ",\"state\":\"working\"}", false,
                   "turns: missing"}),
    caseName);

// MARK: Assistant values

INSTANTIATE_TEST_SUITE_P(
    Assistant, RecordCoding,
    ::testing::Values(
        RecordCase{"note_block", &recode<KivNoteBlock>, "{\"offset\":42,\"text\":\"a\\nb · 😀\"}", true,
                   "{\"text\":\"a\\nb · 😀\",\"offset\":42}"},
        RecordCase{"note_block_offset_string", &recode<KivNoteBlock>, "{\"text\":\"a\",\"offset\":\"42\"}", false,
                   "offset: expected an integer"},
        RecordCase{"note_block_no_offset", &recode<KivNoteBlock>, "{\"text\":\"a\"}", false, "offset: missing"},
        RecordCase{"outcome_done", &recode<AgentHandoff::Outcome>, "{\"done\":{}}", true, "{\"done\":{}}"},
        RecordCase{"outcome_question", &recode<AgentHandoff::Outcome>,
                   "{\"question\":{\"_0\":{\"suggested\":1,\"options\":[\"a\",\"b\"],\"text\":\"Which?\"}}}", true,
                   "{\"question\":{\"_0\":{\"text\":\"Which?\",\"options\":[\"a\",\"b\"],\"suggested\":1}}}"},
        RecordCase{"outcome_suggest", &recode<AgentHandoff::Outcome>, "{\"suggest\":{\"titles\":[\"x\"]},\"v\":2}", true,
                   "{\"suggest\":{\"titles\":[\"x\"]}}"},
        RecordCase{"outcome_ready", &recode<AgentHandoff::Outcome>, "{\"ready\":{\"action\":\"Send\",\"detail\":\"d\"}}",
                   true, "{\"ready\":{\"action\":\"Send\",\"detail\":\"d\"}}"},
        RecordCase{"outcome_empty", &recode<AgentHandoff::Outcome>, "{}", false,
                   "Invalid number of keys found, expected one."},
        RecordCase{"outcome_two_cases", &recode<AgentHandoff::Outcome>, "{\"done\":{},\"yours\":{\"reason\":\"r\"}}",
                   false, "Invalid number of keys found, expected one."},
        RecordCase{"outcome_ready_missing_detail", &recode<AgentHandoff::Outcome>, "{\"ready\":{\"action\":\"a\"}}",
                   false, "ready.detail: missing"},
        RecordCase{"outcome_case_not_object", &recode<AgentHandoff::Outcome>, "{\"done\":true}", false,
                   "done: expected an object"},
        RecordCase{"question_without_suggested", &recode<AgentHandoff::Question>, "{\"text\":\"t\",\"options\":[]}",
                   false, "suggested: missing"},
        RecordCase{"question_fractional_suggested", &recode<AgentHandoff::Question>,
                   "{\"text\":\"t\",\"options\":[],\"suggested\":0.5}", false, "suggested: expected an integer"},
        RecordCase{"receipt_full", &recode<ContextReceipt>,
                   "{\"layers\":[{\"kind\":\"brief\",\"name\":\"Home brief\",\"source\":" U2
                   ",\"sent\":500,\"characters\":600,\"fingerprint\":\"00ff\"}],\"route\":\"localModel\","
                   "\"model\":\"m\",\"read\":\"2001-01-01T00:00:02Z\",\"compiler\":1,\"searches\":0}",
                   true,
                   "{\"layers\":[{\"kind\":\"brief\",\"name\":\"Home brief\",\"source\":" U2
                   ",\"sent\":500,\"characters\":600,\"fingerprint\":\"00ff\"}],\"route\":\"localModel\","
                   "\"model\":\"m\",\"read\":2.0,\"compiler\":1,\"searches\":0}"},
        RecordCase{"receipt_without_compiler", &recode<ContextReceipt>, "{\"layers\":[],\"route\":\"hosted\",\"read\":1}",
                   false, "compiler: missing"},
        RecordCase{"receipt_unknown_route", &recode<ContextReceipt>,
                   "{\"layers\":[],\"route\":\"cloud\",\"read\":1,\"compiler\":1}", false, "route: unknown value"},
        RecordCase{"receipt_unknown_layer_kind", &recode<ContextReceipt>,
                   "{\"layers\":[{\"kind\":\"About\",\"name\":\"n\",\"sent\":1,\"characters\":1,"
                   "\"fingerprint\":\"f\"}],\"route\":\"hosted\",\"read\":1,\"compiler\":1}",
                   false, "layers[0].kind: unknown value"}),
    caseName);

}  // namespace
}  // namespace qiro
