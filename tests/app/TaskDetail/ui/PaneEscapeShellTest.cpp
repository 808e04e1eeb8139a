// Escape while typing in the side pane, in the real shell: the pane closes,
// what was typed is kept, and the keyboard goes back to the task's row. The
// keyboard's return saves the typed words while the row is taking its focus
// back; that must not make the row's focus binding run inside its own write
// (the warning guard fails the test on a binding loop).

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Rows/RowSurface.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskDetail/TaskDetail.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

constexpr int kPaneWait = 5000;

struct TypedField {
    const char* name;         // the field's objectName
    const char* words;
    bool keptAsDescription;   // the words end up as the task's description
    bool keptAsComposerWords;
};

void PrintTo(const TypedField& field, std::ostream* out) {
    *out << field.name;
}

class PaneEscapeShellTest : public ShellFixture, public ::testing::WithParamInterface<TypedField> {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1400, 900), kPaneWait);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
        task = store->quickAdd(QStringLiteral("Paint the porch"))->id();
        store->quickAdd(QStringLiteral("Sweep the yard"));
    }
    QQuickItem* shown(const QString& name) {
        QQuickItem* root = window->contentItem();
        return findVisibleItem(root->parentItem() ? root->parentItem() : root, name);
    }
    static QPoint centre(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    QUuid task;
};

TEST_P(PaneEscapeShellTest, ClosesThePaneKeepsTheWordsAndGivesTheRowTheKeyboard) {
    const TypedField field = GetParam();
    QQuickItem* inbox = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (inbox = shown(QStringLiteral("sidebarInbox"))) != nullptr; }, kPaneWait));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(inbox));
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (row = findTaskRow(window->contentItem(), idText(task))) != nullptr;
    }, kPaneWait));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(test::findItem(row, QStringLiteral("rowTitle"))));
    QQuickItem* input = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return model->sidePane()->openTask() == task && (input = shown(QString::fromLatin1(field.name))) != nullptr;
    }, kPaneWait));
    QTest::qWait(400);  // the pane's opening

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(input));
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasActiveFocus(); }, kPaneWait));
    for (const char* c = field.words; *c; ++c)
        QTest::keyClick(window, *c);
    QTest::keyClick(window, Qt::Key_Escape);

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->openTask() == std::nullopt; }, kPaneWait));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        auto* surface = qobject_cast<RowSurface*>(window->activeFocusItem());
        return surface && row->isAncestorOf(surface);
    }, kPaneWait)) << "the row does not have the keyboard";
    const QString expectedDescription = field.keptAsDescription ? QString::fromLatin1(field.words) : QString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->task(task)->description() == expectedDescription; }, kPaneWait))
        << "the description is \"" << store->task(task)->description().toStdString() << '"';
    EXPECT_EQ(model->taskDetail()->composerWords(idText(task)),
              field.keptAsComposerWords ? QString::fromLatin1(field.words) : QString());
}

INSTANTIATE_TEST_SUITE_P(TypedFields, PaneEscapeShellTest,
                         ::testing::Values(TypedField{"descriptionField", "Two coats, white", true, false},
                                           TypedField{"composerField", "Ask about the primer", false, true}),
                         [](const ::testing::TestParamInfo<TypedField>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qiro::test
