// The brief document: parsing, summary, markers, edits, bullets, templates,
// mentions and clipping.

#include "QiroCore/Store/BriefDocument.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

QString lines(std::initializer_list<const char*> parts) {
    QStringList out;
    for (const char* p : parts)
        out.append(QString::fromUtf8(p));
    return out.join(QLatin1Char('\n'));
}

TEST(BriefParse, EmptyTextAndASingleHeading) {
    EXPECT_EQ(BriefDocument::parse(QString()), BriefDocument());
    const BriefDocument one = BriefDocument::parse(QStringLiteral("## A"));
    EXPECT_TRUE(one.lead.isEmpty());
    EXPECT_EQ(one.parts, (QList<BriefPart>{{QStringLiteral("A"), QString()}}));
}

TEST(BriefParse, SectionsTemplatesAndOrphanText) {
    const BriefDocument doc = BriefDocument::parse(lines({"Intro", "", "## Goals", "- ship", "### Later",
                                                          "## Templates", "ignored", "### Weekly review", "- gather",
                                                          "## Notes", "x"}));
    EXPECT_EQ(doc.lead, QStringLiteral("Intro"));
    EXPECT_EQ(doc.parts, (QList<BriefPart>{{QStringLiteral("Goals"), QStringLiteral("- ship\n### Later")},
                                           {QStringLiteral("Notes"), QStringLiteral("x")}}));
    EXPECT_EQ(doc.templates, (QList<BriefPart>{{QStringLiteral("Weekly review"), QStringLiteral("- gather")}}));
}

TEST(BriefParse, HeadingForms) {
    const BriefDocument doc =
        BriefDocument::parse(lines({"##Goals", "# Goals", "##  Goals ", "## templates", "### T", "body"}));
    EXPECT_EQ(doc.lead, QStringLiteral("##Goals\n# Goals"));
    ASSERT_EQ(doc.parts.size(), 1);
    EXPECT_EQ(doc.parts[0].title, QStringLiteral("Goals"));
    EXPECT_EQ(doc.templates, (QList<BriefPart>{{QStringLiteral("T"), QStringLiteral("body")}}));
}

TEST(BriefSummary, FirstNonEmptyCandidate) {
    EXPECT_EQ(Brief::summaryLine(QString(), {{QStringLiteral("Goals"), QStringLiteral("- ship it")}}),
              QStringLiteral("ship it"));
    EXPECT_EQ(Brief::summaryLine(QString(), {{QStringLiteral("Goals"), QString()}}), QStringLiteral("Goals"));
    EXPECT_EQ(Brief::summaryLine(QString(), {}), QString());
}

struct MarkerCase {
    const char* name;
    const char* line;
    std::optional<Brief::LineMarker> marker;
    const char* plain;
};

class BriefMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(BriefMarker, RecognisesHeadingsAndBullets) {
    const MarkerCase& c = GetParam();
    EXPECT_EQ(Brief::lineMarker(QString::fromUtf8(c.line)), c.marker);
    EXPECT_EQ(Brief::plainLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.plain));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BriefMarker,
    ::testing::Values(MarkerCase{"Heading", "## Goals", Brief::LineMarker{3, Brief::MarkerKind::heading}, "Goals"},
                      MarkerCase{"SevenHashes", "####### x", std::nullopt, "####### x"},
                      MarkerCase{"NoSpace", "#x", std::nullopt, "#x"},
                      MarkerCase{"IndentedBullet", "  - item", Brief::LineMarker{4, Brief::MarkerKind::bullet}, "item"},
                      MarkerCase{"StarBullet", "* item", Brief::LineMarker{2, Brief::MarkerKind::bullet}, "item"},
                      MarkerCase{"TabBullet", "\t- item", std::nullopt, "item"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BriefApply, ReplacesTheFirstOccurrenceOnly) {
    BriefEdit edit{QStringLiteral("why"), QStringLiteral("a"), QStringLiteral("b"), QString()};
    EXPECT_EQ(Brief::apply(edit, QStringLiteral("a a")), QStringLiteral("b a"));
    edit.old = QStringLiteral("zzz");
    EXPECT_FALSE(Brief::apply(edit, QStringLiteral("a a")));
}

TEST(BriefApply, AppendsAfterTheTrimmedBrief) {
    const BriefEdit edit{QString(), QString(), QStringLiteral("New"), QString()};
    EXPECT_EQ(Brief::apply(edit, QStringLiteral("Goals\n\n\n")), QStringLiteral("Goals\n\nNew"));
    EXPECT_EQ(Brief::apply(edit, QString()), QStringLiteral("New"));
}

TEST(BriefApply, LimitIsEightThousandCharacters) {
    const BriefEdit edit{QString(), QString(), QStringLiteral("x"), QString()};
    EXPECT_TRUE(Brief::apply(BriefEdit{QString(), QString(), QString(7999, QLatin1Char('x')), QString()},
                             QStringLiteral("y")) == std::nullopt);  // 7999 + 2 + 1 = 8002
    const QString full(7997, QLatin1Char('a'));
    EXPECT_TRUE(Brief::apply(edit, full));  // 7997 + 2 + 1 = 8000
    EXPECT_FALSE(Brief::apply(edit, full + QLatin1Char('a')));
    // Characters are graphemes: an accented letter written with a combining mark counts once.
    const QString combining = QString(7997, QChar(u'e')).replace(QChar(u'e'), QStringLiteral("e\u0301"));
    EXPECT_TRUE(Brief::apply(edit, combining));
}

TEST(BriefInsert, IntoAnEmptyBriefAndAfterTheLastLineOfASection) {
    EXPECT_EQ(Brief::insertLine(QStringLiteral("- x"), Brief::learnedHeading, QString()),
              QStringLiteral("## What Kiv learned\n- x"));
    EXPECT_EQ(Brief::insertLine(QStringLiteral("- x"), QStringLiteral("Notes"), lines({"## Notes", "- a", "", "", "## Other"})),
              lines({"## Notes", "- a", "- x", "", "", "## Other"}));
    EXPECT_EQ(Brief::addBullet(QStringLiteral("x"), Brief::learnedHeading, QStringLiteral("## what kiv learned")),
              QStringLiteral("## what kiv learned\n- x"));
    EXPECT_EQ(Brief::insertLine(QStringLiteral("- x"), QStringLiteral("New"), QStringLiteral("Lead\n\n")),
              QStringLiteral("Lead\n\n## New\n- x"));
}

TEST(BriefRemove, DropsAHeadingLeftEmpty) {
    EXPECT_EQ(Brief::removeBullet(QStringLiteral("x"), lines({"## Notes", "- x", "", "## Other", "- y"})),
              QStringLiteral("## Other\n- y"));
    EXPECT_EQ(Brief::removeBullet(QStringLiteral("x"), lines({"## Notes", "- x", "- z"})), QStringLiteral("## Notes\n- z"));
    EXPECT_EQ(Brief::removeBullet(QStringLiteral("q"), QStringLiteral(" untouched \n")), QStringLiteral(" untouched \n"));
}

TEST(BriefTemplates, FoundOnlyUnderTemplates) {
    const QString brief = lines({"## Templates", "### Weekly review", "## Other", "### Weekly review"});
    const std::optional<BriefRange> range = Brief::templateRange(QStringLiteral("weekly review"), brief);
    ASSERT_TRUE(range);
    EXPECT_EQ(brief.mid(range->start, range->end - range->start), QStringLiteral("### Weekly review"));
    EXPECT_FALSE(Brief::templateRange(QStringLiteral("weekly review"), lines({"## Other", "### Weekly review"})));
}

TEST(BriefMentions, LongestNameWinsAndWordsMustBeWhole) {
    const QString text = QStringLiteral("Do the weekly review");
    const auto found = Brief::mentions({QStringLiteral("review"), QStringLiteral("Weekly review")}, text);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].first, QStringLiteral("Weekly review"));
    EXPECT_EQ(text.mid(found[0].second.start, found[0].second.end - found[0].second.start), QStringLiteral("weekly review"));
    EXPECT_TRUE(Brief::mentions({QStringLiteral("review")}, QStringLiteral("reviewing")).isEmpty());
    EXPECT_EQ(Brief::mentions({QStringLiteral("review")}, QStringLiteral("(review)")).size(), 1);
}

TEST(BriefClip, WholeCharactersWithinTheByteBudget) {
    EXPECT_EQ(Brief::clip(QStringLiteral("héllo"), 2), QStringLiteral("h"));
    EXPECT_EQ(Brief::clip(QStringLiteral("héllo"), 0), QString());
    EXPECT_EQ(Brief::clip(QStringLiteral("héllo"), 6), QStringLiteral("héllo"));
    EXPECT_EQ(Brief::clip(QStringLiteral("e\u0301x"), 2), QString()) << "a grapheme is never split";
}

}  // namespace
}  // namespace qiro
