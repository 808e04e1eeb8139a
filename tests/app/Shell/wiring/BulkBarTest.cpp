// The bulk task bar in the real window: a multi-selection shows it at the
// foot of the window, every one of its actions reaches the selected tasks as
// one named Undo step, and a plain click on a row ends the selection.

#include "ShellWiring.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <QSignalSpy>

namespace qiro {
namespace {

class BulkBar : public test::ShellWiring {
protected:
    // Three fresh Inbox tasks, all selected with Ctrl+A on the list.
    QList<QUuid> selectThree() {
        QList<QUuid> before;
        for (const TaskItem& task : store->snapshot().tasks)
            before << task.id();
        for (const QUuid& id : before)
            store->deleteTasks(id);
        model->sidePane()->closePane();
        model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        QList<QUuid> ids;
        for (const char* title : {"Call the bank", "Post the letter", "Buy stamps"})
            ids << add(QString::fromLatin1(title));
        click(row(ids.first()));
        key(Qt::Key_A, Qt::ControlModifier);
        return ids;
    }
    TaskItem task(const QUuid& id) const { return *store->task(id); }
    QString undoName() const { return model->undoToasts()->undoManager()->undoActionName(); }
    QString countText() const {
        const QQuickItem* count = item(QStringLiteral("bulkCount"));
        return count ? count->property("text").toString() : QString();
    }
    // Types into the entry sheet's field and applies.
    void enter(const QString& words) {
        QQuickItem* field = waitFor(QStringLiteral("bulkEntryField"));
        ASSERT_NE(field, nullptr);
        click(field);
        for (const QChar c : words)
            QTest::keyClick(window, c.toLatin1());
        click(QStringLiteral("bulkEntryApply"));
    }

