// The To place list: counters, sections and the two undated rules, the
// calendar group, and a task block dropped on it (one Undo step).

#include "app/support/ModelMirror.h"
#include "app/support/ModelRig.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/DayPlanner/DayBlockDragText.h"
#include "Qiro/DayPlanner/DayPageModel.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/UndoToasts/UndoToast.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "Qiro/PageViews/PageViews.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

class ToPlace : public ::testing::Test {
protected:
    ToPlace() {
        rig.store->setTimeZone(QStringLiteral("UTC"));
        today = rig.store->calendar().startOfDay(rig.store->now());
        page.setViews(rig.model->pageViews());
    }
    QUuid due(const QString& title, int dayOffset) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setDue(Due(rig.store->calendar().addingDays(today, dayOffset), false, {}, false));
        });
    }
    QStringList rows() {
        page.refresh();
        QStringList out;
        for (const ToPlaceListModel::Row& row : page.toPlace()->rows())
            if (row.kind != ToPlaceListModel::Row::Kind::sectionEnd)
                out << row.text;
        return out;
    }

    ModelRig rig{listPageOptions()};
    Instant today;
    DayPageModel page;
};

TEST_F(ToPlace, OverdueAndDueInDueMode) {
    for (int i = 0; i < 4; ++i)
        due(QStringLiteral("Late %1").arg(i), -1 - i);
    due(QStringLiteral("Now A"), 0);
    due(QStringLiteral("Now B"), 0);
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    const QStringList shown = rows();
    EXPECT_EQ(shown.first(), QStringLiteral("OVERDUE"));
    EXPECT_EQ(shown.count(QStringLiteral("DUE TODAY")), 1);
    EXPECT_EQ(page.toPlace()->left(), 6);
    EXPECT_EQ(page.toPlace()->title(), QStringLiteral("To place"));
    EXPECT_TRUE(page.toPlace()->rows().first().overdue);
    page.shift(1);
    EXPECT_TRUE(rows().contains(QStringLiteral("DUE THIS DAY"))) << "the Today page moved to another day";
}

// Over a table of store changes the list changes by rows (never a reset):
// what a view was told equals the list, and the list equals the one a day
// page made afresh shows.
TEST_F(ToPlace, EveryChangeLeavesTheRowsAFreshListShows) {
    QList<QUuid> ids;
    for (int i = 0; i < 40; ++i)
        ids << due(QStringLiteral("Task %1").arg(i), i % 3 == 0 ? -1 - i % 5 : i % 3 == 1 ? 0 : 2);
    const QUuid home = rig.addProject("Home");
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    page.refresh();
    ModelMirror view(*page.toPlace(), {ToPlaceListModel::KindRole, ToPlaceListModel::TextRole,
                                       ToPlaceListModel::TaskIDRole, ToPlaceListModel::OverdueRole});
    Snapshot beforeUndo;
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const QList<Change> changes = {
        {"a task due today added", [&] { ids << due(QStringLiteral("Added today"), 0); }},
        {"an overdue task added", [&] { ids << due(QStringLiteral("Added late"), -3); }},
        {"a task removed", [&] { rig.store->deleteTasks(ids.at(4)); }},
        {"a task completed", [&] { rig.store->complete(ids.at(5)); }},
        {"a completion taken back", [&] { ASSERT_TRUE(rig.store->undoCompletion(ids.at(5))); }},
        {"a completion's hold starts", [&] { rig.model->completion()->completeTask(ids.at(11)); }},
        {"a completion's hold ends", [&] { rig.model->completion()->commitAllPending(); }},
        {"a bulk date change", [&] {
             rig.store->bulkEdit({ids.at(2), ids.at(14), ids.at(20)}, Store::BulkEdit{Store::BulkEdit::Date{"yesterday"}});
         }},
        {"several changes as one", [&] {
             beforeUndo = rig.store->snapshot();
             rig.store->asOneChange([&] {
                 rig.store->complete(ids.at(17));
                 ASSERT_TRUE(rig.store->applyDue(ids.at(18), "yesterday"));
                 ids << due(QStringLiteral("Added with others"), 0);
             });
         }},
        {"an undo", [&] {
             ASSERT_TRUE(rig.store->restore(TalkStoreDelta::between(beforeUndo, rig.store->snapshot()), std::nullopt));
         }},
        {"overdue made due today", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(6), "today")); }},
        {"due today made overdue", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(7), "yesterday")); }},
        {"a date moved away", [&] { ASSERT_TRUE(rig.store->applyDue(ids.at(9), "in 5 days")); }},
        {"reordered within the day", [&] {
             rig.store->update(ids.at(10), [](TaskItem& t) { t.setDayOrder(-5); });
             rig.store->update(ids.at(1), [](TaskItem& t) { t.setDayOrder(500); });
         }},
        {"a title edited", [&] { rig.store->update(ids.at(13), [](TaskItem& t) { t.setContent("Renamed"); }); }},
        {"moved to a project", [&] { rig.store->moveTasksToProject({ids.at(16)}, home); }},
        {"grouped by project", [&] { rig.model->page()->setPageGrouping(PageViewOptions::Grouping::project); }},
        {"a task added while grouped", [&] { ids << due(QStringLiteral("Grouped"), 0); }},
        {"grouping off", [&] { rig.model->page()->setPageGrouping(PageViewOptions::Grouping::none); }},
        {"every overdue task done", [&] {
             const QList<TaskItem> overdue = rig.store->overdueTasks();
             for (const TaskItem& t : overdue)
                 rig.store->complete(t.id());
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        page.refresh();
        DayPageModel fresh;
        fresh.setViews(rig.model->pageViews());
        ASSERT_EQ(page.toPlace()->rows(), fresh.toPlace()->rows());
        ASSERT_EQ(view.rows(), view.readAll());
        ASSERT_EQ(view.outOfStep(), 0) << "the model answered what it had told, signal by signal";
    }
    EXPECT_EQ(view.resets(), 0);
}

