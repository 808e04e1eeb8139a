// The task's own chat in the window: the owner types into the detail's
// composer and Kiv answers in the record (with its Undo); an answer that kept
// a result shows its sources, which open as a numbered list of links.

#include "app/TaskDetail/ui/PaneWindow.h"

#include "QiroCore/Model/TaskResult.h"
#include "Qiro/SidePane/SidePane.h"



#include <QAccessible>

namespace qiro {
namespace {

using test::PaneWindowTest;

class TaskChatPaneTest : public PaneWindowTest {
protected:
    QQuickItem* field() const { return find(QStringLiteral("composerField")); }
    void openTask(const QUuid& task) {
        rig.model->sidePane()->openTaskInPane(task);
        ASSERT_TRUE(waitFor([&] {
            return detailShown(task) && field();
        }));
    }
    QStringList recordBodies() const {
        QStringList out;
        for (const Comment& c : rig.store->comments(task))
            out << c.body;
        return out;
    }
    static QString accessible(QQuickItem* item, QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(which) : QString();
    }
    QUuid task;
};

TEST_F(TaskChatPaneTest, KivAnswersInTheRecordAndItsUndoWorks) {
    task = rig.addTask(QStringLiteral("Paint the fence"));
    open();
    openTask(task);
    field()->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return field()->hasActiveFocus(); }));
    type(QStringLiteral("make it priority 1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return recordBodies().size() == 2; }));
    EXPECT_EQ(recordBodies().last(), QStringLiteral("Changed to priority 1."));
    EXPECT_EQ(rig.task(task).priority(), Priority::p1);
    QQuickItem* undo = nullptr;
    ASSERT_TRUE(waitFor([&] { return (undo = find(QStringLiteral("recordUndo"))) && undo->isEnabled(); }));
    EXPECT_EQ(accessible(undo, QAccessible::Name), QStringLiteral("Undo Kiv's change"));
    shoot(QStringLiteral("taskchat-answer"));
    click(undo);
    ASSERT_TRUE(waitFor([&] { return recordBodies().size() == 3; }));
    EXPECT_EQ(recordBodies().last(), QStringLiteral("Undone."));
    EXPECT_EQ(rig.task(task).priority(), Priority::p4);
}

TEST_F(TaskChatPaneTest, AnAnswersSourcesOpenAsNumberedLinks) {
    TaskResult result(TaskResult::Kind::links, QString(), QStringLiteral("Three shops sell it."), std::nullopt,
                      std::nullopt, rig.clock, std::nullopt, std::nullopt);
    result.sources = OpenRouterSources{
        {QUrl(QStringLiteral("https://www.paint.example/fence")), QStringLiteral("Fence paint guide")},
        {QUrl(QStringLiteral("https://shop.example/a")), QStringLiteral("Shop A")},
        {QUrl(QStringLiteral("javascript:alert(1)")), QStringLiteral("Not a web page")},
    };
    task = rig.addTask(QStringLiteral("Find paint"), [&](TaskItem& t) { t.setResult(result); });
    rig.store->addComment(QStringLiteral("Three shops sell it."), task, std::nullopt, Comment::Author::agent);
    open();
    openTask(task);
    QQuickItem* button = nullptr;
    ASSERT_TRUE(waitFor([&] { return (button = find(QStringLiteral("sourcesButton"))) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("sourceRow_1")), nullptr) << "closed at first";
    EXPECT_EQ(accessible(button, QAccessible::Name),
              QStringLiteral("Sources · paint.example · shop.example · "));
    EXPECT_EQ(accessible(button, QAccessible::Description), QStringLiteral("Closed"));
    shoot(QStringLiteral("taskchat-sources-closed"));
    settle();
    button = find(QStringLiteral("sourcesButton"));
    ASSERT_GT(button->width(), 0) << button->height();
    click(button);
    EXPECT_EQ(accessible(button, QAccessible::Description), QStringLiteral("Open"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("sourceRow_3")) != nullptr; }));
    // The rows are laid out under the button, in the answer's order.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* first = find(QStringLiteral("sourceRow_1"));
        QQuickItem* third = find(QStringLiteral("sourceRow_3"));
        return first && third && first->mapToItem(button, QPointF()).y() > 0 && third->y() > first->y();
    }));
    shoot(QStringLiteral("taskchat-sources"));
    click(find(QStringLiteral("sourceRow_1")));
    ASSERT_FALSE(rig.links->opened.isEmpty());
    EXPECT_EQ(rig.links->opened.last().toString(), QStringLiteral("https://www.paint.example/fence"));
    const qsizetype opened = rig.links->opened.size();
    click(find(QStringLiteral("sourceRow_3")));
    EXPECT_EQ(rig.links->opened.size(), opened) << "only web, mail and kiv links open";
    click(button);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("sourceRow_1")) == nullptr; }));
}

}  // namespace
}  // namespace qiro
