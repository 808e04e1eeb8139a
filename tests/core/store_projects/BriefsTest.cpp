// About me and briefs: their limits, and learned lines kept, declined and
// taken back.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class BriefsTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"));
    TaskItem homeTask = task(home.id, QStringLiteral("Home task"));
    TaskItem inboxTask = task(Project::inboxID(), QStringLiteral("Inbox task"));
    Comment aboutLine = learned(homeTask.id(), QStringLiteral("Works late."), LearnedLine::Home::about);
    Comment briefLine = learned(homeTask.id(), QStringLiteral("Use the blue bin."), LearnedLine::Home::brief);
    Comment inboxLine = learned(inboxTask.id(), QStringLiteral("Likes lists."), LearnedLine::Home::brief);

    static Comment learned(const QUuid& taskID, const QString& line, LearnedLine::Home home) {
        Comment c = comment(taskID, QStringLiteral("Shall I remember this?"), at(2025, 3, 2), Comment::Author::agent);
        c.learned = LearnedLine(line, QStringLiteral("What Kiv learned"), home, LearnedLine::State::asked, std::nullopt);
        return c;
    }
    void SetUp() override {
        doc.projects = {home};
        doc.tasks = {homeTask, inboxTask};
        doc.comments = {aboutLine, briefLine, inboxLine};
        open();
    }
    LearnedLine lineOf(const Comment& c) const {
        for (const Comment& s : snap().comments) {
            if (s.id == c.id)
                return *s.learned;
        }
        ADD_FAILURE() << "comment missing";
        return {};
    }
    void setAbout(const QString& text) {
        store->setAboutMe(text);
    }
};

// MARK: About me

TEST_F(BriefsTest, AboutMeIsCutThenTrimmed) {
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"600 letters keep 500", QString(600, QLatin1Char('a')), QString(500, QLatin1Char('a'))},
        {"cut before trim", QString(10, QLatin1Char(' ')) + QString(495, QLatin1Char('b')),
         QString(490, QLatin1Char('b'))},
        {"graphemes, not code units", QString(499, QLatin1Char('c')) + QStringLiteral("\U0001F44D\U0001F3FDd"),
         QString(499, QLatin1Char('c')) + QStringLiteral("\U0001F44D\U0001F3FD")},
        {"only spaces clear it", QStringLiteral("   \n "), std::nullopt},
        {"trimmed", QStringLiteral("  Likes tea.  "), QStringLiteral("Likes tea.")},
    };
    for (const Case& c : cases) {
        store->setAboutMe(QStringLiteral("something else"));
        store->setAboutMe(c.text);
        EXPECT_EQ(snap().aboutMe, c.expected) << c.name;
        EXPECT_EQ(store->aboutMe(), c.expected.value_or(QString())) << c.name;
    }
}

TEST_F(BriefsTest, SettingTheSameAboutMeChangesNothing) {
    store->setAboutMe(QStringLiteral("Likes tea."));
    const auto before = mark();
    store->setAboutMe(QStringLiteral(" Likes tea. "));
    expectUnchanged(before);
    store->setAboutMe(QString());
    const auto cleared = mark();
    store->setAboutMe(QStringLiteral("  "));
    expectUnchanged(cleared);
}

// MARK: Briefs

TEST_F(BriefsTest, BriefIsCutThenTrimmed) {
    store->setBrief(QString(8005, QLatin1Char('x')), home.id);
    EXPECT_EQ(storedProject(home.id).brief, QString(8000, QLatin1Char('x')));

    store->setBrief(QString(7998, QLatin1Char('y')) + QStringLiteral("  zz"), home.id);
    EXPECT_EQ(storedProject(home.id).brief, QString(7998, QLatin1Char('y')));

    store->setBrief(QStringLiteral("  two words  "), home.id);
    EXPECT_EQ(storedProject(home.id).brief, QStringLiteral("two words"));

    store->setBrief(QString(8000, QLatin1Char(' ')) + QStringLiteral("text"), home.id);
    EXPECT_FALSE(storedProject(home.id).brief);
}

TEST_F(BriefsTest, BriefRefusalsChangeNothing) {
    store->setBrief(QStringLiteral("Keep it short."), home.id);
    const auto before = mark();
    store->setBrief(QStringLiteral("Keep it short.  "), home.id);
    store->setBrief(QStringLiteral("Inbox brief"), store->inbox().id);
    store->setBrief(QStringLiteral("x"), QUuid::createUuid());
    expectUnchanged(before);
    EXPECT_FALSE(store->inbox().brief);
}

// MARK: Learned lines

TEST_F(BriefsTest, KeepingALineInAboutMe) {
    EXPECT_TRUE(store->appendLearnedLine(aboutLine.id, homeTask.id(), LearnedLine::Home::about));
    EXPECT_EQ(snap().aboutMe, QStringLiteral("Works late."));
    EXPECT_EQ(lineOf(aboutLine).state, LearnedLine::State::added);
    EXPECT_EQ(lineOf(aboutLine).addedTo, LearnedLine::Home::about);
    EXPECT_FALSE(store->appendLearnedLine(aboutLine.id, homeTask.id(), LearnedLine::Home::about));

    setAbout(QStringLiteral("Likes tea."));
    EXPECT_TRUE(store->appendLearnedLine(briefLine.id, homeTask.id(), LearnedLine::Home::about));
    EXPECT_EQ(snap().aboutMe, QStringLiteral("Likes tea. Use the blue bin."));
}

