// "Needs you" in the words of its count, where a person meets it in the real
// window: a saved filter's row in the sidebar (what a screen reader reads)
// and a board column's header.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro {
namespace {

struct NeedsYouCase {
    const char* name;
    int needing;  // tasks waiting for the owner's approval, of three
    const char* words;
};

class NeedsYouWords : public test::ShellFixture, public ::testing::WithParamInterface<NeedsYouCase> {
protected:
    void SetUp() override {
        shell = startReturningShell();
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
        QAccessible::setActive(true);
    }
    void TearDown() override { QAccessible::setActive(false); }

    QQuickItem* waitFor(const QString& name) const {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = test::findVisibleItem(window->contentItem(), name)) != nullptr; },
                              5000);
        return found;
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
};

TEST_P(NeedsYouWords, SidebarAndBoardSayItInTheCountsNumber) {
    const NeedsYouCase& c = GetParam();
    const QUuid garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage).id;
    const QUuid doing = store->addSection(garden, QStringLiteral("Doing"), std::nullopt)->id;
    for (int i = 0; i < 3; ++i) {
        const QUuid id = store->addTask(QStringLiteral("Task %1").arg(i), garden, std::nullopt, Priority::p4, {}).id();
        store->update(id, [&](TaskItem& t) {
            t.setSectionID(doing);
            if (i < c.needing)
                t.setStatus(TaskStatus::needsApproval);
        });
    }
    ASSERT_TRUE(model->page()->addSavedFilter(QStringLiteral("Everything"), {}));

    // The saved filter's row: its count, and the words a screen reader says.
    QQuickItem* row = waitFor(QStringLiteral("filterRow_Everything"));
    ASSERT_NE(row, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return face->text(QAccessible::Description) == QString::fromLatin1(c.words); }))
        << "the row says " << face->text(QAccessible::Description).toStdString();

    // The project as a board: the column's header.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      waitFor(QStringLiteral("projectRow_Garden"))->mapToScene(QPointF(20, 10)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->page()->destination() == Destination::project(garden); }));
    model->page()->setPageLayout(ProjectLayout::board);
    QQuickItem* header = waitFor(QStringLiteral("needsYouText"));
    ASSERT_NE(header, nullptr) << "the board shows no needs-you count";
    EXPECT_EQ(header->property("text").toString(), QString::fromLatin1(c.words));
    shoot(*shell, QStringLiteral("board-needs-you-") + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(Counts, NeedsYouWords,
                         ::testing::Values(NeedsYouCase{"One", 1, "1 needs you"}, NeedsYouCase{"Two", 2, "2 need you"},
                                           NeedsYouCase{"Three", 3, "3 need you"}),
                         [](const ::testing::TestParamInfo<NeedsYouCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
