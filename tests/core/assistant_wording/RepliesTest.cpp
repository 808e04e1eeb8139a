// The program's own reply sentences, their merging, confirmation questions and
// action labels.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkReplies.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using S = TalkOperation::Scope;
using namespace TalkReplies;

class Replies : public TalkStore {
protected:
    QUuid home, bills, pay, water, call, gone;
    Snapshot before;
    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        bills = addSection(home, QStringLiteral("Bills"));
        pay = addTask(QStringLiteral("Pay rent"), home);
        task(pay).setSectionID(bills);
        task(pay).setDue(Due(at(2025, 3, 15, 14, 30), true, QStringLiteral("tomorrow 2:30pm"), false));
        water = addTask(QStringLiteral("Water plants"), home);
        call = addTask(QStringLiteral("Call mom"));
        gone = QUuid::createUuid();
        open();
        before = store->snapshot();
        // A task only the document before the change knows (deleted by it).
        before.tasks.append(TaskItem(gone, QStringLiteral("Old task"), {}, Priority::p4, Project::inboxID(), std::nullopt,
                                     {}, std::nullopt, at(2025, 3, 1), 1, 1));
    }
    QString sentence(A action, const QList<QUuid>& tasks, const std::function<void(TalkOperation&)>& edit = {},
                     const QList<TalkEntityRow>& rows = {}) {
        TalkOperation op(action, S::last, QString(), QString());
        if (edit)
            edit(op);
        return replySentence(op, tasks, rows, before, *store);
    }
};

TEST_F(Replies, TaskPhrasesAndPieces) {
    EXPECT_EQ(taskPhrase({pay}, before, *store), QStringLiteral("Pay rent"));
    EXPECT_EQ(taskPhrase({pay, water}, before, *store), QStringLiteral("Pay rent and Water plants"));
    EXPECT_EQ(taskPhrase({pay, water, gone}, before, *store), QStringLiteral("Pay rent, Water plants, and Old task"));
    EXPECT_EQ(taskPhrase({pay, water, call, gone}, before, *store), QStringLiteral("4 tasks"));
    EXPECT_EQ(taskPhrase({QUuid::createUuid()}, before, *store), QStringLiteral("that task"));
    EXPECT_EQ(taskPhrase({}, before, *store), QStringLiteral("0 tasks"));
    EXPECT_EQ(labelPhrase({QStringLiteral(" @@home@ "), QStringLiteral("errands")}), QStringLiteral("@home and @errands"));
    const std::pair<std::int64_t, const char*> durations[] = {{60, "an hour"}, {180, "3 hours"}, {1, "1 minute"},
                                                              {90, "90 minutes"}, {0, "0 minutes"}, {-60, "-60 minutes"}};
    for (const auto& [minutes, words] : durations)
        EXPECT_EQ(durationWords(minutes), QString::fromUtf8(words)) << minutes;
    EXPECT_EQ(capitalizedFirst(QStringLiteral("that task")), QStringLiteral("That task"));
    EXPECT_EQ(capitalizedFirst(QStringLiteral("3 tasks")), QStringLiteral("3 tasks"));
    EXPECT_EQ(dueWords(*store->task(pay)->due(), *store), QStringLiteral("tomorrow at 2:30\u202FPM"));
}

