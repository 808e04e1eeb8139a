// A roadmap left for another page, in the main window as main() builds it:
// the destination changes a turn before the page does, and the roadmap being
// left keeps its own project meanwhile instead of laying out the next page's.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"

#include <QPointer>
#include <QSignalSpy>

namespace qiro {
namespace {

class RoadmapLeftTest : public test::PagesShell {
protected:
    void SetUp() override {
        PagesShell::SetUp();
        if (HasFatalFailure())
            return;
        QQuickItem* content = waitFor(QStringLiteral("pageContent"));
        ASSERT_NE(content, nullptr);
        // Hidden pages kept however slowly the machine runs.
        content->setProperty("keepHiddenMs", 3'600'000);
    }
};

TEST_F(RoadmapLeftTest, ARoadmapBeingLeftKeepsItsOwnProject) {
    const QUuid oak = store->addProject(QStringLiteral("Oak"), ProjectColor::sage).id;
    const QUuid elm = store->addProject(QStringLiteral("Elm"), ProjectColor::sage).id;
    store->addTask(QStringLiteral("Plant"), oak, std::nullopt, Priority::p4, {});
    store->addTask(QStringLiteral("Prune"), elm, std::nullopt, Priority::p4, {});
    model->page()->setPageLayout(ProjectLayout::roadmap, Destination::project(oak));
    model->page()->setPageLayout(ProjectLayout::roadmap, Destination::project(elm));

    go(QStringLiteral("projectRow_Oak"));
    const QPointer<QQuickItem> roadmap = waitFor(QStringLiteral("roadmapWorkspace"));
    ASSERT_NE(roadmap, nullptr);
    ASSERT_EQ(roadmap->property("projectID").toString(), idText(oak));

    // Each time the roadmap is given another project from now on.
    QSignalSpy given(roadmap.data(), SIGNAL(projectIDChanged()));
    ASSERT_TRUE(given.isValid());

    // To the Inbox, a list, and to the other roadmap.
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(waitFor(QStringLiteral("listPage")), nullptr);
    ASSERT_FALSE(roadmap.isNull()) << "the roadmap was not kept";
    settle();
    EXPECT_EQ(given.count(), 0) << "the roadmap left for the Inbox was given another project, now "
                                << roadmap->property("projectID").toString().toStdString();

    go(QStringLiteral("projectRow_Elm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return roadmap->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return roadmap->property("projectID").toString() == idText(elm); }, 5000));
    settle();
    EXPECT_EQ(given.count(), 1) << "the roadmap shown for Elm was given more than Elm";
}

}  // namespace
}  // namespace qiro
