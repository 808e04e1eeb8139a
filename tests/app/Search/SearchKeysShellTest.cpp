// The Search page by keyboard in the real window: Down in the field enters
// the results on the first, Down and Up walk them (Up on the first goes back
// to the field), Return opens the one that has the keyboard; Tab goes from
// the field to the results as one stop, and on from them into the open
// task's pane at its first control.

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

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

constexpr int kPatience = 5000;

class SearchKeysShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1280, 800), kPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        Store& store = *shell->store();
        lease = store.addTask(QStringLiteral("Read the lease"), store.inbox().id, std::nullopt, Priority::p4, {}).id();
        sign = store.addTask(QStringLiteral("Sign the lease"), store.inbox().id, std::nullopt, Priority::p4, {}).id();
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->hasActiveFocus(); }, kPatience));
        for (const char c : QByteArrayLiteral("lease"))
            QTest::keyClick(window, c);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownResults() == 2; }, kPatience));
    }
    QQuickItem* field() const { return findVisibleItem(window->contentItem(), QStringLiteral("searchField")); }
    int shownResults() const {
        QQuickItem* list = findVisibleItem(window->contentItem(), QStringLiteral("searchResults"));
        return list ? list->property("count").toInt() : 0;
    }
    QString focusedName() const {
        QQuickItem* item = window->activeFocusItem();
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, Qt::Key(k), modifiers);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    QUuid lease;
    QUuid sign;
};

TEST_F(SearchKeysShellTest, DownAndUpWalkFromTheFieldThroughTheResults) {
    key(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("Read the lease"));
    QQuickItem* ring = findVisibleItem(window->contentItem(), QStringLiteral("searchResultFocus"));
    EXPECT_NE(ring, nullptr) << "the row with the keyboard shows it";
    shoot(*shell, QStringLiteral("search-keys-result"));
    key(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("Sign the lease"));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_TRUE(field()->hasActiveFocus()) << "Up on the first row: " << focusedName().toStdString();

    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->openTask() == std::optional<QUuid>(sign); }, kPatience));
    EXPECT_EQ(model->page()->destination().kind(), Destination::Kind::search) << "the page stays";
}

TEST_F(SearchKeysShellTest, TabGoesFromTheFieldToTheResultsAndOnIntoThePane) {
    model->sidePane()->openTaskInPane(lease);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findVisibleItem(window->contentItem(), QStringLiteral("projectChip")); },
                                kPatience));
    // The pane's opening: its slot comes to rest.
    ASSERT_TRUE(waitUntilSettled([&] {
        QQuickItem* slot = findItem(*window, QStringLiteral("paneSlot"));
        return slot ? slot->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
    }));
    QQuickItem* f = field();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, f->mapToScene(QPointF(10, f->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->hasActiveFocus(); }, kPatience));

    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("Read the lease")) << "the results, on their first row";
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("Project: Inbox")) << "the pane's first control";
    QQuickItem* pane = findItem(*window, QStringLiteral("paneSlot"));
    EXPECT_TRUE(pane && pane->isAncestorOf(window->activeFocusItem()));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), QStringLiteral("Read the lease")) << "and back";
}

}  // namespace
}  // namespace qiro::test
