// Where things sit on a page in the real window: a scrolled list leaves no
// empty band where its header was; the add line opened at the end of a long
// Inbox, and its preview as it grows, stay above the command bar; a project's
// every list stops at the readable width; the pane's path is cut with "…" and shown
// whole in a tag.

#include "app/Page/shell/PagesShell.h"
#include "Qiro/SidePane/SidePane.h"



#include <QWheelEvent>

#include <algorithm>

#include <gmock/gmock.h>
#include <QRectF>

namespace qiro {
namespace {

class PagePlacementTest : public test::PagesShell {
protected:
    // The page's list scrolled to `y` (its content's top at the view's top
    // edge is its origin less its top margin), as a person leaves it with the
    // wheel or the scroll bar.
    void scrollTo(double y) {
        QQuickItem* list = waitFor(QStringLiteral("pageList"));
        ASSERT_NE(list, nullptr);
        const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        const double end = list->property("originY").toDouble() + list->property("contentHeight").toDouble() +
                           list->property("bottomMargin").toDouble() - list->height();
        list->setProperty("contentY", std::clamp(top + y, top, std::max(top, end)));
        settle();
    }
    static constexpr double kEnd = 1e6;
    QRectF pageArea() { return onScreen(waitFor(QStringLiteral("pageSlot"))); }
};

TEST_F(PagePlacementTest, AScrolledListLeavesNoEmptyBandAtTheTop) {
    const QList<QUuid> ids = addTasks(40);
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(ids.first()), nullptr);
    const QRectF area = pageArea();
    QQuickItem* header = waitFor(QStringLiteral("pageHeader"));
    const double headerTop = onScreen(header).top();

    scrollTo(400);
    EXPECT_LT(onScreen(header).bottom(), area.top() + 1) << "the header scrolled away whole";
    // Rows run up to the page's top edge: the list shows from there, and a
    // row is under that edge.
    QQuickItem* list = waitFor(QStringLiteral("pageList"));
    EXPECT_LE(onScreen(list).top(), area.top() + 0.5) << "an empty band stays where the header was";
    bool covered = false;
    for (const QUuid& id : ids)
        if (QQuickItem* r = row(id); r && onScreen(r).intersects(QRectF(area.left(), area.top(), area.width(), 4)))
            covered = true;
    EXPECT_TRUE(covered);

    // Back at the top, the header is where it was.
    scrollTo(0);
    EXPECT_NEAR(onScreen(header).top(), headerTop, 0.5);
}

TEST_F(PagePlacementTest, TheAddLineAtTheEndOfALongInboxStaysAboveTheCommandBar) {
    store->addProject(QStringLiteral("Home"), ProjectColor::sage);
    const QList<QUuid> ids = addTasks(18);
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(ids.first()), nullptr);
    // Scrolled to the end, as a person does to reach the add line (once the
    // new page has settled: it holds its top while it does).
    QTest::qWait(700);
    scrollTo(kEnd);
    QQuickItem* add = waitFor(QStringLiteral("inlineAddButton"));
    ASSERT_NE(add, nullptr);
    QQuickItem* bar = waitFor(QStringLiteral("floatingCommandBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(onScreen(add).bottom(), onScreen(bar).top()) << "the closed line is above the bar";
    click(add);
    QQuickItem* line = waitFor(QStringLiteral("inlineAddField"));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->hasActiveFocus(); }, 3000));
    QQuickItem* editor = line;
    while (editor && editor->objectName() != QStringLiteral("inlineAdd"))
        editor = editor->parentItem();
    ASSERT_NE(editor, nullptr);
    settle();
    EXPECT_LE(onScreen(editor).bottom(), onScreen(bar).top()) << "opened: above the bar";
    const double opened = onScreen(editor).height();
    // A line of fields only: Return keeps it and says why, under the preview.
    type(QStringLiteral("tomorrow p2 #Home @errand"));
    key(Qt::Key_Return);
    ASSERT_GT(onScreen(editor).height(), opened) << "the editor grew";
    EXPECT_LE(onScreen(editor).bottom(), onScreen(bar).top()) << "grown: still above the bar";
}

