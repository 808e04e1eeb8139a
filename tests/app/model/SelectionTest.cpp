// Selection: range selection over the page order, toggling, and the per-row
// marks that a selection change notifies.

#include "app/support/ModelRig.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;

class SelectionTest : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    QList<QUuid> rows;  // the page: rows 0 to 4

    void SetUp() override {
        for (int i = 0; i < 5; ++i)
            rows << rig.addTask(QStringLiteral("row %1").arg(i));
        rig.page->order = rows;
    }
    QSet<QUuid> rowsAt(const std::vector<int>& positions) const {
        QSet<QUuid> out;
        for (int p : positions)
            out.insert(rows.at(p));
        return out;
    }
};

struct RangeCase {
    const char* name;
    std::optional<int> anchor;    // selectionAnchor before (-1: an id not on the page)
    std::optional<int> selected;  // selectedTask before
    std::vector<int> before;
    int clicked;
    bool extend;
    std::vector<int> after;
    int anchorAfter;
};

class RangeTest : public SelectionTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTest, SelectsFromTheAnchorToTheClickedRow) {
    const RangeCase& c = GetParam();
    const auto idAt = [&](int p) { return p < 0 ? QUuid::createUuid() : rows.at(p); };
    if (c.anchor)
        model.setSelectionAnchor(idAt(*c.anchor));
    if (c.selected)
        model.setSelectedTask(idAt(*c.selected));
    model.setSelectedTasks(rowsAt(c.before));
    model.selectRange(rows.at(c.clicked), c.extend);
    EXPECT_EQ(model.selectedTasks(), rowsAt(c.after));
    EXPECT_EQ(model.selectionAnchor(), rows.at(c.anchorAfter));
    EXPECT_EQ(model.selectedTask(), rows.at(c.clicked));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RangeTest,
    ::testing::Values(RangeCase{"nothingBeforeSelectsTheOne", {}, {}, {}, 2, false, {2}, 2},
                      RangeCase{"fromTheSelectedTask", {}, 1, {}, 3, false, {1, 2, 3}, 1},
                      RangeCase{"upwardsFromTheAnchor", 2, {}, {2}, 0, false, {0, 1, 2}, 2},
                      RangeCase{"anchorOffThePage", -1, {}, {4}, 1, false, {1}, 1},
                      RangeCase{"anchorOffThePageExtending", -1, {}, {4}, 1, true, {1, 4}, 1},
                      RangeCase{"extendKeepsTheEarlierSelection", 3, {}, {0}, 4, true, {0, 3, 4}, 3},
                      RangeCase{"replaceDropsTheEarlierSelection", 3, {}, {0}, 4, false, {3, 4}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, AClickOnATaskNotOnThePageChangesNothing) {
    model.setSelectedTasks(rowsAt({1}));
    QSignalSpy spy(&model, &AppModel::selectedTasksChanged);
    model.selectRange(QUuid::createUuid(), false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(model.selectedTasks(), rowsAt({1}));
    EXPECT_FALSE(model.selectedTask());
}

TEST_F(SelectionTest, TogglingTwiceRestoresTheSelectionAndMovesTheAnchor) {
    model.setSelectedTasks(rowsAt({0}));
    model.toggleSelection(rows.at(2));
    EXPECT_EQ(model.selectedTasks(), rowsAt({0, 2}));
    model.toggleSelection(rows.at(2));
    EXPECT_EQ(model.selectedTasks(), rowsAt({0}));
    EXPECT_EQ(model.selectionAnchor(), rows.at(2));
    EXPECT_FALSE(model.selectedTask()) << "the current row is left alone";
}

TEST_F(SelectionTest, MovingTheSelectionNotifiesExactlyTwoMarks) {
    QList<RowMark*> marks;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QUuid& id : rows) {
        marks << model.rowMark(id);
        spies.push_back(std::make_unique<QSignalSpy>(marks.last(), &RowMark::currentChanged));
    }
    model.setSelectedTask(rows.at(1));
    for (auto& spy : spies)
        spy->clear();
    model.setSelectedTask(rows.at(3));
    int notified = 0;
    for (auto& spy : spies)
        notified += spy->count();
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(marks.at(1)->current());
    EXPECT_TRUE(marks.at(3)->current());
    model.setSelectedTask(rows.at(3));
    EXPECT_EQ(spies.at(3)->count(), 1) << "the same row again: nothing";
}

TEST_F(SelectionTest, AMarkAskedForAfterTheSelectionIsOnAndTheSameObjectAfter) {
    model.setSelectedTask(rows.at(4));
    RowMark* mark = model.rowMark(rows.at(4));
    EXPECT_TRUE(mark->current());
    EXPECT_EQ(model.rowMark(rows.at(4)), mark);
    EXPECT_FALSE(model.rowMark(rows.at(0))->current());
    EXPECT_EQ(model.rowMark(QStringLiteral("not an id")), nullptr);
}

TEST_F(SelectionTest, ThePageProjectIsTheProjectOrTheInbox) {
    EXPECT_FALSE(model.pageProject()) << "Today lists no one project";
    model.showPage(QStringLiteral("inbox"));
    EXPECT_EQ(model.pageProject(), rig.store->inbox().id);
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    model.showProject(uuidString(home));
    EXPECT_EQ(model.pageProject(), home);
    model.showLabel(QStringLiteral("errand"));
    EXPECT_FALSE(model.pageProject());
}

}  // namespace
}  // namespace qiro
