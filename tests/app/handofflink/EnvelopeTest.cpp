// The envelope: comments, dues in several zones, fitting the context, words.

#include "LinkRig.h"

#include "QiroCore/Foundation/Text.h"

namespace qiro::test {
namespace {

using EnvelopeTest = LinkRigTest;

TEST_F(EnvelopeTest, CommentsAreTheLastThirtyWithinTheBudget) {
    const QUuid id = rig.addTask(QStringLiteral("Many"));
    for (int i = 0; i < 40; ++i) rig.addComment(id, QStringLiteral("c%1").arg(i));
    rig.store->addComment(QStringLiteral("system"), id, std::nullopt, Comment::Author::agent, std::nullopt,
                          std::nullopt, std::nullopt, true);
    rig.store->addComment(QStringLiteral("from Kiv"), id, std::nullopt, Comment::Author::agent);
    const QList<AgentNote> notes = model.agentNotes(id);
    ASSERT_EQ(notes.size(), 30);
    EXPECT_EQ(notes.first().text, QStringLiteral("c11"));
    EXPECT_EQ(notes.last(), (AgentNote{QStringLiteral("qiro"), QStringLiteral("from Kiv")}));
    EXPECT_EQ(notes[0].author, QStringLiteral("owner"));

    // 2,500 characters are cut to 2,000; the first that does not fit ends the walk.
    const QUuid big = rig.addTask(QStringLiteral("Big"));
    rig.addComment(big, QStringLiteral("small and old"));
    rig.addComment(big, QString(3000, QLatin1Char('a')));
    for (int i = 0; i < 3; ++i) rig.addComment(big, QString(2500, QLatin1Char('b')));
    const QList<AgentNote> cut = model.agentNotes(big);
    ASSERT_EQ(cut.size(), 3);
    EXPECT_EQ(cut[0].text.size(), 2000);
}

TEST_F(EnvelopeTest, BriefIsCutThenDroppedThenAboutMe) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    rig.store->setProjectBrief(project, QString::fromUtf8("\xC3\xA9").repeated(15000));  // 30,000 bytes
    const QUuid id = rig.addTask(QStringLiteral("Fit"), std::nullopt, project);
    auto [envelope, context] = model.makeAgentEnvelope(rig.task(id), AgentCommand::newIdentifier());
    ASSERT_TRUE(envelope.brief.has_value());
    const qint64 remaining = AppModel::remainingBytes(envelope);
    EXPECT_GE(remaining, 0);
    EXPECT_LE(remaining, 64 + 2);  // cut at the margin, whole characters only
    EXPECT_EQ(context.text(KivContext::Kind::brief), *envelope.brief);
    EXPECT_EQ(envelope.project, QStringLiteral("Home"));

    // An envelope too big even without a brief loses About me, and its layer.
    AgentEnvelope huge = envelope;
    huge.title = QString(24000, QLatin1Char('t'));
    KivContext layers = context;
    layers.layers.append(KivContext::Layer{KivContext::Kind::about, QStringLiteral("About me"), QStringLiteral("me"), 2,
                                           QStringLiteral("0000000000000000")});
    model.fitEnvelopeContext(huge, layers);
    EXPECT_FALSE(huge.brief.has_value());
    EXPECT_FALSE(huge.about.has_value());
    EXPECT_FALSE(layers.layer(KivContext::Kind::about).has_value());
    EXPECT_FALSE(layers.layer(KivContext::Kind::brief).has_value());
}

TEST_F(EnvelopeTest, WordsLeaveOutProjectAndComments) {
    const QUuid a = rig.addTask(QStringLiteral("Same"));
    const QUuid b = rig.addTask(QStringLiteral("Same"), std::nullopt, rig.addProject(QStringLiteral("Work")));
    rig.addComment(b, QStringLiteral("note"));
    EXPECT_EQ(model.handoffWords(rig.task(a)), model.handoffWords(rig.task(b)));
    auto [envelope, context] = model.makeAgentEnvelope(rig.task(a), AgentCommand::newIdentifier());
    EXPECT_FALSE(envelope.project.has_value());  // the Inbox is a project of the store, but has no brief
    EXPECT_EQ(envelope.notes, QString());
}

struct DueCase {
    const char* zone;
    const char* local;  // the due's instant, as that zone's wall time
    bool hasTime;
    const char* expected;
};

class DueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueTest, AllDayDuesUseTheOwnersDayAndTimedDuesUTC) {
    const DueCase c = GetParam();
    LinkRig env(QString::fromLatin1(c.zone));
    const QDateTime local = QDateTime::fromString(QString::fromLatin1(c.local), Qt::ISODate);
    QDateTime zoned(local.date(), local.time(), QTimeZone(QByteArray(c.zone)));
    const Due due(Instant::fromDateTime(zoned), c.hasTime, QString(), false);
    EXPECT_EQ(env.rig.model->agentDueString(due), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DueTest,
    ::testing::Values(DueCase{"Europe/Berlin", "2025-03-14T00:00:00", false, "2025-03-14"},
                      DueCase{"Pacific/Auckland", "2025-03-14T00:00:00", false, "2025-03-14"},
                      DueCase{"America/Los_Angeles", "2025-03-14T00:00:00", false, "2025-03-14"},
                      DueCase{"America/Los_Angeles", "2025-03-14T18:00:00", true, "2025-03-15T01:00:00Z"},
                      DueCase{"Pacific/Auckland", "2025-03-14T09:30:00", true, "2025-03-13T20:30:00Z"}));

}  // namespace
}  // namespace qiro::test
