// How stored assistant messages are shown against the live store, the reply
// text cleaning and relative day words (always in the store's calendar).

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Assistant/TalkPresentation.h"
#include "QiroCore/Assistant/TalkReplyText.h"

namespace qiro::talktest {
namespace {

using namespace TalkPresentation;
using TalkReplyText::cleanReplyText;
using TalkReplyText::relativeDayName;

class Presentation : public TalkStore {
protected:
    QUuid errands, finishedTask, waiting, tomorrow, yesterday, handed, undated;
    void SetUp() override {
        errands = addProject(QStringLiteral("Errands"));
        finishedTask = addTask(QStringLiteral("Buy milk"), errands);
        task(finishedTask).setCompletedAt(at(2025, 3, 13));
        task(finishedTask).setDue(dueOn(at(2025, 3, 1)));
        waiting = addTask(QStringLiteral("Answer Kiv"), errands);
        task(waiting).setUnread(true);
        tomorrow = addTask(QStringLiteral("Post letter"), errands);
        task(tomorrow).setDue(dueOn(at(2025, 3, 15)));
        yesterday = addTask(QStringLiteral("Return books"));
        task(yesterday).setDue(dueOn(at(2025, 3, 13)));
        handed = addTask(QStringLiteral("Research"));
        undated = addTask(QStringLiteral("Someday"));
        open();
    }
};

TEST_F(Presentation, SummaryCountsStatesInWords) {
    const TalkToolContext ctx = context();
    EXPECT_EQ(taskListSummary({finishedTask, waiting, tomorrow}, ctx),
              QStringLiteral("You have three Errands tasks: one is finished, one needs you, and one is due tomorrow."));
    EXPECT_EQ(taskListSummary({yesterday}, ctx), QStringLiteral("You have one Inbox task: one is overdue from yesterday."));
    EXPECT_EQ(taskListSummary({undated, handed}, ctx), QStringLiteral("You have two Inbox tasks: two are waiting for you."));
    EXPECT_EQ(taskListSummary({QUuid::createUuid()}, ctx), QStringLiteral("Those tasks are no longer here."));
    TalkToolContext working = context();
    working.handoffDrafts.insert(handed, TalkStore::working());
    working.handoffDrafts.insert(undated, TalkStore::takenBack());
    EXPECT_EQ(taskListSummary({handed, undated, yesterday}, working),
              QStringLiteral("You have three Inbox tasks: one is in progress, one is waiting for you, and one is overdue from "
                             "yesterday."));
    TalkToolContext both = context();
    both.needsYou = [](const TaskItem&) { return true; };
    EXPECT_EQ(taskListSummary({undated, handed}, both), QStringLiteral("You have two Inbox tasks: two need you."));
    EXPECT_EQ(spelledCount(21), QStringLiteral("twenty-one"));
}

TEST_F(Presentation, MessagesByKind) {
    const TalkToolContext ctx = context();
    Outcome owner;
    owner.owner = true;
    owner.text = QStringLiteral("task-ab \"quoted\"");
    owner.tasks = {undated, undated};
    EXPECT_EQ(presentOutcome(owner, ctx).text, owner.text);

    Outcome query;
    query.resultKind = QStringLiteral("query");
    query.tasks = {QUuid::createUuid(), QUuid::createUuid()};
    query.chips = {QUuid::createUuid()};
    const Outcome shownQuery = presentOutcome(query, ctx);
    EXPECT_EQ(shownQuery.text, QStringLiteral("No matching tasks."));
    EXPECT_EQ(shownQuery.tasks.size(), 2);
    EXPECT_EQ(shownQuery.chips.size(), 1);
    query.tasks = {tomorrow};
    query.field = TalkIntent::Field::due;
    EXPECT_EQ(presentOutcome(query, ctx).text, QStringLiteral("\u201CPost letter\u201D is due tomorrow."));

    Outcome action;
    action.resultKind = QStringLiteral("action");
    action.text = QStringLiteral("Archived Home.");
    action.entities = QList<TalkEntityRow>{
        TalkEntityRow::fresh(QStringLiteral("Project"), QStringLiteral("Home"), QStringLiteral("Project Archive")),
        TalkEntityRow::fresh(QStringLiteral("Project"), QStringLiteral("Work"), QStringLiteral("Something else"))};
    const Outcome shownAction = presentOutcome(action, ctx);
    EXPECT_EQ(shownAction.text, action.text);
    EXPECT_EQ(shownAction.entities->at(0).detail, QStringLiteral("Archived"));
    EXPECT_EQ(shownAction.entities->at(1).detail, QStringLiteral("Something else"));
}

TEST_F(Presentation, PlainListsBecomeALiveSummary) {
    const TalkToolContext ctx = context();
    Outcome plain;
    plain.text = QStringLiteral("I found these for you.");
    plain.tasks = {tomorrow, tomorrow};
    plain.chips = {tomorrow, undated, finishedTask, QUuid::createUuid()};
    plain.text = QStringLiteral("Look at someday and BUY MILK.");
    const Outcome shown = presentOutcome(plain, ctx);
    EXPECT_EQ(shown.tasks, QList<QUuid>{tomorrow});
    EXPECT_EQ(shown.chips, (QList<QUuid>{undated, finishedTask}));  // repeats, the gone one and unnamed ones dropped
    EXPECT_EQ(shown.text, QStringLiteral("You have one Errands task: one is due tomorrow."));

    plain.text = QStringLiteral("Added.");
    EXPECT_EQ(presentOutcome(plain, ctx).text, QStringLiteral("Added."));
    plain.text = QString::fromUtf8(" Started with the model on this computer. It can write text, but can't browse, watch "
                                   "pages or take external actions.");
    EXPECT_NE(presentOutcome(plain, ctx).text, plain.text.trimmed());  // not exactly the fixed text: summarised
    plain.text = TalkActions::startedLocallyText();
    EXPECT_EQ(presentOutcome(plain, ctx).text, TalkActions::startedLocallyText());

    Outcome choice;
    choice.resultKind = QStringLiteral("choice");
    choice.text = QStringLiteral("Which task do you mean? 1. task-ab");
    choice.tasks = {tomorrow, undated};
    EXPECT_EQ(presentOutcome(choice, ctx).text, QStringLiteral("Which task do you mean? 1. that task"));
    Outcome asking;
    asking.asksSomething = true;
    asking.text = QStringLiteral("Apply this change to 4 tasks?");
    asking.tasks = {tomorrow};
    EXPECT_EQ(presentOutcome(asking, ctx).text, asking.text);
}

TEST_F(Presentation, ReplyTextCleaning) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"Done for task-ab.", "Done for that task."},
        {"task-abc and Task-ab stay", "task-abc and Task-ab stay"},
        {"Due 2025-03-15 and 2025-03-13.", "Due tomorrow and yesterday."},
        {"Due 2025-02-30 now", "Due  now"},
        {"1.\nCall the bank\n2)", "Call the bank"},
        {"  \" ", ""},
        {"Yours. yours, Yourself", "waiting for you. yours, Yourself"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(cleanReplyText(QString::fromUtf8(r.in), now, store->calendar()), QString::fromUtf8(r.out)) << r.in;
}

TEST_F(Presentation, RelativeDaysInTheStoreCalendar) {
    const CivilCalendar& cal = store->calendar();
    EXPECT_EQ(relativeDayName(QStringLiteral("2025-03-14"), now, cal), QStringLiteral("today"));
    EXPECT_EQ(relativeDayName(QStringLiteral("2025-03-20"), now, cal), QStringLiteral("Thursday"));
    EXPECT_EQ(relativeDayName(QStringLiteral("2025-03-21"), now, cal), QStringLiteral("Friday, March 21"));
    EXPECT_EQ(relativeDayName(QStringLiteral("2025-03-08"), now, cal), QStringLiteral("Saturday"));
    EXPECT_EQ(relativeDayName(QStringLiteral("2025-03-07"), now, cal), QStringLiteral("Friday, March 7"));
    EXPECT_EQ(relativeDayName(QStringLiteral("2025-02-30"), now, cal), QString());
    EXPECT_EQ(relativeDayName(QString(), now, cal), QString());
    // Friday 23:30 in Berlin is still Friday in UTC; a due at 00:30 Saturday Berlin
    // is "tomorrow" for the store, whatever zone the process runs in.
    const Instant lateFriday = at(2025, 3, 14, 23, 30);
    EXPECT_EQ(relativeDayName(at(2025, 3, 15, 0, 30), lateFriday, cal), QStringLiteral("tomorrow"));
}

}  // namespace
}  // namespace qiro::talktest
