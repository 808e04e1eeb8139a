// Equality, hashing, derived flags, labels and case lists of the plain records.

#include "ModelTestSupport.h"

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/Reminder.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace modeltest;

template <typename T>
T recoded(const T& v) {
    return T::fromJson(parseJson(writeJson(v.toJson())));
}

// MARK: Enumerations and labels

TEST(PriorityValue, FromRawOrderAndLabels) {
    EXPECT_FALSE(priorityFromRaw(0));
    EXPECT_FALSE(priorityFromRaw(5));
    EXPECT_FALSE(priorityFromRaw(-1));
    EXPECT_EQ(priorityFromRaw(1), Priority::p1);
    EXPECT_TRUE(Priority::p1 < Priority::p4);
    EXPECT_FALSE(Priority::p4 < Priority::p1);
    EXPECT_EQ(kAllPriorities.front(), Priority::p1);
    EXPECT_EQ(label(Priority::p1), QStringLiteral("P1"));
    EXPECT_EQ(label(Priority::p4), QStringLiteral("P4"));
}

TEST(TaskStatusValue, OnlyRawStringsMatch) {
    EXPECT_EQ(taskStatusFromRaw(std::string_view("needs_approval")), TaskStatus::needsApproval);
    for (const char* raw : {"needsApproval", "Open", ""})
        EXPECT_FALSE(taskStatusFromRaw(std::string_view(raw))) << raw;
    EXPECT_EQ(rawValue(TaskStatus::needsApproval), "needs_approval");
}

TEST(ResultKind, TitlesAndRawValues) {
    EXPECT_EQ(title(TaskResult::Kind::prepPack), QStringLiteral("Prep"));
    EXPECT_EQ(title(TaskResult::Kind::draft), QStringLiteral("Draft reply"));
    EXPECT_EQ(rawValue(TaskResult::Kind::prepPack), "prep_pack");
    EXPECT_EQ(taskResultKindFromRaw("prep_pack"), TaskResult::Kind::prepPack);
    EXPECT_FALSE(taskResultKindFromRaw("prepPack"));
}

TEST(CommentAuthor, LabelsAndInitials) {
    EXPECT_EQ(label(Comment::Author::agent), QStringLiteral("Kiv"));
    EXPECT_EQ(label(Comment::Author::user), QStringLiteral("You"));
    EXPECT_EQ(initial(Comment::Author::agent), QStringLiteral("K"));
    EXPECT_EQ(initial(Comment::Author::user), QStringLiteral("Y"));
}

TEST(ProjectEnums, CaseLists) {
    std::vector<std::string_view> colours;
    for (ProjectColor c : kAllProjectColors)
        colours.push_back(rawValue(c));
    EXPECT_EQ(colours, (std::vector<std::string_view>{"sage", "sand", "blue", "lilac", "rose", "slate"}));
    std::vector<std::string_view> layouts;
    for (ProjectLayout l : kAllProjectLayouts)
        layouts.push_back(rawValue(l));
    EXPECT_EQ(layouts, (std::vector<std::string_view>{"list", "board", "calendar", "roadmap"}));
}

// MARK: Project and section

Project home() {
    return Project(kProjectID, QStringLiteral("Home"), ProjectColor::sage, 1, false, true);
}

TEST(ProjectValue, AbsentDiffersFromFalse) {
    Project withFalse = home();
    withFalse.collapsed = false;
    EXPECT_NE(home(), withFalse);
    EXPECT_NE(writeJson(home().toJson()), writeJson(withFalse.toJson()));
    EXPECT_EQ(recoded(withFalse), withFalse);
    EXPECT_EQ(recoded(home()), home());
}

TEST(ProjectValue, EveryFieldCounts) {
    Project briefed = home();
    briefed.brief = QStringLiteral("b");
    EXPECT_NE(home(), briefed);
    Project renamed = home();
    renamed.name = QStringLiteral("Work");
    EXPECT_NE(home(), renamed);
    Project negZero = home();
    negZero.childOrder = 0;
    Project posZero = negZero;
    posZero.childOrder = -0.0;
    EXPECT_EQ(negZero, posZero);
    EXPECT_EQ(hashOf(negZero), hashOf(posZero));
}

TEST(ProjectValue, EffectiveFlags) {
    Project p = home();
    EXPECT_EQ(p.effectiveLayout(), ProjectLayout::list);
    p.boardView = true;
    EXPECT_EQ(p.effectiveLayout(), ProjectLayout::board);
    p.layout = ProjectLayout::calendar;
    EXPECT_EQ(p.effectiveLayout(), ProjectLayout::calendar);
    EXPECT_FALSE(p.isArchived());
    p.archived = true;
    EXPECT_TRUE(p.isArchived());
    p.isInbox = true;
    EXPECT_FALSE(p.isArchived());
    EXPECT_FALSE(p.isCollapsed());
}

