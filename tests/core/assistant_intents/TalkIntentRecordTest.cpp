// The intent record: lenient reading, the encoded form, equality, the schema
// and the rules text the model is given.

#include "QiroCore/Assistant/TalkIntent.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>

#include <functional>
#include <vector>

namespace qiro {
namespace {

TalkIntent read(const char* json) {
    return TalkIntent::fromJson(parseJson(json));
}

TEST(TalkIntentRecord, EmptyObjectIsTheEmptyIntent) {
    const TalkIntent empty;
    EXPECT_EQ(empty.kind, TalkIntent::Kind::query);
    EXPECT_EQ(empty.limit, 8);
    EXPECT_EQ(empty.scope, TalkIntent::Scope::last);
    EXPECT_EQ(empty.selection, TalkIntent::Selection::all);
    EXPECT_EQ(empty.origin, TalkIntent::Origin::app);
    const TalkIntent fromEmpty = read("{}");
    EXPECT_EQ(fromEmpty, empty);
    EXPECT_EQ(fromEmpty.origin, TalkIntent::Origin::modelReply);  // read from outside: data, not permission
}

TEST(TalkIntentRecord, LenientReading) {
    struct Case {
        const char* json;
        bool reads;
        std::function<void(const TalkIntent&)> check;
    };
    const Case cases[] = {
        {R"({"limit": null})", true, [](const TalkIntent& i) { EXPECT_EQ(i.limit, 8); }},
        {R"({"limit": 0})", true, [](const TalkIntent& i) { EXPECT_EQ(i.limit, 0); }},
        {R"({"limit": 20.0})", true, [](const TalkIntent& i) { EXPECT_EQ(i.limit, 20); }},
        {R"({"limit": 2.5})", false, nullptr},
        {R"({"holder": "Kiv"})", false, nullptr},
        {R"({"holder": "kiv"})", true, [](const TalkIntent& i) { EXPECT_EQ(i.holder, TalkIntent::Holder::kiv); }},
        {R"({"hasReminder": "true"})", false, nullptr},
        {R"({"hasReminder": true})", true, [](const TalkIntent& i) { EXPECT_TRUE(i.hasReminder); }},
        {R"({"priority": "2"})", false, nullptr},
        {R"({"taskID": "x", "kind": "chat"})", true,
         [](const TalkIntent& i) { EXPECT_EQ(i.kind, TalkIntent::Kind::chat); }},
        {R"({"read": "find_tasks"})", true,
         [](const TalkIntent& i) { EXPECT_EQ(i.read, AppCommandRegistry::Read::find_tasks); }},
        {R"({"read": "find_task"})", false, nullptr},
        {R"({"readIDs": ["not-an-id"]})", false, nullptr},
        {R"({"readIDs": "x"})", false, nullptr},
        {R"({"operations": [{"action": "undo"}]})", false, nullptr},
        {R"({"due": "todayOnly", "from": "2025-01-01"})", true,
         [](const TalkIntent& i) {
             EXPECT_EQ(i.due, TalkIntent::DateFilter::todayOnly);
             EXPECT_EQ(i.from, QStringLiteral("2025-01-01"));
         }},
        {R"({"text": 3})", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.reads) {
            c.check(read(c.json));
        } else {
            EXPECT_THROW(read(c.json), JsonError);
        }
    }
}

TEST(TalkIntentRecord, EncodesAllKeysInFieldOrderAndRoundTrips) {
    const Json json = TalkIntent().toJson();
    std::vector<std::string> keys;
    for (const auto& [key, _] : json.items()) keys.push_back(key);
    ASSERT_EQ(keys.size(), 27u);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], TalkIntent::keys()[i]);
    EXPECT_EQ(json["priority"], Json(0));
    EXPECT_EQ(json["limit"], Json(8));
    EXPECT_EQ(json["index"], Json(0));
    EXPECT_EQ(json["readIDs"], Json::array());
    EXPECT_EQ(json["operations"], Json::array());
    EXPECT_EQ(json["read"], Json("none"));
    EXPECT_EQ(json["hasReminder"], Json(false));
    EXPECT_EQ(TalkIntent::fromJson(json), TalkIntent());