TEST_F(Replies, SentencesByAction) {
    EXPECT_EQ(sentence(A::taskComplete, {pay}), QStringLiteral("Completed Pay rent."));
    EXPECT_EQ(sentence(A::taskDue, {pay}), QStringLiteral("Moved Pay rent to tomorrow at 2:30\u202FPM."));
    EXPECT_EQ(sentence(A::taskDue, {water}), QStringLiteral("Took the date off Water plants."));
    EXPECT_EQ(sentence(A::taskDue, {gone}, [](TalkOperation& o) { o.value = QStringLiteral(" friday "); }),
              QStringLiteral("Moved Old task to friday."));
    EXPECT_EQ(sentence(A::taskPriority, {gone}, [](TalkOperation& o) { o.number = 0; }),
              QStringLiteral("Set Old task to priority 1."));
    EXPECT_EQ(sentence(A::taskPriority, {gone}, [](TalkOperation& o) { o.number = 7; }),
              QStringLiteral("Set Old task to priority 7."));
    EXPECT_EQ(sentence(A::taskPriority, {pay}), QStringLiteral("Set Pay rent to priority 4."));
    EXPECT_EQ(sentence(A::taskSection, {pay}), QStringLiteral("Moved Pay rent to Bills."));
    EXPECT_EQ(sentence(A::taskSection, {water}), QStringLiteral("Took Water plants out of its section."));
    EXPECT_EQ(sentence(A::taskProject, {pay}), QStringLiteral("Moved Pay rent to Home."));
    EXPECT_EQ(sentence(A::taskLabelsAdd, {pay},
                       [](TalkOperation& o) { o.values = {QStringLiteral("errands"), QString(), QStringLiteral("@home")}; }),
              QStringLiteral("Added @errands and @home to Pay rent."));
    EXPECT_EQ(sentence(A::taskLabelsRemove, {pay}), QStringLiteral("Removed labels from Pay rent."));
    EXPECT_EQ(sentence(A::taskDuration, {pay}), QStringLiteral("Cleared how long Pay rent takes."));
    EXPECT_EQ(sentence(A::taskDuration, {pay}, [](TalkOperation& o) { o.number = 60; }),
              QStringLiteral("Pay rent now takes an hour."));
    EXPECT_EQ(sentence(A::taskReminderAdd, {pay}, [](TalkOperation& o) { o.number = 30; }),
              QStringLiteral("I'll remind you 30 minutes before Pay rent."));
    EXPECT_EQ(sentence(A::taskReminderDefault, {pay}, [](TalkOperation& o) { o.value = QStringLiteral("maybe"); }),
              QStringLiteral("Added the usual reminder to Pay rent."));
    EXPECT_EQ(sentence(A::taskRecurrence, {gone}), QStringLiteral("Old task no longer repeats."));
    EXPECT_EQ(sentence(A::taskCreate, {pay}), QStringLiteral("Added Pay rent to Home."));
    EXPECT_EQ(sentence(A::taskCreate, {call}), QStringLiteral("Added Call mom."));
    EXPECT_EQ(sentence(A::taskCreate, {pay, water, call, gone}), QStringLiteral("Added 4 tasks."));
    EXPECT_EQ(sentence(A::taskSubtask, {}), QStringLiteral("Added 0 subtasks to 0 tasks."));
    EXPECT_EQ(sentence(A::taskDelete, {gone}), QStringLiteral("Deleted Old task."));
    EXPECT_EQ(sentence(A::agentStop, {pay}), QStringLiteral("Stopped Kiv on Pay rent. It's yours again."));
    EXPECT_EQ(sentence(A::viewGroup, {}, [](TalkOperation& o) { o.value = QStringLiteral("NONE"); }),
              QStringLiteral("Stopped grouping."));
    EXPECT_EQ(sentence(A::viewGroup, {}, [](TalkOperation& o) { o.value = QStringLiteral(" none"); }),
              QStringLiteral("Grouped by  none."));
    EXPECT_EQ(sentence(A::labelCreate, {}, [](TalkOperation& o) { o.value = QStringLiteral("@home"); }),
              QStringLiteral("Created the label @@home."));
    EXPECT_EQ(sentence(A::projectRename, {}, [](TalkOperation& o) { o.target = QStringLiteral(" Home "); }),
              QStringLiteral("Renamed Home to Home."));
    const TalkEntityRow row{home, QStringLiteral("Project"), QStringLiteral("House"), QStringLiteral("Project Rename")};
    EXPECT_EQ(sentence(A::projectRename, {}, {}, {row}), QStringLiteral("Renamed Home to House."));
    EXPECT_EQ(sentence(A::sectionCreate, {}, [](TalkOperation& o) { o.target = QStringLiteral("Later"); }),
              QStringLiteral("Added the section Later."));
    EXPECT_EQ(sentence(A::settingsOpenAtLogin, {}, [](TalkOperation& o) { o.value = QStringLiteral("off"); }),
              QStringLiteral("Open at login is off."));
    EXPECT_EQ(sentence(A::daySchedule, {}), QStringLiteral("Planned today."));
}

TEST_F(Replies, StepsMergeOrListTheirSentences) {
    EXPECT_EQ(replyText({}, *store), QStringLiteral("Updated."));
    auto applied = [&](A action, QList<QUuid> tasks, const QString& value = {}) {
        return makeTalkApplied(TalkOperation(action, S::last, QString(), value), std::move(tasks), {}, before);
    };
    EXPECT_EQ(replyText({applied(A::taskComplete, {pay}), applied(A::taskComplete, {water}),
                         applied(A::taskComplete, {call})},
                        *store),
              QStringLiteral("Completed Pay rent, Water plants, and Call mom."));
    EXPECT_EQ(replyText({applied(A::taskLabelsAdd, {pay}, QStringLiteral("a")),
                         applied(A::taskLabelsAdd, {water}, QStringLiteral("b"))},
                        *store),
              QStringLiteral("Added @a to Pay rent. Added @b to Water plants."));
    EXPECT_EQ(replyText({applied(A::taskCreate, {pay}, QStringLiteral("x")), applied(A::taskCreate, {water}, QStringLiteral("y"))},
                        *store),
              QStringLiteral("Added Pay rent and Water plants."));
    EXPECT_EQ(replyText({applied(A::projectFavorite, {}), applied(A::projectFavorite, {})}, *store),
              QStringLiteral("Added  to Favorites."));  // no merge for projects; one distinct sentence
    EXPECT_EQ(replyText({applied(A::taskComplete, {pay}), applied(A::taskDelete, {gone}), applied(A::viewReset, {}),
                         applied(A::taskIndent, {water}), applied(A::taskOutdent, {call})},
                        *store),
              QStringLiteral("Completed Pay rent. Deleted Old task. And 3 more changes."));
}

