#include "QiroCore/Foundation/Json.h"

#include <gtest/gtest.h>

using namespace qiro;

namespace {

Json parse(const char* text) { return parseJson(text); }

}  // namespace

TEST(Json, OptionalReadsKeepMissingNullAndFalseApart) {
    const Json doc = parse(R"({"a": false, "b": null})");
    const JsonObject o(doc);
    EXPECT_TRUE(o.has("a"));
    EXPECT_EQ(o.optBoolean("a"), std::optional<bool>(false));
    EXPECT_TRUE(o.has("b"));
    EXPECT_TRUE(o.isNull("b"));
    EXPECT_EQ(o.optBoolean("b"), std::nullopt);
    EXPECT_FALSE(o.has("c"));
    EXPECT_FALSE(o.isNull("c"));
    EXPECT_EQ(o.optBoolean("c"), std::nullopt);
    EXPECT_TRUE(o.boolean("c", true));
}

TEST(Json, RequiredReadsNameThePathOfTheProblem) {
    const Json doc = parse(R"({"task": {"title": 3, "due": null}, "list": [1, "x"]})");
    const JsonObject root(doc);
    const JsonObject task = root.object("task");
    try {
        task.string("title");
        FAIL() << "a number read as a string";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "task.title");
        EXPECT_NE(std::string(e.what()).find("expected a string"), std::string::npos) << e.what();
    }
    try {
        task.date("due");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "task.due");
        EXPECT_EQ(e.problem(), "is null");
    }
    try {
        task.uuid("id");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "task.id");
        EXPECT_EQ(e.problem(), "missing");
    }
    const Json& list = root.array("list");
    EXPECT_THROW(jsonInteger(list[1], indexPath("list", 1)), JsonError);
    try {
        jsonInteger(list[1], indexPath("list", 1));
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "list[1]");
    }
}

TEST(Json, IntegersAndFractionsStayApart) {
    struct Case { const char* text; bool integral; std::int64_t value; };
    const Case cases[] = {
        {R"({"n": 1})", true, 1},
        {R"({"n": 1.0})", true, 1},  // an integral number written with a point
        {R"({"n": -7})", true, -7},
        {R"({"n": 1.5})", false, 0},
        {R"({"n": 1e300})", false, 0},
        {R"({"n": 18446744073709551615})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Json doc = parse(c.text);
        const JsonObject o(doc);
        if (c.integral) {
            EXPECT_EQ(o.integer("n"), c.value);
        } else {
            EXPECT_THROW(o.integer("n"), JsonError);
        }
        EXPECT_NO_THROW(o.number("n"));
    }
    // Writing keeps the kinds: an integer has no point, a double keeps its fraction.
    Json out = Json::object();
    out["i"] = 1;
    out["d"] = 1.5;
    out["w"] = 2.0;
    EXPECT_EQ(writeJson(out), R"({"i":1,"d":1.5,"w":2.0})");
}

TEST(Json, OrderedWriterKeepsDeclaredOrderAndSortedWriterSortsAndEscapes) {
    Json out = Json::object();
    out["zeta"] = "a/b";
    out["alpha"] = Json::object({{"y", 1}, {"b", 2}});
    out["mid"] = Json::array({"/", 1});
    EXPECT_EQ(writeJson(out), R"({"zeta":"a/b","alpha":{"y":1,"b":2},"mid":["/",1]})");
    EXPECT_EQ(writeSortedJson(out), R"({"alpha":{"b":2,"y":1},"mid":["\/",1],"zeta":"a\/b"})");
    // An escaped quote inside a string does not confuse the slash escaping.
    Json tricky = Json::object({{"k", "say \"/\" now/"}});
    EXPECT_EQ(writeSortedJson(tricky), R"({"k":"say \"\/\" now\/"})");
}