    QUuid home;
    QUuid later;
};

TEST_F(BulkBar, ASelectionShowsTheBarAtTheFootOfTheWindowAndDoneHidesIt) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    selectThree();
    QQuickItem* bar = waitFor(QStringLiteral("bulkTaskBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(countText(), QStringLiteral("3 selected"));
    const QPointF foot = bar->mapToScene(QPointF(0, bar->height()));
    EXPECT_EQ(foot.y(), window->height());
    EXPECT_EQ(bar->width(), window->width());
    shoot(*shell, QStringLiteral("bulk-bar"));

    click(QStringLiteral("bulkDone"));
    EXPECT_TRUE(model->selection()->selectedTasks().isEmpty());
    EXPECT_TRUE(waitGone(QStringLiteral("bulkTaskBar")));
    EXPECT_EQ(findItem(*window, QStringLiteral("bulkBarInset"))->height(), 0);
}

TEST_F(BulkBar, EveryActionReachesTheSelectedTasks) {
    struct Case {
        const char* name;
        QStringList clicks;  // menus and items, in order
        QString typed;       // into the entry sheet, when one opens
        QString undo;
        std::function<bool(const TaskItem&)> changed;
        bool keepsSelection;
    };
    const QList<Case> cases{
        {"Date, Tomorrow", {"bulkDate", "bulkDate_tomorrow"}, {}, "Schedule tasks",
         [](const TaskItem& t) { return bool(t.due()); }, true},
        {"Date, Choose date", {"bulkDate", "bulkChooseDate"}, "next friday", "Schedule tasks",
         [](const TaskItem& t) { return bool(t.due()); }, true},
        {"Priority 1", {"bulkPriority", "bulkPriority_1"}, {}, "Set priority",
         [](const TaskItem& t) { return t.priority() == Priority::p1; }, true},
        {"Labels, Add", {"bulkLabels", "bulkAddLabel_errand"}, {}, "Add label",
         [](const TaskItem& t) { return t.labels() == QStringList{QStringLiteral("errand")}; }, true},
        {"Labels, New label", {"bulkLabels", "bulkNewLabel"}, "post", "Add label",
         [](const TaskItem& t) { return t.labels().contains(QStringLiteral("post")); }, true},
        // Moved off the Inbox: they leave the selection with the page.
        {"Project", {"bulkProject", "bulkProject_Home"}, {}, "Move tasks",
         [this](const TaskItem& t) { return t.projectID() == home; }, false},
        {"Section", {"bulkSection", "bulkSectionMenu_Home", "bulkSection_Home_Later"}, {}, "Move tasks to section",
         [this](const TaskItem& t) { return t.sectionID().value_or(QUuid()) == later; }, false},
        {"Complete", {"bulkComplete"}, {}, "Complete tasks",
         [this](const TaskItem& t) { return model->completion()->isPendingCompletion(t.id()); }, false},
    };
    ASSERT_NO_FATAL_FAILURE(startAt());
    home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    later = store->addSection(home, QStringLiteral("Later"))->id;
    store->createLabel(QStringLiteral("errand"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QUuid> ids = selectThree();
        ASSERT_NE(waitFor(QStringLiteral("bulkTaskBar")), nullptr);
        for (const QString& name : c.clicks)
            click(name);
        if (!c.typed.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(enter(c.typed));
        }
        for (const QUuid& id : ids)
            EXPECT_EVENTUALLY_TRUE(c.changed(task(id)));
        EXPECT_EQ(undoName(), c.undo);
        EXPECT_EQ(model->selection()->selectedTasks().size() == 3, c.keepsSelection);
        EXPECT_EQ(item(QStringLiteral("bulkTaskBar")) != nullptr, c.keepsSelection);
    }
    // Labels: remove one, then clear them all.
    const QList<QUuid> ids = selectThree();
    click(QStringLiteral("bulkLabels"));
    click(QStringLiteral("bulkAddLabel_errand"));
    click(QStringLiteral("bulkLabels"));
    click(QStringLiteral("bulkRemoveLabel_errand"));
    EXPECT_EQ(undoName(), QStringLiteral("Remove label"));
    EXPECT_TRUE(task(ids.first()).labels().isEmpty());
    click(QStringLiteral("bulkLabels"));
    click(QStringLiteral("bulkAddLabel_errand"));
    click(QStringLiteral("bulkLabels"));
    click(QStringLiteral("bulkClearLabels"));
    EXPECT_EQ(undoName(), QStringLiteral("Clear labels"));
    for (const QUuid& id : ids)
        EXPECT_TRUE(task(id).labels().isEmpty());
}

// A toast sliding in after a bar action rises from behind the bar: a click on
// the bar's buttons meanwhile reaches the button, not the card.
TEST_F(BulkBar, AToastSlidingInLeavesTheBarsButtonsTheirClicks) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    selectThree();
    click(QStringLiteral("bulkPriority"));
    click(QStringLiteral("bulkPriority_2"));
    ASSERT_TRUE(waitGone(QStringLiteral("kivMenuPopover")));
    QQuickItem* card = waitFor(QStringLiteral("undoToastCard"));
    ASSERT_NE(card, nullptr);
    // Held at the start of its slide, as a click on a busy machine finds it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->property("away").toReal() == 0; }));
    card->setProperty("away", 0.97);
    const QRectF cardArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    // The bar's buttons under the card's path (not Complete or Done, which
    // would end the selection).
    QQuickItem* covered = nullptr;
    for (const char* name : {"bulkDate", "bulkProject", "bulkSection", "bulkPriority", "bulkLabels", "bulkDelete"}) {
        QQuickItem* button = item(QString::fromLatin1(name));
        if (button && cardArea.contains(button->mapToScene(QPointF(button->width() / 2, button->height() / 2))))
            covered = button;
    }
    ASSERT_NE(covered, nullptr) << "the sliding card passes over none of the bar's buttons";
    QSignalSpy clicked(covered, SIGNAL(clicked()));
    click(covered);
    EXPECT_EQ(clicked.count(), 1) << covered->objectName().toStdString() << " did not take the click";
    key(Qt::Key_Escape);
}

// The Labels menu lists each label's Add and Remove together, in the store's
// order, then New label and Clear labels.
TEST_F(BulkBar, EachLabelsAddAndRemoveSitTogether) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    store->createLabel(QStringLiteral("errand"));
    store->createLabel(QStringLiteral("home"));
    selectThree();
    click(QStringLiteral("bulkLabels"));
    QQuickItem* first = waitFor(QStringLiteral("bulkAddLabel_errand"));
    ASSERT_NE(first, nullptr);
    QStringList items;
    for (QQuickItem* it : first->parentItem()->childItems())
        if (it->isVisible() && !it->objectName().isEmpty())
            items << it->objectName();
    EXPECT_EQ(items, QStringList({"bulkAddLabel_errand", "bulkRemoveLabel_errand", "bulkAddLabel_home",
                                  "bulkRemoveLabel_home", "bulkNewLabel", "bulkClearLabels"}));
    key(Qt::Key_Escape);
}

// Using the bar leaves the keyboard with the list: its keys go on acting on
// the selection.
TEST_F(BulkBar, TheListKeysStillActOnTheSelectionAfterTheBarWasUsed) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    const QList<QUuid> ids = selectThree();
    click(QStringLiteral("bulkPriority"));
    click(QStringLiteral("bulkPriority_2"));
    EXPECT_EQ(task(ids.last()).priority(), Priority::p2);
    EXPECT_TRUE(waitGone(QStringLiteral("kivMenuPopover")));
    key(Qt::Key_1);
    for (const QUuid& id : ids)
        EXPECT_EQ(task(id).priority(), Priority::p1);
    click(QStringLiteral("bulkDate"));
    click(QStringLiteral("bulkDate_today"));
    EXPECT_TRUE(waitGone(QStringLiteral("kivMenuPopover")));
    key(Qt::Key_Delete);
    ASSERT_TRUE(sheetOpen(QStringLiteral("bulkDeleteSheet")));
    key(Qt::Key_Escape);
    ASSERT_TRUE(sheetClosed(QStringLiteral("bulkDeleteSheet")));
    key(Qt::Key_Escape);
    EXPECT_TRUE(model->selection()->selectedTasks().isEmpty()) << "Escape on the list ends the selection";
    EXPECT_TRUE(waitGone(QStringLiteral("bulkTaskBar")));
}

// Ctrl and Shift clicks build a selection the rows and the bar show; a plain
// click ends it and opens the clicked task.
TEST_F(BulkBar, APlainClickEndsTheSelectionAndOpensTheTask) {
    ASSERT_NO_FATAL_FAILURE(startAt());
    QList<QUuid> ids;
    for (const char* title : {"One", "Two", "Three", "Four"})
        ids << add(QString::fromLatin1(title));
    click(row(ids.at(0)), Qt::ControlModifier);
    click(row(ids.at(2)), Qt::ShiftModifier);
    EXPECT_EQ(model->selection()->selectedTasks(), (QSet<QUuid>{ids.at(0), ids.at(1), ids.at(2)}));
    ASSERT_NE(waitFor(QStringLiteral("bulkTaskBar")), nullptr);
    EXPECT_EQ(countText(), QStringLiteral("3 selected"));
    EXPECT_TRUE(row(ids.at(1))->property("selected").toBool()) << "the row shows it is selected";

    click(row(ids.at(3)));
    EXPECT_TRUE(model->selection()->selectedTasks().isEmpty());
    EXPECT_EQ(model->sidePane()->openTask(), std::optional<QUuid>(ids.at(3)));
    EXPECT_EQ(model->selection()->selectedTask(), std::optional<QUuid>(ids.at(3)));
    EXPECT_TRUE(waitGone(QStringLiteral("bulkTaskBar")));
}

}  // namespace
}  // namespace qiro
