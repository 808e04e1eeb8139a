// The undo toast's model side: replacing, its 6-second life on the scheduler's
// clock, and everything on the undo manager that hides it.

#include "app/support/ModelRig.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;

struct ToastRig {
    ModelRig rig;
    AppModel& model = *rig.model;
    UndoToasts& toasts = *model.undoToasts();
    QUuid a = rig.addTask(QStringLiteral("a"));

    void edit(const QString& title, const std::optional<QString>& toast) {
        toasts.undoableEdit(QStringLiteral("Edit title"), toast,
                            [&] { rig.store->update(a, [&](TaskItem& t) { t.setContent(title); }); });
    }
};

class UndoToastTest : public ::testing::Test, public ToastRig {};

TEST_F(UndoToastTest, ANewerToastReplacesAndKeepsItsOwnSixSeconds) {
    toasts.showUndoToast(QStringLiteral("first"), false);
    rig.advance(3);
    toasts.showUndoToast(QStringLiteral("second"), false);
    ASSERT_TRUE(toasts.undoToast());
    EXPECT_EQ(toasts.undoToast()->text, QStringLiteral("second"));
    rig.advance(3.5);  // the first one's six seconds are over
    ASSERT_TRUE(toasts.undoToast()) << "an older timer never hides a newer toast";
    rig.advance(2.4);
    EXPECT_TRUE(toasts.undoToast());
    rig.advance(0.2);
    EXPECT_FALSE(toasts.undoToast());
}

TEST_F(UndoToastTest, TheSameTextTwiceIsTwoToasts) {
    toasts.showUndoToast(QStringLiteral("same"), true);
    const QUuid first = toasts.undoToast()->id;
    toasts.showUndoToast(QStringLiteral("same"), true);
    EXPECT_NE(toasts.undoToast()->id, first);
}

TEST_F(UndoToastTest, UndoFromTheToastRestoresRegistersRedoAndShowsNoNewToast) {
    edit(QStringLiteral("b"), QStringLiteral("Renamed"));
    ASSERT_TRUE(toasts.undoToast());
    EXPECT_TRUE(toasts.undoToast()->allowsUndo);
    toasts.undoFromToast();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("a"));
    EXPECT_EQ(toasts.undoManager()->redoActionName(), QStringLiteral("Edit title"));
    EXPECT_FALSE(toasts.undoToast());
}

// Every kind of activity on the undo manager hides a toast, whether it
// offers Undo or is a plain notice. Completing the selection then shows its
// own toast in the old one's place.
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
    t.toasts.undo();  // leaves a redo step for the redo case
    t.edit(QStringLiteral("c"), std::nullopt);
    t.toasts.showUndoToast(QStringLiteral("shown"), c.allowsUndo);
    c.act(t);
    EXPECT_TRUE(!t.toasts.undoToast() || t.toasts.undoToast()->text.startsWith(QStringLiteral("Completed \u201C")))
        << t.toasts.undoToast()->text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, HideTest,
    ::testing::Values(HideCase{"undo", true, [](ToastRig& t) { t.toasts.undo(); }},
                      HideCase{"redo", true,
                               [](ToastRig& t) {
                                   t.toasts.undo();
                                   t.toasts.showUndoToast(QStringLiteral("again"), true);
                                   t.toasts.redo();
                               }},
                      HideCase{"anotherGroupClosed", false,
                               [](ToastRig& t) { t.edit(QStringLiteral("d"), std::nullopt); }},
                      HideCase{"completingSelectedTasks", true,
                               [](ToastRig& t) {
                                   t.model.selection()->setSelectedTasks({t.a});
                                   t.model.completion()->completeTasks();
                               }},
                      HideCase{"noticeAfterSixSeconds", false, [](ToastRig& t) { t.rig.advance(6); }},
                      HideCase{"undoButtonOnANotice", false, [](ToastRig& t) { t.toasts.undoFromToast(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoToastTest, TheUndoButtonWithNothingToUndoOnlyHides) {
    toasts.showUndoToast(QStringLiteral("Deleted"), true);
    toasts.undoFromToast();
    EXPECT_FALSE(toasts.undoToast());
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("a"));
}

TEST_F(UndoToastTest, TheNewStepsToastSurvivesItsOwnGroupClosing) {
    toasts.showUndoToast(QStringLiteral("old"), true);
    edit(QStringLiteral("b"), QStringLiteral("new"));
    ASSERT_TRUE(toasts.undoToast());
    EXPECT_EQ(toasts.undoToast()->text, QStringLiteral("new"));
}

}  // namespace
}  // namespace qiro
