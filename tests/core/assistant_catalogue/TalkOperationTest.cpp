// The operation record: its strict JSON reading, writing, equality, schema,
// guide text.

#include "QiroCore/Assistant/TalkOperation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qiro {
namespace {

using AppCommandRegistry::Action;

Json fullOperation() {
    return TalkOperation(Action::taskPriority, TalkOperation::Scope::named, QStringLiteral("hello world"), {}).toJson();
}

TEST(TalkOperation, ShortInitializerWritesSixteenKeysAndReadsBack) {
    const TalkOperation op(Action::taskComplete, TalkOperation::Scope::last, QString(), QString());
    const Json json = op.toJson();
    EXPECT_EQ(json.size(), 16u);
    EXPECT_FALSE(json.contains("ids"));
    EXPECT_EQ(json["values"], Json::array());
    EXPECT_EQ(json["number"], Json(0));
    EXPECT_EQ(json["duration"], Json(0));
    EXPECT_EQ(json["reminderOffset"], Json(-1));
    EXPECT_EQ(json["action"], Json("taskComplete"));
    EXPECT_EQ(TalkOperation::fromJson(json), op);
    EXPECT_EQ(writeJson(json),
              R"({"action":"taskComplete","scope":"last","target":"","project":"","section":"","destination":"",)"
              R"("value":"","values":[],"number":0,"notes":"","due":"","start":"","recurrence":"","reminder":"",)"
              R"("reminderOffset":-1,"duration":0})");
}

TEST(TalkOperation, IdsAbsentNullOrEmptyStayApart) {
    Json json = fullOperation();
    const TalkOperation absent = TalkOperation::fromJson(json);
    EXPECT_FALSE(absent.ids.has_value());
    json["ids"] = nullptr;
    EXPECT_EQ(TalkOperation::fromJson(json), absent);
    json["ids"] = Json::array();
    const TalkOperation empty = TalkOperation::fromJson(json);
    ASSERT_TRUE(empty.ids.has_value());
    EXPECT_TRUE(empty.ids->isEmpty());
    EXPECT_NE(empty, absent);
    EXPECT_EQ(empty.toJson()["ids"], Json::array());

    const QUuid id = QUuid::createUuid();
    json["ids"] = Json::array({uuidToJson(id)});
    const TalkOperation one = TalkOperation::fromJson(json);
    EXPECT_EQ(one.ids, QList<QUuid>{id});
    EXPECT_EQ(TalkOperation::fromJson(one.toJson()), one);
}

TEST(TalkOperation, StrictReading) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool reads;
    };
    const Case cases[] = {
        {"missing duration", [](Json& j) { j.erase("duration"); }, false},
        {"missing target", [](Json& j) { j.erase("target"); }, false},
        {"null value", [](Json& j) { j["value"] = nullptr; }, false},
        {"extra key", [](Json& j) { j["comment"] = "ignored"; }, true},
        {"scope Named", [](Json& j) { j["scope"] = "Named"; }, false},
        {"scope named", [](Json& j) { j["scope"] = "named"; }, true},
        {"scope open", [](Json& j) { j["scope"] = "open"; }, true},
        {"number as text", [](Json& j) { j["number"] = "2"; }, false},
        {"number 2", [](Json& j) { j["number"] = 2; }, true},
        {"number 2.5", [](Json& j) { j["number"] = 2.5; }, false},
        {"action in another case", [](Json& j) { j["action"] = "TaskPriority"; }, false},
        {"action unknown", [](Json& j) { j["action"] = "taskFly"; }, false},
        {"values with a number",
         [](Json& j) {
             j["values"] = Json::array({"a", 1});
         },
         false},
        {"values as text", [](Json& j) { j["values"] = "a"; }, false},
        {"ids not UUIDs", [](Json& j) { j["ids"] = Json::array({"task-1"}); }, false},
        {"ids as text", [](Json& j) { j["ids"] = "x"; }, false},
        {"untrimmed text kept", [](Json& j) { j["target"] = "  spaced  "; }, true},
        {"out of bounds kept", [](Json& j) { j["duration"] = 9999; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = fullOperation();
        c.change(json);
        if (c.reads) {
            EXPECT_NO_THROW(TalkOperation::fromJson(json));
        } else {
            EXPECT_THROW(TalkOperation::fromJson(json), JsonError);
        }
    }
    Json json = fullOperation();
    json["target"] = "  spaced  ";
    EXPECT_EQ(TalkOperation::fromJson(json).target, QStringLiteral("  spaced  "));
}

TEST(TalkOperation, EqualityCoversEveryField) {
    const TalkOperation base(Action::taskCreate, TalkOperation::Scope::query, QStringLiteral("t"), QStringLiteral("v"));
    std::vector<std::function<void(TalkOperation&)>> changes{
        [](TalkOperation& o) { o.ids = QList<QUuid>{}; },
        [](TalkOperation& o) { o.action = Action::taskDue; },
        [](TalkOperation& o) { o.scope = TalkOperation::Scope::open; },
        [](TalkOperation& o) { o.target = "x"; },
        [](TalkOperation& o) { o.project = "x"; },
        [](TalkOperation& o) { o.section = "x"; },
        [](TalkOperation& o) { o.destination = "x"; },
        [](TalkOperation& o) { o.value = "x"; },
        [](TalkOperation& o) { o.values = {"x"}; },
        [](TalkOperation& o) { o.number = 1; },
        [](TalkOperation& o) { o.notes = "x"; },
        [](TalkOperation& o) { o.due = "x"; },
        [](TalkOperation& o) { o.start = "x"; },
        [](TalkOperation& o) { o.recurrence = "x"; },
        [](TalkOperation& o) { o.reminder = "x"; },
        [](TalkOperation& o) { o.reminderOffset = 5; },
        [](TalkOperation& o) { o.duration = 30; },
    };
    ASSERT_EQ(changes.size(), TalkOperation::keys().size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        TalkOperation changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << TalkOperation::keys()[i];
        EXPECT_EQ(TalkOperation::fromJson(changed.toJson()), changed) << TalkOperation::keys()[i];
    }
}

TEST(TalkOperation, Schema) {
    const Json schema = TalkOperation::schema();
    EXPECT_EQ(schema.size(), 4u);
    EXPECT_EQ(schema["type"], Json("object"));
    EXPECT_EQ(schema["additionalProperties"], Json(false));
    EXPECT_EQ(schema["properties"].size(), 17u);
    const Json expectedRequired =
        Json::array({"action", "destination", "due", "duration", "ids", "notes", "number", "project", "recurrence",
                     "reminder", "reminderOffset", "scope", "section", "start", "target", "value", "values"});
    EXPECT_EQ(schema["required"], expectedRequired);
    const Json& actions = schema["properties"]["action"]["enum"];
    ASSERT_EQ(actions.size(), 107u);
    EXPECT_EQ(actions.front(), Json("taskComplete"));
    EXPECT_EQ(actions.back(), Json("redo"));
    EXPECT_EQ(schema["properties"]["scope"]["enum"], Json::array({"last", "open", "named", "query"}));
    EXPECT_EQ(schema["properties"]["ids"]["maxItems"], Json(100));
    EXPECT_EQ(schema["properties"]["values"]["maxItems"], Json(30));
    EXPECT_EQ(schema["properties"]["reminderOffset"]["minimum"], Json(-1));
    EXPECT_EQ(schema["properties"]["duration"]["maximum"], Json(600));
    EXPECT_EQ(schema["properties"]["number"]["maximum"], Json(100000));
    EXPECT_EQ(schema["properties"]["notes"], Json::object({{"type", "string"}}));
}

TEST(TalkOperation, GuideTextIsThreeParagraphsThenTheCatalogue) {
    const QString& guide = TalkOperation::dayScheduleText();
    EXPECT_EQ(&guide, &TalkOperation::dayScheduleText());
    EXPECT_TRUE(guide.startsWith(QStringLiteral(
        "daySchedule plans today's open, unplaced tasks (due today and overdue) into free time on the Today planner "
        "in one change with one Undo.")));
    const QStringList lines = guide.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 4);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("App command tools")));
    EXPECT_TRUE(guide.endsWith(AppCommandRegistry::catalogueText()));
    // Every action and field named in the guide is a real one.
    for (const char* name : {"taskPlace", "taskDue", "taskCreate", "taskSubtask", "agentStop", "viewFilter",
                             "filterCreate", "settingsAbout", "exportProject", "reminderOffset", "destination"})
        EXPECT_TRUE(guide.left(guide.indexOf(QStringLiteral("App command tools"))).contains(QLatin1String(name)))
            << name;
}

TEST(TalkOperation, ScopeRawValues) {
    for (TalkOperation::Scope s : TalkOperation::kAllScopes) EXPECT_EQ(talkOperationScopeFromRaw(rawValue(s)), s);
    EXPECT_EQ(talkOperationScopeFromRaw("Last"), std::nullopt);
}

}  // namespace
}  // namespace qiro
