// Tab from a board's card with the task open, in the real window, as a
// list's row does it: into the pane at its first control, then through the
// pane's controls in reading order (the project chip, More, Close, the
// completion box, the description) before the message field, the command
// bar and the sidebar; Shift+Tab from the first comes back out of the pane.

#include "app/support/AppTestSupport.h"
#include "app/support/Settled.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Store/Store.h"

#include <QAccessible>
#include <QTest>

#include <gmock/gmock.h>

namespace qiro::test {
namespace {

constexpr int kPatience = 5000;

class BoardKeysShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1280, 800), kPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
        home = store->addProject(QStringLiteral("Home"), ProjectColor::blue).id;
        task = store->addTask(QStringLiteral("Paint the fence"), home, std::nullopt, Priority::p4, {}).id();
        store->addTask(QStringLiteral("Oil the gate"), home, std::nullopt, Priority::p4, {});
        model->page()->setDestination(Destination::project(home));
        model->page()->setPageLayout(ProjectLayout::board);
        ASSERT_TRUE(QTest::qWaitFor([&] { return card() != nullptr; }, kPatience));
    }
    QQuickItem* card() {
        return findVisibleItem(window->contentItem(),
                               QStringLiteral("boardCard_") + task.toString(QUuid::WithoutBraces).toUpper());
    }
    // What a screen reader names the control that has the keyboard.
    QString focusedName() const {
        QQuickItem* item = window->activeFocusItem();
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }
    bool inPane() const {
        QQuickItem* pane = findItem(*window, QStringLiteral("paneSlot"));
        return pane && window->activeFocusItem() && pane->isAncestorOf(window->activeFocusItem());
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    QUuid home;
    QUuid task;
};

TEST_F(BoardKeysShellTest, TabFromACardEntersThePaneAtItsFirstControl) {
    QQuickItem* c = card();
    const QPoint centre = c->mapToScene(QPointF(c->width() / 2, c->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->openTask() == std::optional<QUuid>(task); }, kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card() && card()->isAncestorOf(window->activeFocusItem()); }, kPatience))
        << "the card keeps the keyboard";
    // The pane's opening: its slot comes to rest.
    ASSERT_TRUE(waitUntilSettled([&] {
        QQuickItem* slot = findItem(*window, QStringLiteral("paneSlot"));
        return slot ? slot->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
    }));

    QStringList names;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_TRUE(inPane()) << "press " << i + 1 << ": " << focusedName().toStdString();
        names << focusedName();
    }
    EXPECT_EQ(names.first(), QStringLiteral("Project: Home")) << names.join(QStringLiteral(" > ")).toStdString();
    EXPECT_THAT(names.mid(0, 3), ::testing::ElementsAre("Project: Home", "More", "Close"))
        << names.join(QStringLiteral(" > ")).toStdString();
    // On to the description without leaving the pane.
    for (int i = 0; i < 6 && !names.contains(QStringLiteral("Description")); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_TRUE(inPane()) << focusedName().toStdString();
        names << focusedName();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Description"))) << names.join(QStringLiteral(" > ")).toStdString();

    // Back out of the pane from its first control.
    for (int i = 0; i < 10 && focusedName() != QStringLiteral("Project: Home"); ++i)
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusedName(), QStringLiteral("Project: Home"));
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(inPane()) << focusedName().toStdString();
}

}  // namespace
}  // namespace qiro::test