TEST(SectionValue, PlaceholderAndFlags) {
    const ProjectSection placeholder = ProjectSection::noSectionPlaceholder(kProjectID);
    EXPECT_EQ(placeholder.id, kProjectID);
    EXPECT_EQ(placeholder.projectID, kProjectID);
    EXPECT_EQ(placeholder.name, QStringLiteral("No section"));
    EXPECT_EQ(placeholder.order, -1);
    EXPECT_TRUE(placeholder.isPlaceholder());
    EXPECT_FALSE(placeholder.isCollapsed());
    EXPECT_FALSE(placeholder.isArchived());
    ProjectSection collapsedFalse = placeholder;
    collapsedFalse.collapsed = false;
    EXPECT_NE(placeholder, collapsedFalse);
}

// MARK: Comment, reminder, result, run

TEST(CommentValue, LearnedStateAndReceiptCount) {
    const LearnedLine line(QStringLiteral("l"), QStringLiteral("s"), LearnedLine::Home::brief,
                           LearnedLine::State::asked, std::nullopt);
    const Comment a(kOtherID, kTaskID, QStringLiteral("b"), Comment::Author::agent, Instant{1}, {}, {}, {}, line);
    Comment b = a;
    b.learned->state = LearnedLine::State::declined;
    EXPECT_NE(a, b);
    Comment c = a;
    c.resultReceipt = TaskResult(TaskResult::Kind::links, {}, {}, {}, {}, Instant{}, {}, {});
    EXPECT_NE(a, c);
    EXPECT_EQ(recoded(c), c);
    EXPECT_EQ(hashOf(a), hashOf(Comment(a)));
}

TEST(CommentValue, ActorComesAfterLearnedInTheInitializer) {
    const Comment c(kOtherID, kTaskID, QStringLiteral("b"), Comment::Author::user, Instant{1}, std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt, QStringLiteral("actor"));
    EXPECT_EQ(c.actor, QStringLiteral("actor"));
    EXPECT_FALSE(c.learned.has_value());
}

TEST(ReminderValue, KindEquality) {
    EXPECT_NE(Reminder::Kind::relative(30), Reminder::Kind::absolute(Instant{30}));
    EXPECT_EQ(recoded(Reminder::Kind::relative(30)), Reminder::Kind::relative(30));
    EXPECT_NE(Reminder::Kind::relative(30), Reminder::Kind::relative(31));
    const Reminder plain(kOtherID, kTaskID, Reminder::Kind::relative(5));
    Reminder snoozeFalse = plain;
    snoozeFalse.isSnooze = false;
    EXPECT_NE(plain, snoozeFalse);
    EXPECT_NE(writeJson(plain.toJson()), writeJson(snoozeFalse.toJson()));
    EXPECT_EQ(recoded(snoozeFalse), snoozeFalse);
}

TEST(TaskResultValue, AbsentAndEmptyDiffer) {
    TaskResult r(TaskResult::Kind::summary, QStringLiteral("n"), QStringLiteral("b"), {}, {}, Instant{1}, {}, {});
    TaskResult withSources = r;
    withSources.sources = OpenRouterSources{};
    EXPECT_NE(r, withSources);
    EXPECT_NE(writeJson(r.toJson()), writeJson(withSources.toJson()));
    TaskResult later = r;
    later.at = Instant{1.0001};
    EXPECT_NE(r, later);
    TaskResult stopped = r;
    stopped.handoffStopped = false;
    EXPECT_EQ(recoded(stopped).handoffStopped, false);
    const Json minimal = r.toJson();
    EXPECT_EQ(minimal.size(), 4u);
}

TEST(DirectRunValue, InitializerAndEquality) {
    const DirectRun run(kOtherID, kTaskID, DirectRun::Mode::openRouter, QStringLiteral("m"));
    EXPECT_EQ(run.state, DirectRun::State::working);
    EXPECT_EQ(run.turns, 0);
    EXPECT_FALSE(run.spentMicros || run.heldMicros || run.limitMicros || run.atLimit || run.startedAt);
    DirectRun other = run;
    EXPECT_EQ(hashOf(other), hashOf(run));
    other.partialText = QStringLiteral("x");
    EXPECT_NE(other, run);
    DirectRun atLimitFalse = run;
    atLimitFalse.atLimit = false;
    EXPECT_NE(atLimitFalse, run);
    EXPECT_EQ(recoded(atLimitFalse), atLimitFalse);
}

TEST(DirectRunValue, DriverReadsOfMoneyFields) {
    DirectRun run(kOtherID, kTaskID, DirectRun::Mode::openRouter, std::nullopt);
    EXPECT_EQ(run.spentOrZero(), 0);
    EXPECT_EQ(run.heldOrZero(), 0);
    EXPECT_EQ(run.limitOrDefault(), 500'000);
    run.spentMicros = -20;
    run.heldMicros = 7;
    run.limitMicros = 0;
    EXPECT_EQ(run.spentOrZero(), 0);
    EXPECT_EQ(run.heldOrZero(), 7);
    EXPECT_EQ(run.limitOrDefault(), 0);
}

}  // namespace
}  // namespace qiro