TEST(Json, UuidsAreWrittenUpperCaseAndReadInEitherCase) {
    const QUuid id = parseUuid(std::string_view("00000000-0000-4000-8000-00000000000a"));
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(uuidToJson(id).get<std::string>(), "00000000-0000-4000-8000-00000000000A");
    EXPECT_EQ(parseUuid(std::string_view("00000000-0000-4000-8000-00000000000A")), id);

    struct Bad { const char* text; };
    for (const char* bad : {"", "not-a-uuid", "{00000000-0000-4000-8000-00000000000A}",
                            "00000000-0000-4000-8000-00000000000G", "000000000000-4000-8000-00000000000A0",
                            "00000000-0000-4000-8000-00000000000"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(parseUuid(std::string_view(bad)).isNull());
        const Json doc = Json::object({{"id", bad}});
        EXPECT_THROW(JsonObject(doc).uuid("id"), JsonError);
    }
}

TEST(Json, UuidsReadBackByteForByteInEitherCase) {
    // Every field and byte of the id, whatever its digits: ids drawn at random
    // and the edges of the digit ranges.
    QList<QUuid> ids{QUuid(), QUuid(0xFFFFFFFFu, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF),
                     QUuid(0x01234567u, 0x89AB, 0xCDEF, 0x0F, 0xA0, 0x9a, 0xb1, 0x2c, 0xd3, 0x4e, 0xf5)};
    for (int i = 0; i < 200; ++i)
        ids << QUuid::createUuid();
    for (const QUuid& id : ids) {
        const std::string upper = uuidToJson(id).get<std::string>();
        SCOPED_TRACE(upper);
        EXPECT_EQ(parseUuid(std::string_view(upper)), id);
        const std::string lower = QString::fromStdString(upper).toLower().toStdString();
        EXPECT_EQ(parseUuid(std::string_view(lower)), id);
        EXPECT_EQ(parseUuid(QString::fromStdString(lower)), QUuid::fromString(QString::fromStdString(lower)));
    }
}

TEST(Json, DatesAreSecondsSince2001AndAcceptIsoText) {
    const Json doc = parse(R"({"n": 763891200.25, "iso": "2025-03-14T09:00:00Z", "off": "2025-03-14T10:00:00+01:00",
                              "bad": "yesterday", "zero": 0})");
    const JsonObject o(doc);
    EXPECT_DOUBLE_EQ(o.date("n").secondsSince2001, 763891200.25);
    EXPECT_EQ(o.date("zero").unixSeconds(), 978307200.0);
    const Instant iso = o.date("iso");
    EXPECT_EQ(iso.toDateTime().toString(Qt::ISODate), "2025-03-14T09:00:00Z");
    EXPECT_EQ(o.date("off"), iso);
    EXPECT_THROW(o.date("bad"), JsonError);
    EXPECT_EQ(dateToJson(Instant{12.5}).get<double>(), 12.5);
}

TEST(Json, PayloadCasesUseUnderscoreZero) {
    const Json value = payloadCase("relative", 30, "minutesBefore");
    EXPECT_EQ(writeJson(value), R"({"relative":{"minutesBefore":30}})");
    const Json wrapped = Json::object({{"r", payloadCase("absolute", 12.0)}});
    EXPECT_EQ(writeJson(wrapped), R"({"r":{"absolute":{"_0":12.0}}})");

    const auto [name, payload] = JsonObject(wrapped).payloadCaseAt("r");
    EXPECT_EQ(name, "absolute");
    EXPECT_EQ(payload.number("_0"), 12.0);
    EXPECT_EQ(payload.path(), "r.absolute");

    const Json twoCases = parse(R"({"r": {"a": {}, "b": {}}})");
    EXPECT_THROW(JsonObject(twoCases).payloadCaseAt("r"), JsonError);
    const Json notObject = parse(R"({"r": "a"})");
    EXPECT_THROW(JsonObject(notObject).payloadCaseAt("r"), JsonError);
}

TEST(Json, MalformedTextIsAnErrorNotACrash) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "\xff\xfe", "[1e400]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseJson(text), JsonError);
    }
    EXPECT_THROW(JsonObject(parse("[1]")), JsonError);
}
