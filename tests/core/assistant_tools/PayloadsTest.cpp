// Payload checks: proposals held against what the owner literally typed.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkPayloads.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using S = TalkOperation::Scope;
using namespace TalkPayloads;

class Payloads : public TalkStore {
protected:
    QUuid home, plan, report, reportTask;
    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        plan = addProject(QStringLiteral("The Plan"));
        reportTask = addTask(QStringLiteral("Report"));
        doc.labels = {QStringLiteral("urgent")};
        open();
    }
    TalkIntent intentOf(std::initializer_list<TalkOperation> operations) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations = operations;
        return intent;
    }
    static TalkOperation op(A action, const QString& value = {}) { return TalkOperation(action, S::last, {}, value); }
    TalkIntent complete(const TalkIntent& intent, const QString& words) {
        return completePayload(intent, ownerWords(words), context());
    }
    QString failure(const TalkIntent& intent, const QString& words) {
        try {
            completePayload(intent, ownerWords(words), context());
        } catch (const TalkToolFailure& f) {
            return f.message();
        }
        return QStringLiteral("(no failure)");
    }
};

TEST_F(Payloads, SubtaskCountsAndTitles) {
    TalkOperation two = op(A::taskSubtask);
    two.values = {QStringLiteral("Buy milk"), QStringLiteral("Call Ann")};
    EXPECT_EQ(failure(intentOf({two}), QStringLiteral("add three subtasks")),
              QStringLiteral("The subtask count doesn't match. Which titles should I add?"));
    TalkOperation three = two;
    three.values.append(QStringLiteral(" Pay "));
    EXPECT_EQ(complete(intentOf({three}), QStringLiteral("add three subtasks")).operations.front().values,
              (QStringList{QStringLiteral("Buy milk"), QStringLiteral("Call Ann"), QStringLiteral("Pay")}));
    // "twelve" is no count word: no count, no question.
    EXPECT_NO_THROW(complete(intentOf({two}), QStringLiteral("create twelve subtasks")));
    EXPECT_EQ(failure(intentOf({two}), QStringLiteral("create 12 subtasks")),
              QStringLiteral("The subtask count doesn't match. Which titles should I add?"));

    TalkOperation repeat = op(A::taskSubtask, QStringLiteral("A"));
    repeat.values = {QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_EQ(complete(intentOf({repeat}), QStringLiteral("add subtasks A and B")).operations.front().values,
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(complete(intentOf({repeat}), QStringLiteral("add three subtasks")).operations.front().values,
              (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(Payloads, Reminders) {
    TalkOperation reminder = op(A::taskReminderAdd, QStringLiteral("tomorrow 8am"));
    TalkIntent two = complete(intentOf({reminder}), QStringLiteral("remind me about the report 2 hours before"));
    EXPECT_EQ(two.operations.front().number, 120);
    EXPECT_EQ(two.operations.front().value, QString());
    TalkIntent five = complete(intentOf({op(A::taskReminderAdd)}), QStringLiteral("remind me about the report at 5pm"));
    EXPECT_EQ(five.operations.front().value, QStringLiteral("5pm"));
    EXPECT_EQ(failure(intentOf({op(A::taskReminderAdd)}), QStringLiteral("remind me about the report")),
              QStringLiteral("When should I remind you? Give a date and time or minutes before the due time."));
    EXPECT_EQ(complete(intentOf({op(A::taskReminderAdd)}), QStringLiteral("remind me about the report before it's due"))
                  .operations.front()
                  .number,
              0);
    TalkOperation disagree = op(A::taskReminderAdd, QStringLiteral("5pm"));
    disagree.reminder = QStringLiteral("6pm");
    EXPECT_EQ(failure(intentOf({disagree}), QStringLiteral("set a reminder")),
              QStringLiteral("The reminder dates disagree. When should I remind you?"));
    TalkOperation offsets = op(A::taskReminderAdd);
    offsets.number = 10;
    offsets.reminderOffset = 15;
    EXPECT_EQ(failure(intentOf({offsets}), QStringLiteral("set a reminder before")),
              QStringLiteral("The reminder offsets disagree. How many minutes before?"));
    offsets.number = 0;
    const TalkOperation moved = complete(intentOf({offsets}), QStringLiteral("set a reminder")).operations.front();
    EXPECT_EQ(moved.number, 15);
    EXPECT_EQ(moved.reminderOffset, -1);
}

TEST_F(Payloads, MovePhraseDueFromTheOwnersWords) {
    TalkOperation due = op(A::taskDue, QStringLiteral("next monday"));
    due.due = QStringLiteral("monday");
    auto value = [&](const char* words) {
        return complete(intentOf({due}), QString::fromUtf8(words)).operations.front();
    };
    EXPECT_EQ(value("move the dentist to friday and make them p1").value, QStringLiteral("friday"));
    EXPECT_EQ(value("move the dentist to friday and make them p1").due, QString());
    EXPECT_EQ(value("move the call to mom to friday").value, QStringLiteral("friday"));
    EXPECT_EQ(value("move it to friday and then monday").value, QStringLiteral("next monday"));
}

TEST_F(Payloads, NoTaskCreatedWhereTheOwnerAskedForAChange) {
    TalkOperation create = op(A::taskCreate, QStringLiteral("Review report"));
    EXPECT_EQ(failure(intentOf({create}), QStringLiteral("change the due date of the report")),
              QStringLiteral("That asks to change an existing task. No task was created; please specify the change."));
    EXPECT_EQ(failure(intentOf({create}), QStringLiteral("make the report a subtask of planning")),
              QStringLiteral("Talk cannot move an existing task under another task. No task was created."));
    EXPECT_EQ(failure(intentOf({create}), QStringLiteral("the report needs a review")),
              QStringLiteral("That asks to change an existing task. No task was created; please specify the change."));
    EXPECT_NO_THROW(complete(intentOf({create}), QStringLiteral("please add a task call the bank")));
    EXPECT_NO_THROW(complete(intentOf({create}), QStringLiteral("remind me to call the bank")));
}

TEST_F(Payloads, NewTasksKeepOnlyWhatTheOwnerNamed) {
    TalkOperation milk = op(A::taskCreate, QStringLiteral("buy milk"));
    milk.due = QStringLiteral("tomorrow");
    milk.values = {QStringLiteral("urgent"), QStringLiteral("groceries")};
    milk.project = QStringLiteral("Home");
    milk.reminder = QStringLiteral("9am");
    TalkIntent intent = intentOf({milk});
    intent.date = QStringLiteral("2025-03-15");
    intent.to = QStringLiteral("2025-03-15");
    const TalkIntent kept = complete(intent, QStringLiteral("add a task buy milk tomorrow"));
    EXPECT_EQ(kept.operations.front().due, QStringLiteral("tomorrow"));
    EXPECT_EQ(kept.date, QStringLiteral("2025-03-15"));
    const TalkIntent bare = complete(intent, QStringLiteral("add a task buy milk"));
    const TalkOperation& b = bare.operations.front();
    EXPECT_EQ(b.due, QString());
    EXPECT_EQ(bare.date, QString());
    EXPECT_EQ(b.reminder, QString());
    EXPECT_EQ(bare.to, QString());
    EXPECT_TRUE(b.values.isEmpty());
    EXPECT_EQ(b.project, QString());
    const TalkOperation labelled = complete(intent, QStringLiteral("add milk to home, tag it urgent")).operations.front();
    EXPECT_EQ(labelled.values, QStringList{QStringLiteral("urgent")});
    EXPECT_EQ(labelled.project, QStringLiteral("Home"));
    milk.project = QStringLiteral("The Plan");
    EXPECT_EQ(complete(intentOf({milk}), QStringLiteral("add milk for the plan")).operations.front().project,
              QStringLiteral("The Plan"));

    TalkOperation iso = op(A::taskCreate, QStringLiteral("Dentist"));
    iso.due = QStringLiteral("2026-03-05 p2");
    const TalkOperation dated = complete(intentOf({iso}), QStringLiteral("add dentist due 2026-03-05")).operations.front();
    EXPECT_EQ(dated.due, QStringLiteral("3/5/2026"));
    EXPECT_EQ(dated.number, 2);
    EXPECT_EQ(complete(intentOf({iso}), QStringLiteral("add dentist")).operations.front().number, 0);
}

TEST_F(Payloads, CompletionsStopsAndAnswers) {
    EXPECT_EQ(complete(intentOf({op(A::taskComplete)}), QStringLiteral("complete the report forever")).operations.front().action,
              A::taskCompleteForever);
    const TalkIntent stopAll = complete(intentOf({op(A::agentStop)}), QStringLiteral("stop all tasks"));
    EXPECT_EQ(stopAll.operations.front().scope, S::query);
    EXPECT_EQ(stopAll.status, TalkIntent::Status::withAgent);
    EXPECT_EQ(complete(intentOf({op(A::agentStop)}), QStringLiteral("stop everything")).operations.front().scope, S::last);
    EXPECT_EQ(complete(intentOf({op(A::agentStart)}), QStringLiteral("stop the report")).operations.front().action,
              A::agentStop);

    // Reset: empty subtask and reopen operations beside the completion go.
    TalkIntent reset = intentOf({op(A::taskComplete), op(A::taskSubtask), op(A::taskUncomplete)});
    const TalkIntent cleaned = complete(reset, QStringLiteral("complete it and reset the checklist"));
    ASSERT_EQ(cleaned.operations.size(), 1);
    EXPECT_EQ(cleaned.operations.front().action, A::taskCompleteReset);

    // An answer with nothing to answer becomes a message to the agent.
    TalkOperation answer(A::agentAnswer, S::named, QStringLiteral("Report"), QStringLiteral("use the blue one"));
    EXPECT_EQ(complete(intentOf({answer}), QStringLiteral("tell it to use the blue one")).operations.front().action,
              A::agent_message);
}

TEST_F(Payloads, DescriptionsAndSchedules) {
    TalkOperation text = op(A::taskDescription, QStringLiteral("New text"));
    EXPECT_EQ(failure(intentOf({text}), QStringLiteral("clear its description")),
              QStringLiteral("Should I clear or replace the description?"));
    EXPECT_EQ(complete(intentOf({op(A::taskDescription)}), QStringLiteral("clear its description")).operations.front().value,
              QString());
    EXPECT_EQ(failure(intentOf({op(A::taskDescription)}), QStringLiteral("update the description")),
              QStringLiteral("What should the description be? Say clear its description to remove it."));
    TalkOperation notes = op(A::taskDescription);
    notes.notes = QStringLiteral("From notes");
    const TalkOperation moved = complete(intentOf({notes}), QStringLiteral("set the description")).operations.front();
    EXPECT_EQ(moved.value, QStringLiteral("From notes"));
    EXPECT_EQ(moved.notes, QString());
    notes.value = QStringLiteral("Other");
    EXPECT_EQ(failure(intentOf({notes}), QStringLiteral("set the description")),
              QStringLiteral("The description values disagree. What should the description be?"));

    TalkOperation repeat = op(A::taskRecurrence, QStringLiteral("every monday"));
    repeat.recurrence = QStringLiteral("Every Monday");
    EXPECT_EQ(complete(intentOf({repeat}), QStringLiteral("make it repeat")).operations.front().value,
              QStringLiteral("every monday"));
    repeat.recurrence = QStringLiteral("every friday");
    EXPECT_EQ(failure(intentOf({repeat}), QStringLiteral("make it repeat")),
              QStringLiteral("The repeating schedules disagree. Which schedule should I use?"));
    EXPECT_EQ(failure(intentOf({op(A::taskRecurrence, QStringLiteral("tomorrow"))}), QStringLiteral("make it repeat")),
              QStringLiteral("What repeating schedule should I use?"));
    TalkOperation start = op(A::taskRecurrence, QStringLiteral("every day"));
    start.start = QStringLiteral("whenever");
    EXPECT_EQ(failure(intentOf({start}), QStringLiteral("make it repeat")), QStringLiteral("Which start date should I use?"));
}

TEST_F(Payloads, PlacesTheOwnerNamed) {
    EXPECT_TRUE(ownerNamedPlace(QStringLiteral("The Plan"), QStringLiteral("add it to my plan")));
    EXPECT_FALSE(ownerNamedPlace(QStringLiteral("The Plan"), QStringLiteral("add it to the list")));
    EXPECT_FALSE(ownerNamedPlace(QStringLiteral("A"), QStringLiteral("a")));
    EXPECT_TRUE(mentionsExistingTask(QStringLiteral("about the REPORT"), *store));
    EXPECT_FALSE(mentionsExistingTask(QStringLiteral("about the reports"), *store));
}

}  // namespace
}  // namespace qiro::talktest
