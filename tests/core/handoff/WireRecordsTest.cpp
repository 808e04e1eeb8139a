// The hand-off server's JSON records: which keys are written, which are
// required, what a wrong type does, and the command builders.

#include "QiroCore/Handoff/AgentCommand.h"
#include "QiroCore/Handoff/AgentRun.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

namespace qiro {
namespace {

std::set<std::string> keysOf(const Json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        EXPECT_FALSE(value.is_null()) << key;
        keys.insert(key);
    }
    return keys;
}

bool isLowerUuid(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return pattern.match(text).hasMatch();
}

TEST(AgentCommand, BuildersFillOnlyTheirFields) {
    struct Case {
        const char* name;
        AgentCommand command;
        std::string path;
        std::set<std::string> keys;
    };
    const Case cases[] = {
        {"stop", AgentCommand::stop("r1"), "/v1/stop", {"runId", "path", "commandId"}},
        {"choice", AgentCommand::answerChoice("r1", 2), "/v1/answer", {"runId", "index", "path", "commandId"}},
        {"typed answer", AgentCommand::answerText("r1", "yes"), "/v1/answer", {"runId", "path", "commandId", "text"}},
        {"comment", AgentCommand::comment("r1", "note"), "/v1/comment", {"runId", "path", "commandId", "text"}},
        {"edit without due", AgentCommand::edit("r1", "T", "N", 2, std::nullopt), "/v1/edit",
         {"runId", "title", "notes", "path", "commandId", "priority"}},
        {"edit with due", AgentCommand::edit("r1", "T", "N", 2, QStringLiteral("2025-03-01")), "/v1/edit",
         {"runId", "title", "notes", "path", "commandId", "due", "priority"}},
    };
    for (const Case& c : cases) {
        const Json json = parseJson(c.command.encoded().toStdString());
        EXPECT_EQ(keysOf(json), c.keys) << c.name;
        EXPECT_EQ(json["path"], c.path) << c.name;
        EXPECT_EQ(json["runId"], "r1") << c.name;
    }
    EXPECT_EQ(parseJson(AgentCommand::answerChoice("r1", 2).encoded().toStdString())["index"], 2);
    EXPECT_EQ(parseJson(AgentCommand::answerText("r1", "yes").encoded().toStdString())["text"], "yes");
}

TEST(AgentCommand, EveryCommandGetsItsOwnLowerCaseId) {
    const AgentCommand a = AgentCommand::stop("r1");
    const AgentCommand b = AgentCommand::stop("r1");
    EXPECT_NE(a.commandId, b.commandId);
    EXPECT_TRUE(isLowerUuid(a.commandId)) << a.commandId.toStdString();
    EXPECT_TRUE(isLowerUuid(b.commandId)) << b.commandId.toStdString();
}

TEST(AgentCommand, RunCopiesTheEnvelopeAsItIs) {
    AgentEnvelope bare{"run-1", "task-1", "Title", "", {}, {}, {}, QList<AgentNote>{}, {}, {}};
    const Json json = parseJson(AgentCommand::run(bare).encoded().toStdString());
    EXPECT_EQ(keysOf(json), (std::set<std::string>{"runId", "taskId", "title", "notes", "path", "commandId", "comments"}));
    EXPECT_TRUE(json["comments"].is_array() && json["comments"].empty());
    EXPECT_EQ(json["notes"], "");

    AgentEnvelope full{"run-2", "task-2", "Call Ada", "Bring the plan", QStringLiteral("2025-03-01"),
                       QStringLiteral("Home"), 1, QList<AgentNote>{{"owner", "first"}, {"qiro", "second"}},
                       QStringLiteral("About me"), QStringLiteral("Brief")};
    const AgentCommand command = AgentCommand::run(full);
    const Json all = parseJson(command.encoded().toStdString());
    EXPECT_EQ(all["path"], "/v1/runs");
    EXPECT_EQ(all["priority"], 1);
    EXPECT_EQ(all["project"], "Home");
    EXPECT_EQ(all["comments"][1]["author"], "qiro");
    EXPECT_EQ(all["about"], "About me");
    EXPECT_EQ(all["brief"], "Brief");
    EXPECT_FALSE(all.contains("text"));
    EXPECT_FALSE(all.contains("index"));

    // A stored command comes back whole.
    const AgentCommand back = AgentCommand::fromJson(all);
    EXPECT_EQ(back.encoded(), command.encoded());
}

TEST(AgentCommand, StoredCommandsNeedTheirRequiredKeys) {
    const char* refused[] = {
        R"({"runId":"r","path":"/v1/stop"})",                          // no commandId
        R"({"path":"/v1/stop","commandId":"c"})",                      // no runId
        R"({"runId":"r","commandId":"c"})",                            // no path
        R"({"runId":"r","path":"/v1/answer","commandId":"c","index":1.5})",
        R"({"runId":"r","path":"/v1/answer","commandId":"c","text":7})",
        R"({"runId":"r","path":"/v1/runs","commandId":"c","comments":[{"author":"owner"}]})",
    };
    for (const char* text : refused) EXPECT_THROW(AgentCommand::fromJson(parseJson(text)), JsonError) << text;

    const AgentCommand loose = AgentCommand::fromJson(parseJson(
        R"({"runId":"r","path":"/v1/comment","commandId":"c","text":null,"extra":{"deep":1},"comments":[{"author":"owner","text":"t","x":1}]})"));
    EXPECT_FALSE(loose.text.has_value());
    ASSERT_TRUE(loose.comments.has_value());
    EXPECT_EQ(loose.comments->front().text, "t");
}

TEST(AgentEvent, DecodesRunsAndReplies) {
    const AgentEvent noReply = AgentEvent::fromJson(parseJson(R"({"sequence":4,"run":{"runId":"r","taskId":"t","status":"working"}})"));
    EXPECT_EQ(noReply.sequence, 4);
    EXPECT_EQ(noReply.run.status, "working");
    EXPECT_FALSE(noReply.run.reply.has_value());
    EXPECT_FALSE(AgentEvent::fromJson(parseJson(R"({"sequence":4,"run":{"runId":"r","taskId":"t","status":"done","reply":null}})"))
                     .run.reply.has_value());

    const AgentEvent full = AgentEvent::fromJson(parseJson(
        R"({"sequence":9,"z":true,"run":{"runId":"r","taskId":"t","status":"question","looked":12,"q":[],
            "reply":{"kind":"question","text":"Which?","options":["a","b"],"suggested":1,"to":"Ada","draft":"Hi",
                     "subtasks":["x"],"system":false,"line":"l","section":"s","scope":"about","unknown":"k"}}})"));
    ASSERT_TRUE(full.run.reply.has_value());
    EXPECT_EQ(full.run.reply->options, (QStringList{"a", "b"}));
    EXPECT_EQ(full.run.reply->suggested, 1);
    EXPECT_EQ(full.run.reply->system, false);
    EXPECT_EQ(full.run.reply->scope, QStringLiteral("about"));
    EXPECT_EQ(full.run.looked, 12.0);
    // Kept in the journal and read back, the run is the same.
    EXPECT_EQ(AgentRun::fromJson(full.run.toJson()), full.run);