TEST_F(ToPlace, ManyTasksChangedAtOnceAreTakenInStepsAndEndOnTheRowsAFreshListShows) {
    for (int i = 0; i < 6; ++i)
        due(QStringLiteral("Before %1").arg(i), i % 2 == 0 ? -1 : 0);
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    rows();
    const QList<ToPlaceListModel::Row> before = page.toPlace()->rows();
    ModelMirror view(*page.toPlace(), {ToPlaceListModel::KindRole, ToPlaceListModel::TextRole,
                                       ToPlaceListModel::TaskIDRole, ToPlaceListModel::OverdueRole});

    // Thousands of tasks come in one change, as an import brings them.
    const CivilCalendar& cal = rig.store->calendar();
    rig.store->asOneChange([&] {
        for (int i = 0; i < 12'000; ++i) {
            const int offset = i % 4 == 0 ? -1 - i % 7 : i % 4 == 1 ? 0 : 3;
            rig.store->addTask(QStringLiteral("Imported %1").arg(i), rig.store->inbox().id,
                               Due(cal.addingDays(today, offset), false, {}, false), Priority::p4, {});
        }
    });
    // The page's own call does one step: the window draws before the rest.
    page.refresh();
    EXPECT_EQ(page.toPlace()->rows(), before) << "the whole change was taken in one turn";

    DayPageModel fresh;
    fresh.setViews(rig.model->pageViews());
    ASSERT_GT(fresh.toPlace()->rows().size(), 6'000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.toPlace()->rows() == fresh.toPlace()->rows(); }, 20'000))
        << "the steps never ended on the rows a fresh list shows";
    EXPECT_EQ(view.rows(), view.readAll());
    EXPECT_EQ(view.outOfStep(), 0);

    // A change of a few tasks after it is taken at once.
    due(QStringLiteral("After"), 0);
    page.refresh();
    DayPageModel again;
    again.setViews(rig.model->pageViews());
    EXPECT_EQ(page.toPlace()->rows(), again.toPlace()->rows());
}

TEST_F(ToPlace, NothingToPlace) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(page.toPlace()->empty());
    EXPECT_EQ(page.toPlace()->left(), 0);
}

