// Whether a step's tasks are the ones the owner's words point at: titles named
// (every one, shared ones a question), the list shown, the open task, the chat's
// task, a project or label named with "all"; anything else waits for a yes.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkOwnerTasks.h"

namespace qiro::talktest {
namespace {

using A = AppCommandRegistry::Action;
using Kind = TalkOwnerTasks::Verdict::Kind;

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::fits: return "fits";
    case Kind::whichTask: return "which task";
    case Kind::needsYes: return "needs yes";
    }
    return "?";
}

class OwnerTasks : public TalkStore {
protected:
    QUuid home, work;
    QUuid milkHome, milkWork, momCall, momBack, boss, rent, report, draft, errand;

    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        work = addProject(QStringLiteral("Work"));
        milkHome = addTask(QStringLiteral("Buy milk"), home);
        milkWork = addTask(QStringLiteral("Buy milk"), work);
        momCall = addTask(QStringLiteral("Call mom"));
        momBack = addTask(QStringLiteral("Call mom back"));
        boss = addTask(QStringLiteral("Email boss"), work);
        rent = addTask(QStringLiteral("Pay rent"), home);
        report = addTask(QStringLiteral("Write report"), work);
        draft = addTask(QStringLiteral("First draft"), work, report);
        errand = addTask(QStringLiteral("Post letter"));
        task(errand).setLabels({QStringLiteral("errand")});
        open();
    }
};

TEST_F(OwnerTasks, TheModelsChoiceKeepsToTheOwnersWords) {
    struct Row {
        const char* name;
        const char* words;
        QList<QUuid> ids;
        TalkOwnerTasks::Pointed pointed;
        Kind kind;
    };
    TalkOwnerTasks::Pointed none;
    TalkOwnerTasks::Pointed shown;
    shown.lastResultIDs = QList<QUuid>{rent, boss};
    TalkOwnerTasks::Pointed open;
    open.openTask = rent;
    TalkOwnerTasks::Pointed chat;
    chat.chatTask = report;
    const Row rows[] = {
        {"the named task", "complete call mom", {momCall}, none, Kind::fits},
        {"the longer title wins", "complete call mom back", {momBack}, none, Kind::fits},
        {"the shorter title inside it was not named", "complete call mom back", {momCall}, none, Kind::needsYes},
        {"two named tasks", "complete call mom and email boss", {momCall, boss}, none, Kind::fits},
        {"a task beside the named one", "complete Email boss", {boss, rent}, none, Kind::needsYes},
        {"a task not named at all", "complete Email boss", {rent}, none, Kind::needsYes},
        {"a shared title, both", "complete Buy milk", {milkHome, milkWork}, none, Kind::whichTask},
        {"a shared title, the model's pick", "complete Buy milk", {milkWork}, none, Kind::whichTask},
        {"a shared title, all of them", "complete both Buy milk tasks", {milkHome, milkWork}, none, Kind::fits},
        {"a shared title narrowed by its project", "complete Buy milk in Home", {milkHome}, none, Kind::fits},
        {"the narrowed-out one", "complete Buy milk in Home", {milkWork}, none, Kind::needsYes},
        {"the shown list, referred to", "complete them", {rent, boss}, shown, Kind::fits},
        {"the shown list, not referred to", "complete the bills", {rent}, shown, Kind::needsYes},
        {"beyond the shown list", "complete them", {rent, report}, shown, Kind::needsYes},
        {"the open task, referred to", "make it p1", {rent}, open, Kind::fits},
        {"the chat's task and its subtask", "start with the first step", {report, draft}, chat, Kind::fits},
        {"outside the chat's task", "start with the first step", {rent}, chat, Kind::needsYes},
        {"a named project with all", "complete all tasks in Work", {boss, report}, none, Kind::fits},
        {"a named project without all", "complete tasks in Work", {boss}, none, Kind::needsYes},
        {"a named label with every", "complete every @errand", {errand}, none, Kind::fits},
        {"nothing to change", "complete Email boss", {}, none, Kind::fits},
    };
    for (const Row& r : rows) {
        const TalkOwnerTasks::Verdict verdict =
            TalkOwnerTasks::check(r.ids, QString::fromUtf8(r.words), A::taskComplete, r.pointed, *store);
        EXPECT_EQ(verdict.kind, r.kind) << r.name << ": got " << kindName(verdict.kind);
    }
}

TEST_F(OwnerTasks, AQuestionListsTheTasksSharingTheTitle) {
    const TalkOwnerTasks::Verdict verdict =
        TalkOwnerTasks::check({milkWork}, QStringLiteral("complete buy MILK"), A::taskComplete, {}, *store);
    ASSERT_EQ(verdict.kind, Kind::whichTask);
    EXPECT_EQ(verdict.candidates, (QList<QUuid>{milkHome, milkWork}));
    EXPECT_EQ(verdict.title, QStringLiteral("Buy milk"));
}

TEST_F(OwnerTasks, ACompletedTwinIsNoQuestionForCompleting) {
    store->complete(milkWork);
    EXPECT_EQ(TalkOwnerTasks::check({milkHome}, QStringLiteral("complete Buy milk"), A::taskComplete, {}, *store).kind,
              Kind::fits);
    // Reopening looks for the completed one.
    EXPECT_EQ(TalkOwnerTasks::check({milkWork}, QStringLiteral("reopen Buy milk"), A::taskUncomplete, {}, *store).kind,
              Kind::fits);
}

}  // namespace
}  // namespace qiro::talktest
