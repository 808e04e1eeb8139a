// Answers about one task, the count sentence, the tasks a reply lists, and
// whether a local change or created tasks can still be undone.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkActions.h"

namespace qiro::talktest {
namespace {

using namespace TalkActions;
using F = TalkIntent::Field;

class Answers : public TalkStore {
protected:
    QUuid home, bills, pay, plain, timed, longNotes, gone;
    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        bills = addSection(home, QStringLiteral("Bills"));
        pay = addTask(QStringLiteral("Pay rent"), home);
        task(pay).setSectionID(bills);
        task(pay).setLabels({QStringLiteral("home"), QStringLiteral("money")});
        task(pay).setPriority(Priority::p2);
        task(pay).setDue(Due(at(2025, 3, 15), false, QStringLiteral("every month"), true));
        plain = addTask(QStringLiteral("Plain"));
        task(plain).setDescription(QStringLiteral(" \n "));
        timed = addTask(QStringLiteral("Call"));
        task(timed).setDue(Due(at(2025, 3, 14, 9, 0), true, QStringLiteral("today 9am"), false));
        longNotes = addTask(QStringLiteral("Notes"));
        task(longNotes).setDescription(QString(601, u'x'));
        gone = QUuid::createUuid();
        open();
    }
    std::optional<QString> answer(F field, const QList<QUuid>& ids) { return oneTaskAnswer(field, ids, *store); }
};

TEST_F(Answers, OneFieldOfOneTask) {
    EXPECT_EQ(answer(F::priority, {pay}), QStringLiteral("\u201CPay rent\u201D is P2."));
    EXPECT_EQ(answer(F::due, {pay}), QStringLiteral("\u201CPay rent\u201D is due tomorrow (every month)."));
    EXPECT_EQ(answer(F::due, {plain}), QStringLiteral("\u201CPlain\u201D has no due date."));
    EXPECT_EQ(answer(F::due, {timed}), QStringLiteral("\u201CCall\u201D was due today at 9:00\u202FAM."));
    EXPECT_EQ(answer(F::labels, {pay}), QStringLiteral("\u201CPay rent\u201D is labeled @home and @money."));
    EXPECT_EQ(answer(F::labels, {plain}), QStringLiteral("\u201CPlain\u201D has no labels."));
    EXPECT_EQ(answer(F::description, {plain}), QStringLiteral("\u201CPlain\u201D has no description."));
    EXPECT_EQ(answer(F::description, {longNotes}),
              QStringLiteral("The description of \u201CNotes\u201D: ") + QString(600, u'x') + QChar(0x2026));
    EXPECT_EQ(answer(F::project, {pay}), QStringLiteral("\u201CPay rent\u201D is in Home \u203A Bills."));
    EXPECT_EQ(answer(F::project, {plain}), QStringLiteral("\u201CPlain\u201D is in Inbox."));
    EXPECT_EQ(answer(F::priority, {pay, plain}), std::nullopt);
    EXPECT_EQ(answer(F::priority, {gone}), std::nullopt);
    EXPECT_EQ(answer(F::none, {pay}), std::nullopt);
    EXPECT_EQ(oneTaskAnswer(std::nullopt, {pay}, *store), std::nullopt);
}

TEST_F(Answers, CountsAndVisibleTasks) {
    EXPECT_EQ(matchCountSentence({pay, gone}, *store), QStringLiteral("Here is 1 matching task."));
    EXPECT_EQ(matchCountSentence({pay, pay, plain}, *store), QStringLiteral("Here are 3 matching tasks."));
    EXPECT_EQ(matchCountSentence({}, *store), QStringLiteral("No matching tasks."));
    QList<QUuid> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(i % 2 ? pay : plain);
    EXPECT_EQ(visibleTasks(twenty, std::nullopt, false, *store).size(), 8);
    EXPECT_EQ(visibleTasks(twenty, std::nullopt, true, *store).size(), 20);
    EXPECT_EQ(visibleTasks({gone, pay}, 1, false, *store).size(), 1);
}

TEST(LocalActions, WordsOfTheLocalPath) {
    using IA = TalkIntent::Action;
    EXPECT_EQ(catalogueAction(IA::reschedule), AppCommandRegistry::Action::taskDue);
    EXPECT_FALSE(catalogueAction(IA::none));
    EXPECT_EQ(localChangeText(IA::complete, 1), QStringLiteral("Completed 1 task."));
    EXPECT_EQ(localChangeText(IA::reschedule, 3), QStringLiteral("Rescheduled 3 tasks."));
    EXPECT_TRUE(asksWhichTasks(QStringLiteral("Which TASK should I move?")));
    EXPECT_TRUE(asksWhichTasks(QStringLiteral("which tasks do you mean")));
    EXPECT_TRUE(asksForeverOrReset(QStringLiteral("mark it done forever")));
    EXPECT_FALSE(asksForeverOrReset(QStringLiteral("resetting")));
}

class LocalUndo : public TalkStore {
protected:
    QUuid rent, block;
    void SetUp() override {
        rent = addTask(QStringLiteral("Pay rent"));
        task(rent).setDue(Due(at(2025, 3, 14), false, QStringLiteral("every month"), true));
        open();
    }
};

TEST_F(LocalUndo, CompletionStaysUndoableUntilTheDueIsEdited) {
    const TaskItem before = *store->task(rent);
    store->complete(rent);
    TalkChange change;
    change.action = TalkIntent::Action::complete;
    change.before = {before};
    change.after = {*store->task(rent)};
    EXPECT_TRUE(canUndoLocal({}, change, *store, {}));
    store->update(rent, [&](TaskItem& t) { t.setDue(Due(at(2025, 5, 1), false, QStringLiteral("May 1"), false)); });
    EXPECT_FALSE(canUndoLocal({}, change, *store, {}));
    EXPECT_FALSE(canUndoLocal({}, std::nullopt, *store, {}));
}

TEST_F(LocalUndo, RescheduleBlocksCompareAsSets) {
    const DayBlock a(QUuid::createUuid(), at(2025, 3, 14), DaySpan{540, 600}, DayBlock::Kind::task(rent));
    // A task keeps one block per day: the second one goes on the next day.
    const DayBlock b(QUuid::createUuid(), at(2025, 3, 15), DaySpan{660, 720}, DayBlock::Kind::task(rent));
    ASSERT_TRUE(store->placeBlock(a));
    ASSERT_TRUE(store->placeBlock(b));
    ASSERT_EQ(store->snapshot().dayBlocks.size(), 2);
    TalkChange change;
    change.action = TalkIntent::Action::reschedule;
    change.after = {*store->task(rent)};
    change.blocksAfter = QList<DayBlock>{store->snapshot().dayBlocks[1], store->snapshot().dayBlocks[0]};
    EXPECT_TRUE(canUndoLocal({}, change, *store, {}));  // another order still matches
    store->removeBlock(a.id);
    EXPECT_FALSE(canUndoLocal({}, change, *store, {}));
}

TEST_F(LocalUndo, StartsNeedTheSameOpenRun) {
    const QUuid token = QUuid::createUuid();
    TalkChange change;
    change.action = TalkIntent::Action::start;
    change.after = {*store->task(rent)};
    change.runs.insert(rent, token);
    EXPECT_TRUE(canUndoLocal({}, change, *store, {{rent, working(token)}}));
    EXPECT_FALSE(canUndoLocal({}, change, *store, {{rent, working()}}));
    EXPECT_FALSE(canUndoLocal({}, change, *store, {{rent, finished(AgentHandoff::Outcome::done(), token)}}));
    EXPECT_FALSE(canUndoLocal({}, change, *store, {}));
}

TEST_F(LocalUndo, CreatedTasksMustBeUntouched) {
    const TaskItem created = *store->task(rent);
    EXPECT_TRUE(canUndoLocal({created}, std::nullopt, *store, {}));
    EXPECT_FALSE(canUndoLocal({created}, std::nullopt, *store, {{rent, working()}}));
    store->update(rent, [](TaskItem& t) { t.setContent(QStringLiteral("Pay the rent")); });
    EXPECT_FALSE(canUndoLocal({created}, std::nullopt, *store, {}));
}

}  // namespace
}  // namespace qiro::talktest