TEST_F(ToPlace, UndatedOnTodayLeavesOutSubtasksDoneDatedArchivedAndPlacedToday) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    const QUuid free = rig.addTask(QStringLiteral("Free"));
    rig.addTask(QStringLiteral("Child"), free);
    rig.addTask(QStringLiteral("Done"), [](TaskItem& t) { t.setCompletedAt(Instant{1}); });
    due(QStringLiteral("Dated"), 3);
    const QUuid archivedProject = rig.addProject(QStringLiteral("Old"));
    rig.addTask(QStringLiteral("Archived"), std::nullopt, archivedProject);
    rig.store->setProjectArchived(archivedProject, true);
    const QUuid placedToday = rig.addTask(QStringLiteral("Placed today"));
    ASSERT_TRUE(rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {540, 570}, DayBlock::Kind::task(placedToday))));
    const QUuid placedLater = rig.addTask(QStringLiteral("Placed tomorrow"));
    ASSERT_TRUE(rig.store->placeBlock(DayBlock(QUuid::createUuid(), rig.store->calendar().addingDays(today, 1),
                                               {540, 570}, DayBlock::Kind::task(placedLater))));
    rig.model->dayPlanner()->setPlanShowsUndated(true);
    page.shift(1);  // another day shown: the rule still looks at today's blocks
    const QStringList shown = rows();
    EXPECT_EQ(page.toPlace()->title(), QStringLiteral("No date"));
    EXPECT_TRUE(shown.contains(QStringLiteral("NO DATE")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Free")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Placed tomorrow")));
    for (const QString& left : {QStringLiteral("Child"), QStringLiteral("Done"), QStringLiteral("Dated"),
                                QStringLiteral("Archived"), QStringLiteral("Placed today")})
        EXPECT_FALSE(shown.contains(left)) << left.toStdString();
}

TEST_F(ToPlace, TheFooterCountsTaskBlocksAndTheCalendarGroupShowsOnToday) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    const QUuid a = rig.addTask(QStringLiteral("A"));
    const QUuid b = rig.addTask(QStringLiteral("B"));
    rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {540, 570}, DayBlock::Kind::task(a)));
    rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {600, 630}, DayBlock::Kind::task(b)));
    rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {660, 690}, DayBlock::Kind::ghost(QStringLiteral("G"))));
    rows();
    EXPECT_EQ(page.toPlace()->placed(), 2);
}

TEST_F(ToPlace, ABlockDroppedOnTheListLeavesTheDayWithUndo) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    const QUuid task = rig.addTask(QStringLiteral("Write"), [&](TaskItem& t) { t.setDue(Due(today, false, {}, false)); });
    const DayBlock block(QUuid::createUuid(), today, {540, 600}, DayBlock::Kind::task(task));
    ASSERT_TRUE(rig.store->placeBlock(block));
    const DayBlock ghost(QUuid::createUuid(), today, {660, 690}, DayBlock::Kind::ghost(QStringLiteral("G")));
    ASSERT_TRUE(rig.store->placeBlock(ghost));
    page.refresh();
    EXPECT_FALSE(page.dropOnList(DayBlockDragText::forBlock(ghost.id)));
    EXPECT_FALSE(page.dropOnList(task.toString(QUuid::WithoutBraces)));
    EXPECT_FALSE(page.dropOnList(QStringLiteral("day-block:nope")));
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 2);
    EXPECT_TRUE(page.dropOnList(DayBlockDragText::forBlock(block.id)));
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 1);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Remove from day"));
    ASSERT_TRUE(rig.model->undoToasts()->undoToast());
    EXPECT_EQ(rig.model->undoToasts()->undoToast()->text, QStringLiteral("Task returned to To place"));
    EXPECT_TRUE(rows().contains(QStringLiteral("Write")));
    rig.model->undoToasts()->undo();
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 2);
}

TEST_F(ToPlace, DaysMoveAndTheWidthRuleStoresOnlyCrossings) {
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    const CivilCalendar& cal = rig.store->calendar();
    EXPECT_EQ(page.day(), cal.addingDays(today, 1)) << "Upcoming opens on tomorrow";
    page.shift(-1);
    EXPECT_EQ(page.day(), today);
    page.shift(1);
    page.goToToday();
    EXPECT_EQ(page.day(), today);
    rig.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(page.day(), today) << "another page starts on its own day";
    EXPECT_EQ(page.planWidth(), 381);
    page.noteWidth(732);
    EXPECT_EQ(page.planWidth(), 281);
    page.noteWidth(500);
    page.noteWidth(700);
    EXPECT_EQ(page.planWidth(), 281);
    page.noteWidth(733);
    EXPECT_EQ(page.planWidth(), 381);
}

}  // namespace
}  // namespace qiro::test