    EXPECT_EQ(AgentRun::fromJson(parseJson(R"({"runId":"r","taskId":"t","status":"waiting","looked":12.5})")).looked, 12.5);
}

TEST(AgentEvent, RefusesWhatBreaksTheRules) {
    const char* refused[] = {
        R"({"sequence":1,"run":{"runId":"r","taskId":"t","status":"waiting","looked":"12"}})",
        R"({"sequence":1,"run":{"runId":"r","taskId":"t","status":"done","reply":{"kind":"done","text":"x","suggested":0}}})",
        R"({"sequence":1,"run":{"runId":"r","taskId":"t","status":"done","reply":{"kind":"done","text":"x","options":[]}}})",
        R"({"sequence":1,"run":{"runId":"r","taskId":"t","status":"done","reply":{"kind":"done","text":"x","options":[1],"suggested":0}}})",
        R"({"sequence":1,"run":{"runId":"r","taskId":"t","status":"done","reply":{"kind":"done","text":"x","options":[],"suggested":0,"system":"yes"}}})",
        R"({"sequence":"1","run":{"runId":"r","taskId":"t","status":"done"}})",
        R"({"sequence":1,"run":{"runId":"r","status":"done"}})",
        R"({"sequence":1})",
        R"({"sequence":1.5,"run":{"runId":"r","taskId":"t","status":"done"}})",
        R"({"sequence":18446744073709551615,"run":{"runId":"r","taskId":"t","status":"done"}})",
    };
    for (const char* text : refused) EXPECT_THROW(AgentEvent::fromJson(parseJson(text)), JsonError) << text;
}

}  // namespace
}  // namespace qiro