TEST_F(Replies, ConfirmationQuestions) {
    auto question = [&](A action, const QList<QUuid>& tasks, const QString& target = {},
                        const QList<TalkEntityRow>& rows = {}) {
        return confirmationQuestion(TalkOperation(action, S::last, target, QString()), tasks, rows, *store);
    };
    EXPECT_EQ(question(A::taskDelete, {pay}), QStringLiteral("Delete this task?"));
    EXPECT_EQ(question(A::taskDelete, {pay, water, call}), QStringLiteral("Delete these 3 tasks?"));
    EXPECT_EQ(question(A::taskDelete, {}), QStringLiteral("Delete these 0 tasks?"));
    EXPECT_EQ(question(A::projectDelete, {}, QStringLiteral(" Home ")), QStringLiteral("Delete the project Home and its tasks?"));
    // A project the step knows: its tasks counted, or none said.
    const TalkEntityRow homeRow{home, QStringLiteral("Project"), QStringLiteral("Home"), QStringLiteral("Delete")};
    EXPECT_EQ(question(A::projectDelete, {}, {}, {homeRow}), QStringLiteral("Delete the project Home and its 2 tasks?"));
    const TalkEntityRow emptyRow{QUuid::createUuid(), QStringLiteral("Project"), QStringLiteral("Empty"), QStringLiteral("Delete")};
    EXPECT_EQ(question(A::projectDelete, {}, {}, {emptyRow}), QStringLiteral("Delete the project Empty?"));
    const TalkEntityRow billsRow{bills, QStringLiteral("Section"), QStringLiteral("Bills"), QStringLiteral("Delete")};
    EXPECT_EQ(question(A::sectionDeleteWithTasks, {}, {}, {billsRow}), QStringLiteral("Delete the section Bills and its 1 task?"));
    EXPECT_EQ(question(A::sectionDelete, {}, QStringLiteral("Bills")), QStringLiteral("Delete the section Bills?"));
    EXPECT_EQ(question(A::filterDelete, {}, QStringLiteral("  ")), QStringLiteral("Delete the filter ?"));
    const TalkEntityRow label{QUuid::createUuid(), QStringLiteral("Label"), QStringLiteral("@home"), QStringLiteral("Delete")};
    EXPECT_EQ(question(A::labelDelete, {}, {}, {label}), QStringLiteral("Delete the label @@home from all tasks?"));
    // Worded on the store as it is: a task gone from it is left out of the list.
    EXPECT_EQ(question(A::taskComplete, {pay, water, call, gone}),
              QStringLiteral("Confirm: Completed Pay rent, Water plants, and Call mom?"));
    EXPECT_EQ(question(A::taskComplete, {pay}), QStringLiteral("Confirm: Completed Pay rent?"));
}

TEST(ActionLabels, FixedLabelsAndTitles) {
    EXPECT_EQ(actionLabel(A::taskReminderDefault), QStringLiteral("Usual reminder"));
    EXPECT_EQ(actionLabel(A::settingsDefaultReminder), QStringLiteral("Usual reminder"));
    EXPECT_EQ(actionLabel(A::taskComplete), QStringLiteral("Complete"));
    EXPECT_EQ(actionLabel(A::projectArchive), QStringLiteral("Archive"));
    EXPECT_EQ(actionLabel(A::labelCreate), QStringLiteral("Label Create"));
    EXPECT_EQ(actionLabel(A::undo), QStringLiteral("Undo"));
    EXPECT_EQ(actionLabel(A::settingsAppearance), QStringLiteral("Appearance"));
    EXPECT_EQ(entityChangeLabel(QStringLiteral("Section Delete With Tasks")), QStringLiteral("Deleted with its tasks"));
    EXPECT_EQ(entityChangeLabel(QStringLiteral("Project Archive")), QStringLiteral("Archived"));
    EXPECT_EQ(entityChangeLabel(QStringLiteral("Section Create")), QStringLiteral("Create"));
    EXPECT_EQ(entityChangeLabel(QStringLiteral("Label Create")), QStringLiteral("Label Create"));
    EXPECT_EQ(entityChangeLabel(QStringLiteral("project archive")), QStringLiteral("project archive"));
    EXPECT_EQ(entityChangeLabel(QStringLiteral("Project Archive ")), QStringLiteral("Project Archive "));
    EXPECT_EQ(entityChangeLabel(QString()), QString());
}

}  // namespace
}  // namespace qiro::talktest
