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
    const QList<AgentNote> notes = server.agentNotes(id);
    ASSERT_EQ(notes.size(), 30);
    EXPECT_EQ(notes.first().text, QStringLiteral("c11"));
    EXPECT_EQ(notes.last(), (AgentNote{QStringLiteral("qiro"), QStringLiteral("from Kiv")}));
    EXPECT_EQ(notes[0].author, QStringLiteral("owner"));

    // 2,500 characters are cut to 2,000; the first that does not fit ends the walk.
    const QUuid big = rig.addTask(QStringLiteral("Big"));
    rig.addComment(big, QStringLiteral("tiny"));
    rig.addComment(big, QString(2500, QLatin1Char('a')));
    for (int i = 0; i < 3; ++i) rig.addComment(big, QString(2500, QLatin1Char('b')));
    rig.addComment(big, QStringLiteral("c"));
    const QList<AgentNote> cut = server.agentNotes(big);
    ASSERT_EQ(cut.size(), 4);  // "a" no longer fits; "tiny" would, but the walk has stopped
    EXPECT_EQ(cut[0].text, QString(2000, QLatin1Char('b')));
    EXPECT_EQ(cut[3].text, QStringLiteral("c"));
}

TEST_F(EnvelopeTest, BriefIsCutThenDroppedThenAboutMe) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    rig.store->setProjectBrief(project, QString::fromUtf8("\xC3\xA9").repeated(4000));  // 8,000 bytes
    const QUuid id = rig.addTask(QStringLiteral("Fit"), std::nullopt, project);
    for (int i = 0; i < 3; ++i) rig.addComment(id, QString::fromUtf8("\xE2\x82\xAC").repeated(2000));  // 6,000 bytes each
    auto [envelope, context] = server.makeAgentEnvelope(rig.task(id), AgentCommand::newIdentifier());
    ASSERT_TRUE(envelope.brief.has_value());
    const qint64 remaining = ServerHandoffs::remainingBytes(envelope);
    EXPECT_GE(remaining, 64);
    EXPECT_LT(remaining, 64 + 2);  // cut at the margin, whole two-byte characters only
    EXPECT_LT(envelope.brief->size(), 4000);
    EXPECT_EQ(context.text(KivContext::Kind::brief), *envelope.brief);
    EXPECT_EQ(envelope.project, QStringLiteral("Home"));

    // An envelope too big even without a brief loses About me, and its layer.
    AgentEnvelope huge = envelope;
    huge.title = QString(24000, QLatin1Char('t'));
    KivContext layers = context;
    layers.layers.append(KivContext::Layer{KivContext::Kind::about, QStringLiteral("About me"), QStringLiteral("me"), 2,
                                           QStringLiteral("0000000000000000")});
    server.fitEnvelopeContext(huge, layers);
    EXPECT_FALSE(huge.brief.has_value());
    EXPECT_FALSE(huge.about.has_value());
    EXPECT_FALSE(layers.layer(KivContext::Kind::about).has_value());
    EXPECT_FALSE(layers.layer(KivContext::Kind::brief).has_value());
}

TEST_F(EnvelopeTest, WordsLeaveOutProjectAndComments) {
    const QUuid a = rig.addTask(QStringLiteral("Same"));
    const QUuid b = rig.addTask(QStringLiteral("Same"), std::nullopt, rig.addProject(QStringLiteral("Work")));
    rig.addComment(b, QStringLiteral("note"));
    EXPECT_EQ(server.handoffWords(rig.task(a)), server.handoffWords(rig.task(b)));
    auto [envelope, context] = server.makeAgentEnvelope(rig.task(a), AgentCommand::newIdentifier());
    EXPECT_EQ(envelope.notes, QString());
    EXPECT_TRUE(envelope.comments.has_value() && envelope.comments->isEmpty());
}

}  // namespace
}  // namespace qiro::test
