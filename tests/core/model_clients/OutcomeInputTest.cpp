// What a task outcome request sends: the cut and ordered input, the size loop,
// the instruction texts and the two schema variants.

#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterTaskTools.h"
#include "QiroCore/ModelClients/TaskOutcomeInput.h"
#include "QiroCore/ModelClients/TaskOutcomeTexts.h"

#include <gtest/gtest.h>

using namespace qiro;

namespace {

QStringList keysOf(const QByteArray& rendered) {
    QStringList keys;
    const Json object = parseJson(rendered.toStdString());
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

std::string member(const QByteArray& rendered, const char* key) {
    return parseJson(rendered.toStdString()).at(key).get<std::string>();
}

OpenRouterSources twoSources() {
    return {OpenRouterSource(QUrl(QStringLiteral("https://a.org/x")), QStringLiteral("A page")),
            OpenRouterSource(QUrl(QStringLiteral("https://b.org/y")), QStringLiteral("B page"))};
}

class OutcomeInputTest : public ::testing::Test {};

TEST_F(OutcomeInputTest, EmptyFieldsAreLeftOutButTitleNotesSourcesAndAnswerStay) {
    TaskOutcomeFields fields;
    fields.title = QStringLiteral("Book a table");
    const QByteArray bare = renderOutcomeInput(OutcomeInput::cut(fields, QString(), std::nullopt), {});
    EXPECT_EQ(bare, R"({"title":"Book a table","notes":"","sources":[],"answer":""})");

    fields.about = QStringLiteral("I live in Porto");
    fields.brief = QStringLiteral("Dinners");
    fields.notes = QStringLiteral("Friday");
    fields.comments = QStringLiteral("Four people");
    fields.answer = QStringLiteral("Yes");
    const QByteArray full =
        renderOutcomeInput(OutcomeInput::cut(fields, QStringLiteral("Research"),
                                             OpenRouterTaskTools{QStringLiteral("{\"id\":1}"), QStringLiteral("i")}),
                           twoSources());
    EXPECT_EQ(keysOf(full), QStringList({"about", "brief", "title", "notes", "comments", "research", "task", "sources",
                                         "answer"}));
    EXPECT_EQ(parseJson(full.toStdString()).at("sources"),
              parseJson(R"([{"index":1,"title":"A page"},{"index":2,"title":"B page"}])"))
        << "sources are numbered from 1 and carry only their titles";
    EXPECT_FALSE(full.contains("https")) << "no URL is sent";
}

TEST_F(OutcomeInputTest, FieldsAreCutAtWholeScalarsKeepingTheirStartOrEnd) {
    TaskOutcomeFields fields;
    fields.title = QString(2000, u'a') + QString(100, u'é');  // 2,200 bytes: cut to 2,048 at a whole "é"
    fields.notes = QStringLiteral("START") + QString(20'000, u'n') + QStringLiteral("END");
    fields.answer = QStringLiteral("old ") + QString(2000, u'z');
    const OutcomeInput input = OutcomeInput::cut(fields, QString(7000, u'r'), std::nullopt);
    EXPECT_EQ(input.title.size(), 2048);
    EXPECT_TRUE(input.title.endsWith("\xc3\xa9"));
    EXPECT_EQ(input.notes.size(), 16'000);
    EXPECT_TRUE(input.notes.endsWith("END"));
    EXPECT_EQ(input.research.size(), 6000);
    EXPECT_EQ(input.answer, QByteArray(2000, 'z'));

    TaskOutcomeFields odd;
    odd.title = QString(2047, u'a') + QStringLiteral("€");  // the three-byte sign would end at byte 2,050
    EXPECT_EQ(OutcomeInput::cut(odd, QString(), std::nullopt).title, QByteArray(2047, 'a'));
}

TEST_F(OutcomeInputTest, SizeLoopHalvesCommentsFirstThenResearchNotesBriefAbout) {
    TaskOutcomeFields fields;
    fields.title = QStringLiteral("t");
    fields.notes = QString(10'000, u'n');
    fields.comments = QStringLiteral("OLD") + QString(7000, u'c') + QStringLiteral("NEW");
    fields.brief = QString(8000, u'b');
    const OutcomeInput input = OutcomeInput::cut(fields, QString(6000, u'r'), std::nullopt);
    const qsizetype whole = renderOutcomeInput(input, {}).size();

    EXPECT_EQ(fitOutcomeInput(input, {}, whole).size(), whole) << "an input at the limit goes unchanged";

    const QByteArray halved = fitOutcomeInput(input, {}, whole - 1);
    EXPECT_EQ(member(halved, "comments").size(), 3503u);
    EXPECT_TRUE(QByteArray::fromStdString(member(halved, "comments")).endsWith("NEW"));
    EXPECT_EQ(member(halved, "research").size(), 6000u);

    // Well below everything but research and notes: comments go first, then research halves.
    const QByteArray tight = fitOutcomeInput(input, {}, 20'000);
    EXPECT_LE(tight.size(), 20'000);
    const Json object = parseJson(tight.toStdString());
    EXPECT_FALSE(object.contains("comments"));
    EXPECT_LT(object.at("research").get<std::string>().size(), 6000u);
    EXPECT_EQ(object.at("notes").get<std::string>().size(), 10'000u);
}

TEST_F(OutcomeInputTest, SizeLoopGivesUpAsMalformedWhenNothingIsLeftToHalve) {
    TaskOutcomeFields fields;
    fields.title = QString(2048, u't');
    fields.notes = QStringLiteral("n");
    try {
        fitOutcomeInput(OutcomeInput::cut(fields, QString(), std::nullopt), {}, 1000);
        FAIL();
    } catch (const OpenRouterError& e) {
        EXPECT_EQ(e.failure(), OpenRouterFailure::malformed);
    }
}

TEST_F(OutcomeInputTest, LocalInputKeepsItsOrderAndCutsNothing) {
    TaskOutcomeFields fields;
    fields.title = QString(3000, u't');
    EXPECT_EQ(renderLocalOutcomeInput(fields, std::nullopt),
              QByteArray(R"({"title":")") + QByteArray(3000, 't') + R"(","notes":""})");
    fields.about = QStringLiteral("a");
    fields.brief = QStringLiteral("b");
    fields.comments = QStringLiteral("c");
    fields.answer = QString();  // given, though empty
    EXPECT_EQ(keysOf(renderLocalOutcomeInput(fields, OpenRouterTaskTools{QString(), QString()})),
              QStringList({"about", "brief", "title", "notes", "comments", "answer", "task"}));
}

TEST_F(OutcomeInputTest, TextsAreTheFixedOnes) {
    const QString helper = textOnlyTaskHelperInstructions();
    EXPECT_EQ(helper.size(), 1663);
    EXPECT_EQ(helper.split(u'\n').size(), 16);
    EXPECT_FALSE(helper.endsWith(u'\n'));
    EXPECT_TRUE(helper.split(u'\n')[2].endsWith(QStringLiteral("whatever they say.")));
    EXPECT_EQ(researchInstructions().toUtf8().size(), 740);
    EXPECT_EQ(researchInstructions().split(u'\n').size(), 8);
    EXPECT_EQ(taskOutcomeInstructions().split(u'\n').size(), 15);
    EXPECT_TRUE(taskOutcomeInstructions().contains(QStringLiteral("(2–3 options,")));
    EXPECT_EQ(taskToolsParagraph().split(u'\n').size(), 8);
    EXPECT_TRUE(taskToolsParagraph().endsWith(QStringLiteral("Task tools do not contact anyone or spend money.")));
    // The outcome and research texts end with the same paragraph on how to speak.
    EXPECT_TRUE(taskOutcomeInstructions().endsWith(researchInstructions().section(u'\n', 5)));
    EXPECT_TRUE(helper.endsWith(researchInstructions().section(u'\n', 5)));
}

TEST_F(OutcomeInputTest, InstructionsGainTheTaskToolsOnlyWithThem) {
    EXPECT_EQ(outcomeInstructions(QStringLiteral("BASE"), std::nullopt), QStringLiteral("BASE"));
    const QString with =
        outcomeInstructions(QStringLiteral("BASE"), OpenRouterTaskTools{QStringLiteral("{}"), QStringLiteral("CHAT")});
    EXPECT_EQ(with, QStringLiteral("BASE\nCHAT\n") + TalkOperation::dayScheduleText() + u'\n' + taskToolsParagraph());
}

TEST_F(OutcomeInputTest, SchemasInTwoVariants) {
    const Json plain = taskOutcomeSchema();
    EXPECT_EQ(plain.at("required"), parseJson(R"(["kind","text","options","suggested"])"));
    EXPECT_EQ(plain.at("additionalProperties"), Json(false));
    EXPECT_EQ(plain.at("properties").at("kind").at("enum"), parseJson(R"(["done","ready","question","yours"])"));

    const Json tools = taskToolsOutcomeSchema();
    EXPECT_EQ(tools.at("required"),
              parseJson(R"(["index","kind","operations","options","selection","suggested","text"])"));
    EXPECT_EQ(tools.at("properties").at("kind").at("enum"), parseJson(R"(["done","ready","question","yours","tools"])"));
    EXPECT_EQ(tools.at("properties").at("operations").at("items"), TalkOperation::schema());
    EXPECT_EQ(tools.at("properties").at("operations").at("maxItems"), Json(20));
    EXPECT_EQ(tools.at("properties").at("index"), parseJson(R"({"type":"integer","minimum":0,"maximum":100000})"));
    EXPECT_EQ(tools.at("properties").at("selection").at("enum"), parseJson(R"(["all","first","last","index"])"));
    EXPECT_EQ(tools.at("properties").size(), 7u);
}

}  // namespace
