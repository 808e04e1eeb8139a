// The columns when a task opens: in a narrow window the pane lies over the
// page, so the sidebar stays and the list does not move under the pointer (a
// second click, a Shift+click, lands on the row it aims at); in a wide window
// the pane sits beside the page. Closing the task leaves everything in place.

#include "ShellWiring.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"

namespace qiro {
namespace {

class PaneColumns : public test::ShellWiring {
protected:
    QQuickItem* sidebar() const { return test::findItem(top(), QStringLiteral("sidebarColumn")); }
    QQuickItem* pageColumn() const { return test::findItem(top(), QStringLiteral("pageColumn")); }
    QQuickItem* pane() const { return test::findItem(top(), QStringLiteral("paneSlot")); }
    bool sidebarOnScreen() const {
        QQuickItem* column = sidebar();
        return column && column->isVisible() && column->mapToScene(QPointF(0, 0)).x() >= 0;
    }
    static QPointF at(QQuickItem* item) { return item->mapToScene(QPointF(0, 0)); }
    // The pane has slid fully in: its left edge rests at the window's width less its own.
    bool paneInPlace() const {
        QQuickItem* p = pane();
        return p && p->isVisible() && qAbs(p->mapToScene(QPointF(0, 0)).x() - (window->width() - p->width())) < 0.5;
    }
};

struct WidthCase {
    int width;
    bool overPage;  // the pane lies over the page rather than beside it
};

class PaneColumnsAtWidth : public PaneColumns, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(PaneColumnsAtWidth, OpeningATaskMovesNothingUnderThePointer) {
    const WidthCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAt(QSize(c.width, 700)));
    const QUuid first = add(QStringLiteral("Read the lease"));
    const QUuid second = add(QStringLiteral("Call the landlord"));
    ASSERT_NE(pageColumn(), nullptr);
    QQuickItem* firstRow = row(first);
    QQuickItem* secondRow = row(second);
    ASSERT_TRUE(firstRow && secondRow);
    const QPointF firstAt = at(firstRow);
    const QPointF secondAt = at(secondRow);
    const double pageWidth = pageColumn()->width();

    click(firstRow);
    EXPECT_EVENTUALLY_EQ(model->sidePane()->openTask(), std::optional<QUuid>(first));
    EXPECT_EVENTUALLY_TRUE(paneInPlace());
    EXPECT_TRUE(sidebarOnScreen()) << "the sidebar stays";
    EXPECT_EQ(pageColumn()->x(), 249);
    EXPECT_EQ(at(row(first)), firstAt) << "the row clicked stays under the pointer";
    EXPECT_EQ(at(row(second)), secondAt);
    if (c.overPage) {
        EXPECT_EQ(pageColumn()->width(), pageWidth) << "the pane lies over the page";
        EXPECT_GT(pane()->z() + 1, pageColumn()->z());
    } else {
        EXPECT_EQ(pageColumn()->width(), pageWidth - pane()->width()) << "the pane sits beside the page";
    }
    shoot(*shell, QStringLiteral("pane-open-") + QString::number(c.width));

    // The next Shift+click, where the second row was, lands on it.
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, (secondAt + QPointF(40, 10)).toPoint());
    EXPECT_EVENTUALLY_TRUE(model->selection()->selectedTasks().contains(second));
    EXPECT_TRUE(model->selection()->selectedTasks().contains(first));

    model->sidePane()->closePane();
    EXPECT_EVENTUALLY_TRUE(!pane()->isVisible());
    EXPECT_TRUE(sidebarOnScreen());
    EXPECT_EQ(pageColumn()->width(), pageWidth);
    EXPECT_EQ(at(row(second)), secondAt);
}

INSTANTIATE_TEST_SUITE_P(Widths, PaneColumnsAtWidth,
                         ::testing::Values(WidthCase{900, true}, WidthCase{1068, true}, WidthCase{1280, false}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             return "Width" + std::to_string(info.param.width);
                         });

}  // namespace
}  // namespace qiro
