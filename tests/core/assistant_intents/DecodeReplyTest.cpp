// Reading model replies: every refusal's sentence, every repair, and a fuzz
// loop that only ever gets an intent or one of the sentences.

#include "QiroCore/Assistant/TalkIntent.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QSet>

#include <functional>

namespace qiro {
namespace {

const QString kZone = QStringLiteral("Europe/Berlin");

CivilCalendar berlin() {
    return CivilCalendar(kZone, 2);
}

// 31 December 2025, 23:30 in Berlin: already 1 January in UTC.
Instant lastEvening() {
    return berlin().instant(CivilDate{2025, 12, 31}, 23, 30);
}

const QString kSize = QStringLiteral("Return one UTF-8 JSON object within the reply size limit.");
const QString kNotJson =
    QStringLiteral("The reply is not valid JSON; return one complete JSON object matching the schema.");
const QString kNotObject = QStringLiteral("Return one JSON object, without prose or a list.");
const QString kKeys =
    QStringLiteral("Include kind and only the fields in the intent schema; never return task IDs or rows.");
const QString kExplicit =
    QStringLiteral("Actions must explicitly include action, scope and selection; do not default a write target.");
const QString kOpKeys =
    QStringLiteral("Operations need a known action and explicit scope; names and values only, never IDs.");
const QString kBounds = QStringLiteral("Use the schema's field sizes and numeric bounds.");
const QString kDates =
    QStringLiteral("Dates must be real YYYY-MM-DD days; range requires inclusive from and to with from <= to.");
const QString kCompletion = QStringLiteral(
    "Completion ranges require status=done and inclusive completedFrom/completedTo days with completedFrom <= "
    "completedTo.");
const QString kActionChoice =
    QStringLiteral("An action needs an action choice; reschedule also needs a YYYY-MM-DD date.");
const QString kOperations =
    QStringLiteral("Use at most twenty bounded operations with known actions and explicit targets.");
const QString kInvalidType = QStringLiteral("A field has an invalid type or enum choice; use the supplied schema.");
const QString kIncomplete = QStringLiteral("The reply was not a complete JSON intent matching the supplied schema.");

// The reply's intent, or the sentence its refusal gives.
struct Outcome {
    std::optional<TalkIntent> intent;
    QString sentence;
};

Outcome decode(const QByteArray& reply, Instant now = lastEvening()) {
    const CivilCalendar calendar = berlin();
    try {
        return {TalkIntent::decodeReply(reply, now, calendar), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, TalkIntent::formatFailure(e)};
    }
}

QByteArray op(const char* extra = "") {
    return QByteArray(R"({"action": "taskComplete", "scope": "named", "target": "milk")") + extra + "}";
}

QByteArray opsReply(const QByteArray& ops) {
    return QByteArray(R"({"kind": "tools", "operations": [)") + ops + "]}";
}

TEST(DecodeReply, RefusalsGiveTheirSentence) {
    struct Case {
        const char* name;
        QByteArray reply;
        QString sentence;
    };
    QByteArray tooLarge = R"({"kind": "chat", "reply": ")";
    tooLarge += QByteArray(64001 - tooLarge.size() - 2, 'a') + "\"}";
    const QByteArray manyIds = [] {
        QByteArray ids;
        for (int i = 0; i < 101; ++i)
            ids +=
                (i ? "," : "") + QByteArray("\"") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "\"";
        return ids;
    }();
    const QByteArray sameId = "\"" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "\"";
    QByteArray twentyOne;
    for (int i = 0; i < 21; ++i) twentyOne += (i ? "," : "") + op();
    // Deeper than 64 levels: refused before any tree is built.
    const QByteArray deep = R"({"kind": "tools", "operations": )" + QByteArray(70, '[') + QByteArray(70, ']') + "}";
    const Case cases[] = {
        {"too large", tooLarge, kSize},
        {"not UTF-8", QByteArray("{\"kind\": \"chat\", \"reply\": \"\xC3\x28\"}"), kSize},
        {"overlong UTF-8", QByteArray("{\"kind\": \"q\xC0\xAFuery\"}"), kSize},
        {"prose", "Sure!", kNotJson},
        {"number", "42", kNotJson},
        {"string", "\"query\"", kNotJson},
        {"empty", "", kNotJson},
        {"truncated", R"({"kind": "query")", kNotJson},
        {"too deep", deep, kNotJson},
        {"fence without line feed", "```{\"kind\":\"query\"}```", kNotJson},
        {"array", "[{}]", kNotObject},
        {"empty object", "{}", kKeys},
        {"null kind", R"({"kind": null})", kKeys},
        {"kind not text", R"({"kind": 3})", kKeys},
        {"extra key null", R"({"kind": "query", "extra": null})", kKeys},
        {"task ids", R"({"kind": "query", "taskID": "x"})", kKeys},
        {"implicit action", R"({"kind": "action", "action": "complete"})", kExplicit},
        {"null selection", R"({"kind": "action", "action": "complete", "scope": "last", "selection": null})",
         kExplicit},
        {"operation with taskID", opsReply(op(R"(, "taskID": "x")")), kOpKeys},
        {"operation without scope", opsReply(R"({"action": "undo"})"), kOpKeys},
        {"operation scope not text", opsReply(R"({"action": "undo", "scope": 1})"), kOpKeys},
        {"limit 0", R"({"kind": "query", "limit": 0})", kBounds},
        {"limit 101", R"({"kind": "query", "limit": "101"})", kBounds},
        {"priority 5", R"({"kind": "query", "priority": 5})", kBounds},
        {"index beyond", R"({"kind": "query", "index": 100001})", kBounds},
        {"long text", R"({"kind": "query", "text": ")" + QByteArray(501, 'x') + "\"}", kBounds},
        {"no such day", R"({"kind": "query", "due": "range", "from": "2025-02-30"})", kDates},
        {"one-digit month", R"({"kind": "query", "date": "2025-2-05"})", kDates},
        {"range backwards", R"({"kind": "query", "due": "range", "from": "2025-03-10", "to": "2025-03-09"})", kDates},
        {"range without days", R"({"kind": "query", "due": "range"})", kDates},
        {"completion without done", R"({"kind": "query", "completedFrom": "2025-03-01", "completedTo": "2025-03-02"})",
         kCompletion},
        {"completion end only", R"({"kind": "query", "status": "done", "completedTo": "2025-03-02"})", kCompletion},
        {"completion backwards",
         R"({"kind": "query", "status": "done", "completedFrom": "2025-03-03", "completedTo": "2025-03-02"})",
         kCompletion},
        {"reschedule without date", R"({"kind": "query", "action": "reschedule"})", kActionChoice},
        {"action none", R"({"kind": "action", "action": "none", "scope": "last", "selection": "all"})", kActionChoice},
        {"empty tools", R"({"kind": "tools", "read": "none"})", kOperations},
        {"twenty-one operations", opsReply(twentyOne), kOperations},
        {"101 ids", opsReply(op(", \"ids\": [" + manyIds + "]")), kOperations},
        {"an id twice", opsReply(op(", \"ids\": [" + sameId + "," + sameId + "]")), kOperations},
        {"duration out of bounds", opsReply(op(R"(, "duration": 601)")), kOperations},
        {"offset below -1", opsReply(op(R"(, "reminderOffset": -2)")), kOperations},
        {"31 values", opsReply(op(", \"values\": [" + QByteArray("\"a\",").repeated(30) + "\"a\"]")), kOperations},
        {"101 readIDs", R"({"kind": "query", "read": "get_task", "readIDs": [)" + manyIds + "]}", kOperations},
        {"priority as a word", R"({"kind": "query", "priority": "two"})", kInvalidType},
        {"unknown status", R"({"kind": "query", "status": "maybe"})", kInvalidType},
        {"unknown kind", R"({"kind": "nonsense"})", kInvalidType},
        {"holder case", R"({"kind": "query", "holder": "Kiv"})", kInvalidType},
        {"unknown action in operation", opsReply(R"({"action": "taskFly", "scope": "last"})"), kInvalidType},
        {"null in operation", opsReply(op(R"(, "value": null)")), kInvalidType},
        {"operation not an object", opsReply("3"), kInvalidType},
        {"readIDs not ids", R"({"kind": "query", "readIDs": ["one"]})", kInvalidType},
        {"hasReminder number", R"({"kind": "query", "hasReminder": 1})", kInvalidType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = decode(c.reply);
        EXPECT_FALSE(out.intent.has_value());
        EXPECT_EQ(out.sentence, c.sentence);
    }
}

TEST(DecodeReply, RepairsAndEdges) {
    struct Case {
        const char* name;
        QByteArray reply;
        std::function<void(const TalkIntent&)> check;
    };
    QByteArray atLimit = R"({"kind": "chat")";
    atLimit += QByteArray(64000 - atLimit.size() - 1, ' ') + "}";
    const Case cases[] = {
        {"64,000 bytes", atLimit, [](const TalkIntent& i) { EXPECT_EQ(i.kind, TalkIntent::Kind::chat); }},
        {"only kind", R"({"kind": "query"})", [](const TalkIntent& i) { EXPECT_EQ(i, TalkIntent()); }},
        {"fenced", "  ```json\n{\"kind\": \"query\", \"limit\": 3}\n```\n",
         [](const TalkIntent& i) { EXPECT_EQ(i.limit, 3); }},
        {"bare fence", "```\n{\"kind\": \"chat\"}\n```",
         [](const TalkIntent& i) { EXPECT_EQ(i.kind, TalkIntent::Kind::chat); }},
        {"completed tasks as kind", R"({"kind": "Completed tasks"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::query);
             EXPECT_EQ(i.status, TalkIntent::Status::done);
         }},
        {"needs you", R"({"kind": "query", "status": "Needs you"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.status, TalkIntent::Status::needsYou); }},
        {"ready for review", R"({"kind": "query", "status": "Ready for review"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.status, TalkIntent::Status::ready); }},
        {"closed", R"({"kind": "query", "status": "closed"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.status, TalkIntent::Status::done); }},
        {"DONE", R"({"kind": "LOOK-UP", "status": "DONE"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::query);
             EXPECT_EQ(i.status, TalkIntent::Status::done);
         }},
        {"today only", R"({"kind": "query", "due": "today only"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.due, TalkIntent::DateFilter::todayOnly); }},
        {"field aliases", R"({"kind": "query", "field": "Due date"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.field, TalkIntent::Field::due); }},
        {"empty field", R"({"kind": "query", "field": ""})",
         [](const TalkIntent& i) { EXPECT_EQ(i.field, TalkIntent::Field::none); }},
        {"due tomorrow on new year's eve", R"({"kind": "query", "due": "tomorrow"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.due, TalkIntent::DateFilter::range);
             EXPECT_EQ(i.from, QStringLiteral("2026-01-01"));
             EXPECT_EQ(i.to, QStringLiteral("2026-01-01"));
         }},
        {"due yesterday", R"({"kind": "query", "due": "Yesterday"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.due, TalkIntent::DateFilter::range);
             EXPECT_EQ(i.from, QStringLiteral("2025-12-30"));
         }},
        {"day words in day fields", R"({"kind": "query", "date": "today", "from": "TODAY", "to": "tomorrow"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.date, QStringLiteral("2025-12-31"));  // the calendar's day, not UTC's
             EXPECT_EQ(i.from, QStringLiteral("2025-12-31"));
             EXPECT_EQ(i.to, QStringLiteral("2026-01-01"));
         }},
        {"range with from only", R"({"kind": "query", "due": "range", "from": "2025-03-10"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.to, QStringLiteral("2025-03-10")); }},
        {"range with to only", R"({"kind": "query", "due": "range", "to": "2025-03-10"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.from, QStringLiteral("2025-03-10")); }},
        {"range from date", R"({"kind": "query", "due": "on", "date": "2024-02-29"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.due, TalkIntent::DateFilter::range);
             EXPECT_EQ(i.from, QStringLiteral("2024-02-29"));
             EXPECT_EQ(i.to, QStringLiteral("2024-02-29"));
         }},
        {"explicit action", R"({"kind": "action", "action": "complete", "scope": "last", "selection": "first"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.action, TalkIntent::Action::complete);
             EXPECT_EQ(i.selection, TalkIntent::Selection::first);
         }},
        {"check off alias",
         R"({"kind": "Action", "action": "check off", "scope": "last", "selection": "ordinal", "index": "2"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::action);
             EXPECT_EQ(i.action, TalkIntent::Action::complete);
             EXPECT_EQ(i.selection, TalkIntent::Selection::index);
             EXPECT_EQ(i.index, 2);
         }},
        {"numbers and flags as text", R"({"kind": "query", "priority": "2", "limit": "20", "hasReminder": "Yes"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.priority, 2);
             EXPECT_EQ(i.limit, 20);
             EXPECT_TRUE(i.hasReminder);
         }},
        {"flag text no", R"({"kind": "query", "hasReminder": "nope"})",
         [](const TalkIntent& i) { EXPECT_FALSE(i.hasReminder); }},
        {"whole float", R"({"kind": "query", "limit": 12.0})", [](const TalkIntent& i) { EXPECT_EQ(i.limit, 12); }},
        {"tools with reply becomes chat", R"({"kind": "tools", "read": "none", "reply": "Which one?"})",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::chat);
             EXPECT_EQ(i.reply, QStringLiteral("Which one?"));
         }},
        {"tools with a read", R"({"kind": "tools", "read": "list_projects"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.read, AppCommandRegistry::Read::list_projects); }},
        {"chat clears completion days",
         R"({"kind": "chat", "completedFrom": "2025-03-01", "completedTo": "2025-03-02"})",
         [](const TalkIntent& i) {
             EXPECT_TRUE(i.completedFrom.isEmpty());
             EXPECT_TRUE(i.completedTo.isEmpty());
         }},
        {"operation defaults",
         opsReply(R"({"action": "taskCreate", "scope": "last", "value": "Buy milk", "ids": null})"),
         [](const TalkIntent& i) {
             ASSERT_EQ(i.operations.size(), 1);
             TalkOperation expected(AppCommandRegistry::Action::taskCreate, TalkOperation::Scope::last, QString(),
                                    QStringLiteral("Buy milk"));
             EXPECT_EQ(i.operations.front(), expected);
         }},
        {"twenty operations", opsReply(op().repeated(1) + ("," + op()).repeated(19)),
         [](const TalkIntent& i) { EXPECT_EQ(i.operations.size(), 20); }},
        {"completion range",
         R"({"kind": "query", "status": "done", "completedFrom": "2025-03-01", "completedTo": "2025-03-01"})",
         [](const TalkIntent& i) { EXPECT_EQ(i.completedTo, QStringLiteral("2025-03-01")); }},
        {"500 graphemes of emoji",
         R"({"kind": "query", "text": ")" + QString(QStringLiteral("\U0001F600")).repeated(500).toUtf8() + "\"}",
         [](const TalkIntent& i) { EXPECT_EQ(i.text.size(), 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = decode(c.reply);
        ASSERT_TRUE(out.intent.has_value()) << out.sentence.toStdString();
        EXPECT_EQ(out.intent->origin, TalkIntent::Origin::modelReply);
        c.check(*out.intent);
    }
}

TEST(DecodeReply, EncodedIntentsRoundTrip) {
    const QByteArray empty = QByteArray::fromStdString(writeJson(TalkIntent().toJson()));
    const Outcome out = decode(empty);
    ASSERT_TRUE(out.intent.has_value());
    EXPECT_EQ(*out.intent, TalkIntent());

    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {TalkOperation(AppCommandRegistry::Action::taskPriority, TalkOperation::Scope::named,
                                       QStringLiteral("hello world"), QString())};
    intent.operations.front().number = 2;
    const Outcome again = decode(QByteArray::fromStdString(writeJson(intent.toJson())));
    ASSERT_TRUE(again.intent.has_value());
    EXPECT_EQ(*again.intent, intent);
}

TEST(DecodeReply, FormatFailureByType) {
    EXPECT_EQ(TalkIntent::formatFailure(TalkIntent::FormatFailure(QStringLiteral("Mine."))), QStringLiteral("Mine."));
    EXPECT_EQ(TalkIntent::formatFailure(JsonError("kind", "wrong")), kInvalidType);
    EXPECT_EQ(TalkIntent::formatFailure(std::runtime_error("writer")), kIncomplete);
    EXPECT_EQ(TalkIntent::formatFailure(std::make_exception_ptr(TalkIntent::FormatFailure(kSize))), kSize);
    EXPECT_EQ(TalkIntent::formatFailure(std::make_exception_ptr(42)), kIncomplete);
    const TalkIntent::FormatFailure failure(kDates);
    EXPECT_EQ(failure.errorDescription(), kDates);
    EXPECT_STREQ(failure.what(), kDates.toUtf8().constData());
}

// Damaged replies only ever give an intent or one of the known sentences.
TEST(DecodeReply, MutatedRepliesNeverEscapeTheSentences) {
    const QSet<QString> sentences{kSize,  kNotJson,    kNotObject,    kKeys,       kExplicit,    kOpKeys,    kBounds,
                                  kDates, kCompletion, kActionChoice, kOperations, kInvalidType, kIncomplete};
    const QByteArray seeds[] = {
        R"({"kind": "query", "due": "range", "from": "2025-03-01", "to": "2025-03-09", "project": "Work", "priority": "2"})",
        R"({"kind": "action", "action": "reschedule", "scope": "query", "selection": "index", "index": 2, "date": "tomorrow"})",
        R"({"kind": "tools", "operations": [{"action": "taskCreate", "scope": "last", "value": "Milk", "values": ["a"], "number": 2}]})",
        R"({"kind": "query", "status": "done", "completedFrom": "yesterday", "completedTo": "today", "hasReminder": "yes"})",
        "```json\n{\"kind\": \"chat\", \"reply\": \"Hi \\u00e9 / there\"}\n```",
    };
    const char alphabet[] = "{}[]\":,0123456789-.e truefalsnul\\u00\n`kindquery";
    QRandomGenerator rng(20250314);
    int intents = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray reply = seeds[rng.bounded(int(std::size(seeds)))];
        const int edits = 1 + rng.bounded(6);
        for (int e = 0; e < edits && !reply.isEmpty(); ++e) {
            const int at = rng.bounded(int(reply.size()));
            switch (rng.bounded(4)) {
                case 0:
                    reply.remove(at, 1 + rng.bounded(4));
                    break;
                case 1:
                    reply.insert(at, alphabet[rng.bounded(int(sizeof(alphabet) - 1))]);
                    break;
                case 2:
                    reply[at] = char(rng.bounded(256));
                    break;
                default:
                    reply.insert(at, reply.mid(rng.bounded(int(reply.size())), 1 + rng.bounded(8)));
                    break;
            }
        }
        const Outcome out = decode(reply);
        if (out.intent) {
            ++intents;
        } else {
            EXPECT_TRUE(sentences.contains(out.sentence)) << out.sentence.toStdString();
        }
    }
    EXPECT_GT(intents, 0);
}

}  // namespace
}  // namespace qiro
