// The Labels page, a label's page and the Completed page in a real window:
// the empty states, opening a label from anywhere on its row, adding,
// renaming (Save refused for a blank name, Escape, the open page following)
// and deleting labels; completions by day with Uncomplete, Open and the
// context menu. With QIRO_SHOTS_DIR set, every page is saved light and dark.

#include "app/support/ModelRig.h"
#include "app/support/PageWindow.h"

#include "Qiro/Page/Page.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;
using test::PageWindow;

class LabelsAndCompletedTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    PageWindow page;

    void show(const Destination& destination) {
        model.page()->setDestination(destination);
        page.open(model);
    }
    QQuickItem* labelRow(const QString& name) {
        for (QQuickItem* row : page.findAll("labelRow")) {
            if (test::findItem(row, "labelName")->property("text").toString() == name)
                return row;
        }
        return nullptr;
    }
    QQuickItem* part(QQuickItem* row, const char* name) { return test::findItem(row, QString::fromLatin1(name)); }
    void openMenuItem(const QString& label, const char* item) {
        QQuickItem* row = labelRow(label);
        ASSERT_NE(row, nullptr);
        page.click(part(row, "labelActions"));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = page.find(QString::fromLatin1(item))) && entry->isVisible(); }));
        page.click(entry);
    }
};

TEST_F(LabelsAndCompletedTest, AnEmptyLabelListStillOffersTheNewLabelRow) {
    show(Destination::fixed(Destination::Kind::labels));
    ASSERT_NE(page.find("labelsEmptyState"), nullptr);
    EXPECT_TRUE(page.find("labelsEmptyState")->isVisible());
    page.click(page.find("newLabelField"));
    page.type("errands");
    page.key(Qt::Key_Return);
    EXPECT_EQ(store.labels(), QStringList({"errands"}));
    EXPECT_EQ(page.find("newLabelField")->property("text").toString(), QString());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add label"));
    EXPECT_FALSE(page.find("labelsEmptyState")->isVisible());
    page.shootBoth("labels");
}

TEST_F(LabelsAndCompletedTest, CountsAndOpeningFromTheSpacer) {
    rig.addTask("Call the bank", [](TaskItem& t) { t.setLabels({"phone"}); });
    const QUuid done = rig.addTask("Old call", [](TaskItem& t) { t.setLabels({"archive"}); });
    store.complete(done);
    show(Destination::fixed(Destination::Kind::labels));
    QQuickItem* phone = labelRow("phone");
    QQuickItem* archive = labelRow("archive");
    ASSERT_TRUE(phone && archive);
    EXPECT_TRUE(part(phone, "labelCount")->isVisible());
    EXPECT_EQ(part(phone, "labelCount")->property("text").toString(), QStringLiteral("1"));
    EXPECT_FALSE(part(archive, "labelCount")->isVisible()) << "a count of 0 shows no number";
    page.shootBoth("labels-counts");

    // A click right of the name, in the spacer, opens the label too.
    QQuickItem* open = part(phone, "openLabel");
    const QPointF spacer = open->mapToScene(QPointF(open->width() * 0.7, open->height() / 2));
    QTest::mouseClick(page.window.get(), Qt::LeftButton, Qt::NoModifier, spacer.toPoint());
    page.settle();
    EXPECT_EQ(model.page()->destination(), Destination::labelPage("phone"));
    EXPECT_EQ(page.find("pageHeaderTitle")->property("text").toString(), QStringLiteral("@phone"));
    EXPECT_EQ(page.findAll("taskRow").size(), 1);
    page.shootBoth("label-page");
}

TEST_F(LabelsAndCompletedTest, RenamingRefusesABlankNameAndTheOpenPageFollows) {
    rig.addTask("Call", [](TaskItem& t) { t.setLabels({"phone"}); });
    show(Destination::fixed(Destination::Kind::labels));
    openMenuItem("phone", "renameLabel");
    QQuickItem* draft = page.find("labelDraftField");
    ASSERT_NE(draft, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return draft->hasActiveFocus(); }));
    EXPECT_EQ(draft->property("text").toString(), QStringLiteral("phone"));
    QQuickItem* save = page.find("saveLabel");
    EXPECT_TRUE(save->isEnabled());
    page.shootBoth("labels-rename");
    page.key(Qt::Key_A, Qt::ControlModifier);
    page.key(Qt::Key_Backspace);
    EXPECT_FALSE(save->isEnabled()) << "empty";
    page.type("   ");
    EXPECT_FALSE(save->isEnabled()) << "spaces only";
    page.key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.find("renameLabelSheet") || !draft->isVisible(); }));
    EXPECT_EQ(store.labels(), QStringList({"phone"})) << "Escape renames nothing";

    // From the label's own page: the page follows the stored name.
    model.page()->setDestination(Destination::labelPage("phone"));
    model.pageEdits()->renameLabelFromPage("phone", "Calls");
    EXPECT_EQ(model.page()->destination(), Destination::labelPage("Calls"));
}