    TalkIntent full;
    full.read = AppCommandRegistry::Read::get_task;
    full.readIDs = {QUuid::createUuid()};
    full.holder = TalkIntent::Holder::owner;
    full.kind = TalkIntent::Kind::tools;
    full.due = TalkIntent::DateFilter::range;
    full.from = full.to = QStringLiteral("2025-03-14");
    full.priority = 2;
    full.status = TalkIntent::Status::withAgent;
    full.text = QStringLiteral("caf\u00E9 / bar");
    full.hasReminder = true;
    full.field = TalkIntent::Field::labels;
    full.selection = TalkIntent::Selection::index;
    full.index = 3;
    full.operations = {TalkOperation(AppCommandRegistry::Action::taskDue, TalkOperation::Scope::named,
                                     QStringLiteral("a"), QStringLiteral("tomorrow"))};
    EXPECT_EQ(TalkIntent::fromJson(parseJson(writeJson(full.toJson()))), full);
}

TEST(TalkIntentRecord, EqualityCoversEveryFieldButOrigin) {
    const TalkOperation a(AppCommandRegistry::Action::taskComplete, TalkOperation::Scope::last, "a", "");
    const TalkOperation b(AppCommandRegistry::Action::undo, TalkOperation::Scope::last, "", "");
    TalkIntent x;
    x.operations = {a, b};
    TalkIntent y;
    y.operations = {b, a};
    EXPECT_NE(x, y);  // operation order matters
    y.operations = {a, b};
    y.origin = TalkIntent::Origin::modelReply;
    EXPECT_EQ(x, y);

    const std::vector<std::function<void(TalkIntent&)>> changes{
        [](TalkIntent& i) { i.read = AppCommandRegistry::Read::free_time; },
        [](TalkIntent& i) { i.readIDs = {QUuid::createUuid()}; },
        [](TalkIntent& i) { i.holder = TalkIntent::Holder::kiv; },
        [](TalkIntent& i) { i.kind = TalkIntent::Kind::chat; },
        [](TalkIntent& i) { i.due = TalkIntent::DateFilter::undated; },
        [](TalkIntent& i) { i.from = "x"; },
        [](TalkIntent& i) { i.to = "x"; },
        [](TalkIntent& i) { i.completedFrom = "x"; },
        [](TalkIntent& i) { i.completedTo = "x"; },
        [](TalkIntent& i) { i.project = "x"; },
        [](TalkIntent& i) { i.label = "x"; },
        [](TalkIntent& i) { i.priority = 1; },
        [](TalkIntent& i) { i.status = TalkIntent::Status::done; },
        [](TalkIntent& i) { i.text = "x"; },
        [](TalkIntent& i) { i.section = "x"; },
        [](TalkIntent& i) { i.parent = "x"; },
        [](TalkIntent& i) { i.hasReminder = true; },
        [](TalkIntent& i) { i.field = TalkIntent::Field::due; },
        [](TalkIntent& i) { i.limit = 9; },
        [](TalkIntent& i) { i.action = TalkIntent::Action::open; },
        [](TalkIntent& i) { i.scope = TalkIntent::Scope::query; },
        [](TalkIntent& i) { i.selection = TalkIntent::Selection::last; },
        [](TalkIntent& i) { i.index = 1; },
        [](TalkIntent& i) { i.date = "x"; },
        [](TalkIntent& i) { i.reply = "x"; },
        [](TalkIntent& i) { i.title = "x"; },
        [](TalkIntent& i) { i.operations = {TalkOperation()}; },
    };
    ASSERT_EQ(changes.size(), 27u);
    for (std::size_t k = 0; k < changes.size(); ++k) {
        TalkIntent changed;
        changes[k](changed);
        EXPECT_NE(changed, TalkIntent()) << TalkIntent::keys()[k];
    }
}