// Every list page stops at one readable width, flush left, header and all
// (Today opens as its day plan).
TEST_F(PagePlacementTest, EveryListStopsAtTheReadableWidth) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const QUuid chore = addTasks(3, QStringLiteral("Chore"), home).first();
    const QUuid inbox = addTasks(2).first();
    const std::optional<TaskItem> tomorrow = store->quickAdd(QStringLiteral("Post the letter tomorrow"));
    ASSERT_TRUE(tomorrow);
    struct Case {
        const char* page;  // the sidebar row that opens it
        QUuid task;        // a row it shows
    };
    const Case cases[] = {
        {"projectRow_Home", chore},
        {"sidebarInbox", inbox},
        {"sidebarUpcoming", tomorrow->id()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        go(QString::fromLatin1(c.page));
        QQuickItem* shown = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = row(c.task)) != nullptr; }, 5000));
        settle();
        const QRectF area = pageArea();
        ASSERT_GT(area.width(), 680 + 2 * 32 + 100) << "a window wider than the list";
        const QRectF rowRect = onScreen(shown);
        EXPECT_NEAR(rowRect.left(), area.left() + 32, 0.5) << "flush left at the page inset";
        EXPECT_LE(rowRect.right(), area.left() + 32 + 680 + 0.5) << "the row stops at the readable width";
        QQuickItem* filters = waitFor(QStringLiteral("filtersButton"));
        ASSERT_NE(filters, nullptr);
        EXPECT_LE(onScreen(filters).right(), area.left() + 32 + 680 + 0.5) << "the header with it";
    }
    shoot(*shell, QStringLiteral("inbox-readable-width"));
}

TEST_F(PagePlacementTest, ThePanesPathIsCutWithAnEllipsisAndShownWholeInATag) {
    const QUuid project = store->addProject(QStringLiteral("Quarterly business review preparation"),
                                            ProjectColor::blue).id;
    const QUuid section = store->addSection(project, QStringLiteral("Planning and budgeting for the next quarter"))->id;
    const TaskItem parent = store->addTask(QStringLiteral("Budget draft for every department, with the numbers"),
                                           project, std::nullopt, Priority::p4, {});
    store->update(parent.id(), [&](TaskItem& t) { t.setSectionID(section); });
    const std::optional<TaskItem> child =
        store->quickAdd(QStringLiteral("Bc"), project, parent.id());
    ASSERT_TRUE(child);
    go(QStringLiteral("sidebarInbox"));
    model->sidePane()->openTaskInPane(child->id());
    QQuickItem* crumbs = waitFor(QStringLiteral("detailCrumbs"));
    ASSERT_NE(crumbs, nullptr);
    waitStill(crumbs);

    // Every crumb ends inside the line: nothing is cut off mid-word by the edge.
    const QRectF line = onScreen(crumbs);
    bool cut = false;
    for (QQuickItem* part : crumbs->childItems()) {
        if (!part->isVisible() || part->width() <= 0)
            continue;
        EXPECT_LE(onScreen(part).right(), line.right() + 0.5) << part->objectName().toStdString();
        if (part->property("truncated").toBool() || part->width() + 0.5 < part->implicitWidth())
            cut = true;
    }
    EXPECT_TRUE(cut) << "the long path is shortened with an ellipsis";
    // Each name keeps a readable start: the room is shared, not given to the first.
    for (const char* name : {"projectChip", "sectionCrumb", "parentCrumb"}) {
        QQuickItem* part = test::findVisibleItem(crumbs, QString::fromLatin1(name));
        ASSERT_NE(part, nullptr) << name;
        EXPECT_GE(part->width(), std::min(part->implicitWidth(), 60.0)) << name;
    }

    // Hovering the path shows all of it.
    QQuickItem* section_ = waitFor(QStringLiteral("sectionCrumb"));
    ASSERT_NE(section_, nullptr);
    QTest::mouseMove(window, onScreen(section_).center().toPoint() - QPoint(0, 30));
    QTest::mouseMove(window, onScreen(section_).center().toPoint());
    QQuickItem* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        tip = item(QStringLiteral("detailPathTip"));
        QObject* tag = tip ? tip->property("tag").value<QObject*>() : nullptr;
        return tag && tag->property("opened").toBool();
    }, 5000));
    EXPECT_EQ(tip->property("text").toString(),
              QStringLiteral("Quarterly business review preparation › Planning and budgeting for the next quarter › "
                             "Budget draft for every department, with the numbers"));
}

}  // namespace
}  // namespace qiro