TEST_F(LabelsAndCompletedTest, DeletingTheShownLabelGoesToLabels) {
    rig.addTask("Call", [](TaskItem& t) { t.setLabels({"phone"}); });
    rig.addTask("Sweep", [](TaskItem& t) { t.setLabels({"home"}); });
    show(Destination::fixed(Destination::Kind::labels));
    openMenuItem("home", "deleteLabel");
    EXPECT_EQ(store.labels(), QStringList({"phone"}));
    EXPECT_EQ(model.page()->destination(), Destination::fixed(Destination::Kind::labels));
    EXPECT_EQ(model.undoToasts()->undoToast()->text, QStringLiteral("Deleted @home"));

    model.page()->setDestination(Destination::labelPage("phone"));
    model.pageEdits()->deleteLabelFromPage("phone");
    EXPECT_EQ(model.page()->destination(), Destination::fixed(Destination::Kind::labels));
}

TEST_F(LabelsAndCompletedTest, ALabelWithoutOpenTasksShowsItsEmptyState) {
    show(Destination::labelPage("someday"));
    QQuickItem* empty = page.find("labelEmptyState");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("title").toString(), QStringLiteral("No open tasks"));
    EXPECT_EQ(empty->property("detail").toString(), QStringLiteral("Nothing is labeled @someday right now."));
    EXPECT_EQ(page.find("pageHeaderTitle")->property("text").toString(), QStringLiteral("@someday"));
}

TEST_F(LabelsAndCompletedTest, CompletedEmptyOneAndTheActions) {
    show(Destination::fixed(Destination::Kind::completed));
    EXPECT_TRUE(page.find("completedEmptyState")->isVisible());
    EXPECT_EQ(page.find("completedHeader")->property("subtitle").toString(), QString());
    page.shootBoth("completed-empty");

    const QUuid t = rig.addTask("Renew passport");
    const QUuid reopened = rig.addTask("Shred papers");
    store.complete(t);
    store.complete(reopened);
    // Open again by other means: its record stays.
    store.update(reopened, [](TaskItem& task) { task.setCompletedAt(std::nullopt); });
    page.settle();
    EXPECT_FALSE(page.find("completedEmptyState")->isVisible());
    EXPECT_EQ(page.find("completedHeader")->property("subtitle").toString(), QStringLiteral("2 tasks"));
    page.shootBoth("completed");

    const QList<QQuickItem*> rows = page.findAll("completionRow");
    ASSERT_EQ(rows.size(), 2);
    const auto rowOf = [&](const QString& title) -> QQuickItem* {
        for (QQuickItem* row : rows) {
            if (test::findItem(row, "completedTitle")->property("text").toString() == title)
                return row;
        }
        return nullptr;
    };
    QQuickItem* open = rowOf("Shred papers");
    QQuickItem* done = rowOf("Renew passport");
    ASSERT_TRUE(open && done);
    EXPECT_FALSE(part(open, "uncompleteButton")->isEnabled()) << "its task is open again";
    EXPECT_TRUE(part(done, "uncompleteButton")->isEnabled());

    // The reopened task's context menu offers "Open task" only.
    page.click(open, Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.find("openTaskItem") && page.find("openTaskItem")->isVisible(); }));
    QQuickItem* uncompleteItem = page.find("uncompleteItem");
    EXPECT_TRUE(!uncompleteItem || !uncompleteItem->isVisible());
    page.key(Qt::Key_Escape);

    page.click(part(done, "openCompleted"));
    EXPECT_EQ(model.sidePane()->openTask(), t);
    page.click(part(done, "uncompleteButton"));
    EXPECT_FALSE(rig.task(t).isCompleted());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Uncomplete task"));
}

}  // namespace
}  // namespace qiro