TEST_F(BriefsTest, KeepingALineRefusedPastTheLimit) {
    setAbout(QString(490, QLatin1Char('a')));
    const auto before = mark();
    EXPECT_FALSE(store->appendLearnedLine(aboutLine.id, homeTask.id(), LearnedLine::Home::about));
    expectUnchanged(before);
    EXPECT_EQ(lineOf(aboutLine).state, LearnedLine::State::asked);
}

TEST_F(BriefsTest, KeepingALineInABrief) {
    store->setBrief(QStringLiteral("Lead.\n\n## What Kiv learned\n- Old line.\n\n## Other\n- x"), home.id);
    EXPECT_TRUE(store->appendLearnedLine(briefLine.id, homeTask.id(), LearnedLine::Home::brief));
    EXPECT_EQ(storedProject(home.id).brief,
              QStringLiteral("Lead.\n\n## What Kiv learned\n- Old line.\n- Use the blue bin.\n\n## Other\n- x"));
    EXPECT_EQ(lineOf(briefLine).addedTo, LearnedLine::Home::brief);
}

TEST_F(BriefsTest, KeepingALineAddsTheMissingHeading) {
    EXPECT_TRUE(store->appendLearnedLine(briefLine.id, homeTask.id(), LearnedLine::Home::brief));
    EXPECT_EQ(storedProject(home.id).brief, QStringLiteral("## What Kiv learned\n- Use the blue bin."));
}

TEST_F(BriefsTest, TheInboxHasNoBrief) {
    const auto before = mark();
    EXPECT_FALSE(store->appendLearnedLine(inboxLine.id, inboxTask.id(), LearnedLine::Home::brief));
    EXPECT_FALSE(store->appendLearnedLine(aboutLine.id, inboxTask.id(), LearnedLine::Home::about));  // other task
    expectUnchanged(before);
}

TEST_F(BriefsTest, DecliningOnlyAnAskedLine) {
    store->declineLearnedLine(aboutLine.id, homeTask.id());
    EXPECT_EQ(lineOf(aboutLine).state, LearnedLine::State::declined);
    const auto before = mark();
    store->declineLearnedLine(aboutLine.id, homeTask.id());
    store->declineLearnedLine(briefLine.id, inboxTask.id());
    expectUnchanged(before);
    EXPECT_FALSE(store->appendLearnedLine(aboutLine.id, homeTask.id(), LearnedLine::Home::about));
}

TEST_F(BriefsTest, TakingBackALineFromAboutMe) {
    setAbout(QStringLiteral("Likes tea."));
    ASSERT_TRUE(store->appendLearnedLine(aboutLine.id, homeTask.id(), LearnedLine::Home::about));
    store->undoLearnedLine(aboutLine.id, homeTask.id());
    EXPECT_EQ(snap().aboutMe, QStringLiteral("Likes tea."));
    EXPECT_EQ(lineOf(aboutLine).state, LearnedLine::State::asked);
    EXPECT_FALSE(lineOf(aboutLine).addedTo);

    setAbout(QString());
    ASSERT_TRUE(store->appendLearnedLine(aboutLine.id, homeTask.id(), LearnedLine::Home::about));
    store->undoLearnedLine(aboutLine.id, homeTask.id());
    EXPECT_FALSE(snap().aboutMe);
}

// Regression: taking back a line removed its words from everywhere in About me,
// cutting the owner's own sentences apart.
TEST_F(BriefsTest, TakingBackRemovesOnlyTheKeptLine) {
    Comment tea = learned(homeTask.id(), QStringLiteral("likes tea."), LearnedLine::Home::about);
    doc.comments = {tea};
    store.reset();
    open();
    setAbout(QStringLiteral("Dislikes tea.\nHe likes tea. at noon"));
    ASSERT_TRUE(store->appendLearnedLine(tea.id, homeTask.id(), LearnedLine::Home::about));
    EXPECT_EQ(snap().aboutMe, QStringLiteral("Dislikes tea.\nHe likes tea. at noon likes tea."));
    store->undoLearnedLine(tea.id, homeTask.id());
    EXPECT_EQ(snap().aboutMe, QStringLiteral("Dislikes tea.\nHe likes tea. at noon"));
}

TEST_F(BriefsTest, TakingBackALineFromABrief) {
    store->setBrief(QStringLiteral("Lead."), home.id);
    ASSERT_TRUE(store->appendLearnedLine(briefLine.id, homeTask.id(), LearnedLine::Home::brief));
    store->undoLearnedLine(briefLine.id, homeTask.id());
    EXPECT_EQ(storedProject(home.id).brief, QStringLiteral("Lead."));  // the emptied heading goes too
    EXPECT_EQ(lineOf(briefLine).state, LearnedLine::State::asked);

    ASSERT_TRUE(store->appendLearnedLine(briefLine.id, homeTask.id(), LearnedLine::Home::brief));
    store->setBrief(QString(), home.id);
    store->undoLearnedLine(briefLine.id, homeTask.id());
    EXPECT_FALSE(storedProject(home.id).brief);
    EXPECT_EQ(lineOf(briefLine).state, LearnedLine::State::asked);
}

TEST_F(BriefsTest, TakingBackALineThatIsNotKeptChangesNothing) {
    store->declineLearnedLine(briefLine.id, homeTask.id());
    const auto before = mark();
    store->undoLearnedLine(aboutLine.id, homeTask.id());  // asked
    store->undoLearnedLine(briefLine.id, homeTask.id());  // declined
    expectUnchanged(before);
}

}  // namespace
}  // namespace qiro
