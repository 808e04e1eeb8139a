// Proposed rewrites of a brief, About me or a description: add or replace from
// the owner's words, the lead-in, nothing added twice, the limits.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkInstructionEdits.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using namespace TalkInstructionEdits;

TEST(InstructionEdits, AddOrReplaceFromTheOwnersWords) {
    EXPECT_TRUE(isAddRequest(QStringLiteral("remember that I like tea")));
    EXPECT_TRUE(isAddRequest(QStringLiteral("keep in mind I'm vegan")));
    EXPECT_FALSE(isAddRequest(QStringLiteral("replace it and also add this")));
    EXPECT_FALSE(isAddRequest(QStringLiteral("set my about me to: likes tea")));
    EXPECT_TRUE(isAddRequest(QStringLiteral("set my about me. Add: likes tea")));  // a full stop breaks change-to
    EXPECT_FALSE(isAddRequest(QStringLiteral("about me: tea")));
}

TEST(InstructionEdits, LeadInsComeOff) {
    EXPECT_EQ(stripLeadIn(QStringLiteral("  remember that I like tea ")), QStringLiteral("I like tea"));
    EXPECT_EQ(stripLeadIn(QStringLiteral("please note: meetings start at 9")), QStringLiteral("Meetings start at 9"));
    EXPECT_EQ(stripLeadIn(QStringLiteral("Add to my Home brief \u2013 water on Mondays")), QStringLiteral("Water on Mondays"));
    EXPECT_EQ(stripLeadIn(QStringLiteral("Remember:")), QStringLiteral("Remember:"));
    EXPECT_EQ(stripLeadIn(QStringLiteral("noted already")), QStringLiteral("noted already"));
}

TEST(InstructionEdits, CombinationNeverAddsTwice) {
    const QString add = QStringLiteral("also remember this");
    EXPECT_EQ(combineInstructionText(QStringLiteral("new text"), QStringLiteral("replace it"), QStringLiteral("old"),
                                     QStringLiteral(" ")),
              QStringLiteral("new text"));
    EXPECT_EQ(combineInstructionText(QStringLiteral("Likes cake."), add, QStringLiteral(" Likes tea. "), QStringLiteral(" ")),
              QStringLiteral("Likes tea. Likes cake."));
    EXPECT_EQ(combineInstructionText(QStringLiteral("LIKES TEA."), add, QStringLiteral("Likes tea.  "), QStringLiteral(" ")),
              QStringLiteral("Likes tea.  "));  // already there: the old text as it was
    EXPECT_EQ(combineInstructionText(QStringLiteral("Likes tea. Likes cake."), add, QStringLiteral("Likes tea."),
                                     QStringLiteral(" ")),
              QStringLiteral("Likes tea. Likes cake."));  // the model repeated the whole text
    EXPECT_EQ(combineInstructionText(QStringLiteral("remember that cake is good"), add, QString(), QStringLiteral(" ")),
              QStringLiteral("Cake is good"));
    EXPECT_EQ(combineInstructionText(QString(), add, QStringLiteral("Likes tea."), QStringLiteral(" ")), QString());
}

class Edits : public TalkStore {
protected:
    QUuid home, report;
    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        project(home).brief = QStringLiteral("Keep it tidy.");
        report = addTask(QStringLiteral("Report"), home);
        task(report).setDescription(QStringLiteral("Draft first."));
        doc.aboutMe = QString(495, u'a');
        open();
    }
    static TalkOperation op(A action, const QString& value, const QString& target = {}) {
        return TalkOperation(action, TalkOperation::Scope::named, target, value);
    }
};

TEST_F(Edits, AboutMeLimitRefusesAnAdditionAndCutsAReplacement) {
    EXPECT_EQ(failureOf([&] { makeInstructionEdit(op(A::settingsAbout, QStringLiteral("Likes tea.")), {},
                                                  QStringLiteral("add that I like tea"), *store); }),
              QStringLiteral("That would make About me too long. Shorten it first."));
    const InstructionEdit cut = makeInstructionEdit(op(A::settingsAbout, QString(600, u'b')), {},
                                                    QStringLiteral("replace my about me"), *store);
    EXPECT_EQ(cut.new_, QString(500, u'b'));
    EXPECT_EQ(cut.name, QStringLiteral("About me"));
    EXPECT_EQ(cut.old, QString(495, u'a'));
    EXPECT_EQ(cut.target, InstructionEdit::Target::about());
    // Exactly 500 after adding: accepted (495 + " " + 4 = 500).
    const InstructionEdit fits = makeInstructionEdit(op(A::settingsAbout, QStringLiteral("tea!")), {},
                                                     QStringLiteral("add tea!"), *store);
    EXPECT_EQ(fits.new_.size(), 500);
    // Blank replacement clears.
    EXPECT_EQ(makeInstructionEdit(op(A::settingsAbout, QStringLiteral("  \n")), {}, QStringLiteral("replace it"), *store).new_,
              QString());
}

TEST_F(Edits, BriefsAndDescriptions) {
    const InstructionEdit brief = makeInstructionEdit(op(A::projectBrief, QStringLiteral("Water on Mondays."), QStringLiteral("home")),
                                                      {}, QStringLiteral("add to the Home brief: water on Mondays"), *store);
    EXPECT_EQ(brief.target, InstructionEdit::Target::brief(home));
    EXPECT_EQ(brief.name, QStringLiteral("the Home brief"));
    EXPECT_EQ(brief.new_, QStringLiteral("Keep it tidy.\n\nWater on Mondays."));
    EXPECT_EQ(failureOf([&] { makeInstructionEdit(op(A::projectBrief, QStringLiteral("x"), QStringLiteral("Inbox")), {},
                                                  QStringLiteral("add x"), *store); }),
              QStringLiteral("The Inbox has no brief. Choose a project."));
    EXPECT_EQ(failureOf([&] { makeInstructionEdit(op(A::projectBrief, QString(8001, u'c'), QStringLiteral("Home")), {},
                                                  QStringLiteral("append this"), *store); }),
              QStringLiteral("That would make the Home brief too long. Shorten it first."));

    const InstructionEdit description =
        makeInstructionEdit(op(A::taskDescription, QStringLiteral("Then send.")), {report}, QStringLiteral("add then send"), *store);
    EXPECT_EQ(description.name, QStringLiteral("the description of \u201CReport\u201D"));
    EXPECT_EQ(description.new_, QStringLiteral("Draft first.\n\nThen send."));
    EXPECT_EQ(failureOf([&] { makeInstructionEdit(op(A::taskDescription, QStringLiteral("x")), {}, QStringLiteral("set it"), *store); }),
              QStringLiteral("Which task's description do you mean?"));
    EXPECT_EQ(failureOf([&] { makeInstructionEdit(op(A::taskDescription, QStringLiteral("x")), {report, home},
                                                  QStringLiteral("set it"), *store); }),
              QStringLiteral("Which task's description do you mean?"));

    EXPECT_EQ(currentInstructionText(InstructionEdit::Target::brief(home), *store), QStringLiteral("Keep it tidy."));
    EXPECT_EQ(currentInstructionText(InstructionEdit::Target::description(QUuid::createUuid()), *store), std::nullopt);
    EXPECT_EQ(currentInstructionText(InstructionEdit::Target::about(), *store), QString(495, u'a'));
}

}  // namespace
}  // namespace qiro::talktest