TEST(TalkIntentRecord, Schema) {
    const Json schema = TalkIntent::schema();
    ASSERT_EQ(schema.size(), 4u);
    EXPECT_EQ(schema["additionalProperties"], Json(false));
    const Json& properties = schema["properties"];
    EXPECT_EQ(properties.size(), 27u);
    const Json& required = schema["required"];
    ASSERT_EQ(required.size(), 27u);
    EXPECT_EQ(required.front(), Json("action"));
    EXPECT_EQ(required.back(), Json("to"));
    const Json expected =
        Json::array({"action",      "completedFrom", "completedTo", "date", "due",     "field", "from",
                     "hasReminder", "holder",        "index",       "kind", "label",   "limit", "operations",
                     "parent",      "priority",      "project",     "read", "readIDs", "reply", "scope",
                     "section",     "selection",     "status",      "text", "title",   "to"});
    EXPECT_EQ(required, expected);
    for (const Json& name : required) EXPECT_TRUE(properties.contains(name.get<std::string>())) << name;

    EXPECT_EQ(properties["holder"], TalkIntent::stringEnum({"any", "owner", "kiv"}));
    EXPECT_EQ(properties["due"]["enum"],
              Json::array({"any", "today", "todayOnly", "overdue", "upcoming", "range", "undated"}));
    EXPECT_EQ(properties["read"]["enum"], Json::array({"none", "find_tasks", "get_task", "free_time", "list_projects",
                                                       "list_labels", "list_filters", "agent_status"}));
    EXPECT_EQ(properties["field"]["enum"],
              Json::array({"none", "description", "due", "labels", "priority", "project"}));
    EXPECT_EQ(properties["priority"]["description"].get<std::string>().size(), 132u);
    EXPECT_EQ(properties["status"]["description"].get<std::string>().size(), 223u);
    EXPECT_EQ(properties["status"]["enum"].size(), 7u);
    EXPECT_EQ(properties["limit"]["minimum"], Json(1));
    EXPECT_EQ(properties["index"]["maximum"], Json(100000));
    EXPECT_EQ(properties["readIDs"]["maxItems"], Json(100));
    EXPECT_EQ(properties["operations"]["maxItems"], Json(20));
    EXPECT_EQ(properties["operations"]["items"], TalkOperation::schema());
    EXPECT_EQ(properties["text"], Json::object({{"type", "string"}}));
    EXPECT_EQ(properties["hasReminder"], Json::object({{"type", "boolean"}}));
}

TEST(TalkIntentRecord, RulesTextIsByteExact) {
    const QString& rules = TalkIntent::systemPrompt();
    EXPECT_EQ(rules.size(), 4116);
    const QByteArray utf8 = rules.toUtf8();
    EXPECT_EQ(utf8.size(), 4116);  // plain ASCII
    EXPECT_EQ(rules.count(QLatin1Char('\n')), 3);
    EXPECT_TRUE(rules.startsWith(QStringLiteral("Return only the structured intent. The app supplies")));
    EXPECT_TRUE(rules.endsWith(QStringLiteral("scope=last, selection=all, index=0.")));
    // Pins every byte: a changed word changes the digest.
    EXPECT_EQ(QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(16),
              QByteArray("444763d768fd6c65"));
}

TEST(TalkIntentRecord, EnumerationRawValues) {
    EXPECT_EQ(talkIntentEnumFromRaw<TalkIntent::Status>("needsYou"), TalkIntent::Status::needsYou);
    EXPECT_EQ(talkIntentEnumFromRaw<TalkIntent::Status>("needsyou"), std::nullopt);
    EXPECT_EQ(talkIntentEnumCases<TalkIntent::DateFilter>().size(), 7);
    EXPECT_EQ(rawValue(TalkIntent::DateFilter::todayOnly), "todayOnly");
    EXPECT_EQ(rawValue(TalkIntent::Selection::index), "index");
}

}  // namespace
}  // namespace qiro
