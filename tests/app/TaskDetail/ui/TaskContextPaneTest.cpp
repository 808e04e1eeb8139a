// What Kiv reads, in the window: the reads line under a task Kiv works on
// opens into its layers (Open buttons for About me and the brief), and the
// description shows its hints while it is edited.

#include "app/TaskDetail/ui/PaneWindow.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"

#include <QAccessible>

namespace qiro {
namespace {

using test::PaneWindowTest;

class TaskContextPaneTest : public PaneWindowTest {
protected:
    void SetUp() override {
        PaneWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        home = rig.addProject(QStringLiteral("Home"));
        rig.store->setBrief(QStringLiteral("Quiet work.\nI prefer mornings"), home);
        rig.store->setAboutMe(QStringLiteral("I live in Lyon with two cats."));
        task = rig.addTask(QStringLiteral("Fix the tap"), [&](TaskItem& t) {
            t.setProjectID(home);
            t.setDescription(QStringLiteral("The plumber can come in the evening."));
        });
        rig.model->rows()->handoffState().setDraft(task, HandoffDraft(QString(), QString(), 0));
    }
    void TearDown() override {
        PaneWindowTest::TearDown();
        QLocale::setDefault(QLocale::system());
    }
    void openTask() {
        rig.model->sidePane()->openTaskInPane(task);
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("readsLineButton")) != nullptr; }));
        settle();
    }
    static QString accessible(QQuickItem* item, QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(which) : QString();
    }
    QUuid home;
    QUuid task;
};

TEST_F(TaskContextPaneTest, TheReadsLineOpensIntoTheLayersKivReads) {
    open();
    openTask();
    QQuickItem* button = find(QStringLiteral("readsLineButton"));
    EXPECT_EQ(accessible(button, QAccessible::Name), QStringLiteral("Reads Description and Home brief and About me"));
    EXPECT_EQ(accessible(button, QAccessible::Description), QStringLiteral("Closed"));
    EXPECT_EQ(find(QStringLiteral("readsLayers")), nullptr) << "closed at first";
    click(button);
    EXPECT_EQ(accessible(button, QAccessible::Description), QStringLiteral("Open"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("readsLayer_notes")) != nullptr; }));
    QQuickItem* about = find(QStringLiteral("readsLayer_about"));
    QQuickItem* brief = find(QStringLiteral("readsLayer_brief"));
    QQuickItem* notes = find(QStringLiteral("readsLayer_notes"));
    ASSERT_TRUE(about && brief && notes);
    EXPECT_LT(about->y(), brief->y());
    EXPECT_LT(brief->y(), notes->y());
    EXPECT_EQ(test::findVisibleItem(notes, QStringLiteral("openLayer_notes")), nullptr) << "the description has no Open";
    QQuickItem* openBrief = test::findVisibleItem(brief, QStringLiteral("openLayer_brief"));
    ASSERT_NE(openBrief, nullptr);
    EXPECT_EQ(accessible(openBrief, QAccessible::Name), QStringLiteral("Open Home brief"));
    shoot(QStringLiteral("taskchat-reads"));
    click(openBrief);
    ASSERT_TRUE(waitFor([&] { return rig.model->briefs()->briefOpen() == std::optional<QUuid>(home); }));
}

// The reads line comes and goes with Kiv's work while the task stays open.
TEST_F(TaskContextPaneTest, TheReadsLineFollowsAHandOffStartingAndEnding) {
    rig.model->rows()->handoffState().setDraft(task, std::nullopt);
    open();
    rig.model->sidePane()->openTaskInPane(task);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("taskDetail")) != nullptr; }));
    settle();
    EXPECT_EQ(find(QStringLiteral("readsLineButton")), nullptr) << "yours: nothing to read";
    rig.model->rows()->handoffState().setDraft(task, HandoffDraft(QString(), QString(), 0));
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("readsLineButton")) != nullptr; })) << "Kiv starts";
    rig.model->rows()->handoffState().setDraft(task, std::nullopt);
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("readsLineButton")) == nullptr; })) << "back with you";
}

TEST_F(TaskContextPaneTest, TheDescriptionShowsWhatContradictsItWhileKivHasTheTask) {
    open();
    openTask();
    QQuickItem* hints = nullptr;
    ASSERT_TRUE(waitFor([&] { return (hints = find(QStringLiteral("descriptionHints"))) != nullptr; }));
    QStringList lines;
    for (QQuickItem* child : hints->childItems())
        if (child->isVisible() && child->property("text").isValid())
            lines << child->property("text").toString();
    EXPECT_EQ(lines, (QStringList{QStringLiteral(
                         "Differs from Home brief: \u201CI prefer mornings\u201D This task wins.")}));
    shoot(QStringLiteral("taskchat-hints"));
    // Taken back from Kiv: nothing.
    rig.model->rows()->handoffState().setDraft(task, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("descriptionHints")) == nullptr; }));
}

}  // namespace
}  // namespace qiro
