// Requests read without a model: the local recovery answers (in their order),
// the day-plan request and the restore request.

#include "QiroCore/Assistant/TalkDaySchedule.h"
#include "QiroCore/Assistant/TalkRequestRecovery.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace TalkRequestRecovery;

TEST(Recovery, NormalisedRequest) {
    EXPECT_EQ(normalizedRequest(QStringLiteral("  Could you show me all of them?  ")), QStringLiteral("show me all of them"));
    EXPECT_EQ(normalizedRequest(QStringLiteral("Please, what can you do?")), QStringLiteral("please, what can you do"));
    EXPECT_EQ(normalizedRequest(QStringLiteral("\u201CRestore the task I\u2019m…\u201D")),
              QStringLiteral("restore the task i'm"));
    EXPECT_EQ(helpText().size(), 255);
}

TEST(Recovery, CasesInOrder) {
    using C = Case;
    struct Row {
        const char* words;
        bool confirmsWaitingChange;  // the owner's reading: a plain yes while a change waits
        C expected;
    };
    const Row rows[] = {
        {"What can you do?", false, C::help},
        {"Please, what can you do?", false, C::none},
        {"Can you tell me what you can do", false, C::none},
        {"plan my day", false, C::daySchedule},
        {"yes", true, C::confirm},
        {"yes", false, C::none},
        {"make it a subtask of Budget", false, C::refusal},
        {"add a subtask to Budget", false, C::none},
        {"set a deadline for Friday", false, C::refusal},
        {"Restore the task I just deleted", false, C::restore},
        {"bring back my last task that i deleted.", false, C::restore},
        {"Could you show me all of them?", false, C::showAll},
        {"show all these tasks", false, C::showAll},
        {"show me everything", false, C::none},
    };
    for (const Row& r : rows)
        EXPECT_EQ(decide(QString::fromUtf8(r.words), r.confirmsWaitingChange).which, r.expected) << r.words;
    EXPECT_EQ(decide(QStringLiteral("set a deadline for Friday"), false).answer,
              QStringLiteral("Tasks have a due date, but no separate deadline field."));
}

TEST(Recovery, RefusalAnswersByRule) {
    const std::pair<const char*, const char*> rows[] = {
        {"move it so it's a subtask of Budget", "Talk cannot move existing tasks under another task yet. Use the task's indent or move action."},
        {"remind me when I get home", "Talk can't set location reminders. Give a date and time instead."},
        {"make the label urgent red", "Labels have no color or favorite setting."},
        {"let kiv use public search", "I can't change Kiv's access through Talk. Open /settings to review access."},
        {"give kiv's access to everything", "I can't change Kiv's access through Talk. Open /settings to review access."},
        {"search my comments for the invoice", "Talk can't search comments or Kiv's results. I can search task titles and descriptions."},
    };
    for (const auto& [words, answer] : rows)
        EXPECT_EQ(refusalAnswer(QString::fromUtf8(words)), QString::fromUtf8(answer)) << words;
    EXPECT_FALSE(refusalAnswer(QStringLiteral("remind me at 5pm")));
    EXPECT_FALSE(refusalAnswer(QStringLiteral("Deadlines are fine")));  // "deadlines" is another word
}

TEST(DayScheduleRequest, RecognisesPlanningWordsOnly) {
    const char* requests[] = {
        "Plan my day.",
        "please place all of my tasks for today on the day planner!",
        "plan my day including kiv\u2019s tasks",
        "schedule them and agent-held tasks",
        "Could you plcace the tasks onto my calendar please",
        "block out my day",
    };
    for (const char* words : requests)
        EXPECT_TRUE(TalkDaySchedule::isDayScheduleRequest(QString::fromUtf8(words))) << words;
    const char* others[] = {"plan my week", "plan the day after tomorrow", "plan", "what should I do today?"};
    for (const char* words : others)
        EXPECT_FALSE(TalkDaySchedule::isDayScheduleRequest(QString::fromUtf8(words))) << words;
}

}  // namespace
}  // namespace qiro
