// The sidebar in a narrow window: an open task sends it away and gives its
// width to the page; the page's sidebar button lets it peek over the page and
// hides it again; closing the task brings it back. A wide window keeps it.

#include "ShellWiring.h"
#include "Qiro/SidePane/SidePane.h"



namespace qiro {
namespace {

class SidebarPeek : public test::ShellWiring {
protected:
    QQuickItem* sidebar() const { return test::findItem(top(), QStringLiteral("sidebarColumn")); }
    QQuickItem* pageColumn() const { return test::findItem(top(), QStringLiteral("pageColumn")); }
    bool sidebarOnScreen() const {
        QQuickItem* column = sidebar();
        return column && column->isVisible() && column->mapToScene(QPointF(0, 0)).x() >= 0;
    }
};

TEST_F(SidebarPeek, AnOpenTaskSendsTheSidebarAwayInANarrowWindowAndTheButtonBringsItOver) {
    ASSERT_NO_FATAL_FAILURE(startAt(QSize(1000, 700)));
    const QUuid task = add(QStringLiteral("Read the lease"));
    ASSERT_NE(pageColumn(), nullptr);
    EXPECT_TRUE(sidebarOnScreen());
    EXPECT_EQ(item(QStringLiteral("sidebarPeekButton")), nullptr) << "no button while the sidebar is there";

    click(row(task));
    EXPECT_EVENTUALLY_TRUE(!sidebarOnScreen());
    EXPECT_EQ(pageColumn()->x(), 0) << "the page takes the sidebar's width";
    QQuickItem* button = waitFor(QStringLiteral("sidebarPeekButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("helpText").toString(), QStringLiteral("Show sidebar"));
    shoot(*shell, QStringLiteral("sidebar-away"));

    click(button);
    EXPECT_TRUE(model->sidePane()->sidebarPeek());
    EXPECT_EVENTUALLY_TRUE(sidebarOnScreen());
    EXPECT_EQ(pageColumn()->x(), 0) << "it peeks over the page";
    EXPECT_GT(sidebar()->z(), pageColumn()->z());
    QQuickItem* hide = waitFor(QStringLiteral("sidebarHideButton"));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->property("helpText").toString(), QStringLiteral("Hide sidebar"));
    shoot(*shell, QStringLiteral("sidebar-peek"));
    click(hide);
    EXPECT_FALSE(model->sidePane()->sidebarPeek());
    EXPECT_EVENTUALLY_TRUE(!sidebarOnScreen());

    // A click on the page puts it away too, and does nothing else.
    click(button);
    EXPECT_EVENTUALLY_TRUE(sidebarOnScreen());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(pageColumn()->width() * 0.5), window->height() / 2));
    EXPECT_FALSE(model->sidePane()->sidebarPeek());
    EXPECT_EQ(model->sidePane()->openTask(), std::optional<QUuid>(task));

    // Peeking when the task closes: back in its column, no button.
    click(button);
    model->sidePane()->closePane();
    EXPECT_FALSE(model->sidePane()->sidebarPeek());
    EXPECT_EVENTUALLY_TRUE(sidebarOnScreen());
    EXPECT_EVENTUALLY_EQ(pageColumn()->x(), 249);
    EXPECT_TRUE(waitGone(QStringLiteral("sidebarPeekButton")));
}

TEST_F(SidebarPeek, AWideWindowKeepsTheSidebarBesideAnOpenTask) {
    ASSERT_NO_FATAL_FAILURE(startAt(QSize(1280, 800)));
    const QUuid task = add(QStringLiteral("Read the lease"));
    click(row(task));
    EXPECT_EVENTUALLY_EQ(model->sidePane()->openTask(), std::optional<QUuid>(task));
    ASSERT_NE(pageColumn(), nullptr);
    QTest::qWait(300);
    EXPECT_TRUE(sidebarOnScreen());
    EXPECT_EQ(pageColumn()->x(), 249);
    EXPECT_EQ(item(QStringLiteral("sidebarPeekButton")), nullptr);
}

}  // namespace
}  // namespace qiro
