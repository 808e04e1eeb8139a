// The undo toast's model side: replacing, its 6-second life on the scheduler's
// clock, and everything on the undo manager that hides it.

#include "app/support/ModelRig.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;

struct ToastRig {
    ModelRig rig;
    AppModel& model = *rig.model;
    QUuid a = rig.addTask(QStringLiteral("a"));

    void edit(const QString& title, const std::optional<QString>& toast) {
        model.undoableEdit(QStringLiteral("Edit title"), toast,
                           [&] { rig.store->update(a, [&](TaskItem& t) { t.setContent(title); }); });
    }
};

class UndoToastTest : public ::testing::Test, public ToastRig {};

TEST_F(UndoToastTest, ANewerToastReplacesAndKeepsItsOwnSixSeconds) {
    model.showUndoToast(QStringLiteral("first"), false);
    rig.advance(3);
    model.showUndoToast(QStringLiteral("second"), false);
    ASSERT_TRUE(model.undoToast());
    EXPECT_EQ(model.undoToast()->text, QStringLiteral("second"));
    rig.advance(3.5);  // the first one's six seconds are over
    ASSERT_TRUE(model.undoToast()) << "an older timer never hides a newer toast";
    rig.advance(2.4);
    EXPECT_TRUE(model.undoToast());
    rig.advance(0.2);
    EXPECT_FALSE(model.undoToast());
}

TEST_F(UndoToastTest, TheSameTextTwiceIsTwoToasts) {
    model.showUndoToast(QStringLiteral("same"), true);
    const QUuid first = model.undoToast()->id;
    model.showUndoToast(QStringLiteral("same"), true);
    EXPECT_NE(model.undoToast()->id, first);
}

TEST_F(UndoToastTest, UndoFromTheToastRestoresRegistersRedoAndShowsNoNewToast) {
    edit(QStringLiteral("b"), QStringLiteral("Renamed"));
    ASSERT_TRUE(model.undoToast());
    EXPECT_TRUE(model.undoToast()->allowsUndo);
    model.undoFromToast();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("a"));
    EXPECT_EQ(model.undoManager()->redoActionName(), QStringLiteral("Edit title"));
    EXPECT_FALSE(model.undoToast());
}

// Every kind of activity on the undo manager hides a toast, whether it
// offers Undo or is a plain notice.
struct HideCase {
    const char* name;
    bool allowsUndo;
    std::function<void(ToastRig&)> act;
};

class HideTest : public ::testing::TestWithParam<HideCase> {};

TEST_P(HideTest, UndoActivityHidesTheToast) {
    const HideCase& c = GetParam();
    ToastRig t;
    t.edit(QStringLiteral("b"), std::nullopt);
    t.model.undo();  // leaves a redo step for the redo case
    t.edit(QStringLiteral("c"), std::nullopt);
    t.model.showUndoToast(QStringLiteral("shown"), c.allowsUndo);
    c.act(t);
    EXPECT_FALSE(t.model.undoToast());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HideTest,
    ::testing::Values(HideCase{"undo", true, [](ToastRig& t) { t.model.undo(); }},
                      HideCase{"redo", true,
                               [](ToastRig& t) {
                                   t.model.undo();
                                   t.model.showUndoToast(QStringLiteral("again"), true);
                                   t.model.redo();
                               }},
                      HideCase{"anotherGroupClosed", false,
                               [](ToastRig& t) { t.edit(QStringLiteral("d"), std::nullopt); }},
                      HideCase{"completingSelectedTasks", true,
                               [](ToastRig& t) {
                                   t.model.setSelectedTasks({t.a});
                                   t.model.completeTasks();
                               }},
                      HideCase{"noticeAfterSixSeconds", false, [](ToastRig& t) { t.rig.advance(6); }},
                      HideCase{"undoButtonOnANotice", false, [](ToastRig& t) { t.model.undoFromToast(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoToastTest, TheUndoButtonWithNothingToUndoOnlyHides) {
    model.showUndoToast(QStringLiteral("Deleted"), true);
    model.undoFromToast();
    EXPECT_FALSE(model.undoToast());
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("a"));
}

TEST_F(UndoToastTest, TheNewStepsToastSurvivesItsOwnGroupClosing) {
    model.showUndoToast(QStringLiteral("old"), true);
    edit(QStringLiteral("b"), QStringLiteral("new"));
    ASSERT_TRUE(model.undoToast());
    EXPECT_EQ(model.undoToast()->text, QStringLiteral("new"));
}

}  // namespace
}  // namespace qiro
