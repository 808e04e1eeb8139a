// Leaving the day plan leaves no row of its To place list in the making: in
// the real shell, with the engine's background making of objects held (so a
// row asked for below the fold would stay asked for), Today in its calendar
// layout shows a To place list longer than the window; the owner then goes to
// another page, whose tasks the day page's model follows before the page goes.
// Once the day page is hidden and has let go of its rows, or is gone, the
// list never had to call off a row at a place its rows no longer have: such a
// row cannot be called off and would stay for the life of the window.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test {
namespace {

constexpr int kLeavingPatience = 5000;

// Makes nothing on its own: what the engine makes in the background stays
// waiting until the test lets the window's own controller back.
class HeldIncubation : public QQmlIncubationController {};

// Counts the list views' warnings that a row they asked for could not be
// called off, while it lives.
class CalledOffWarnings {
public:
    CalledOffWarnings() {
        s_count = 0;
        s_previous = qInstallMessageHandler(&CalledOffWarnings::handle);
    }
    ~CalledOffWarnings() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QStringLiteral("DelegateModel::cancel")))
            ++s_count;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

class DayPageLeavingTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1300, 900), kLeavingPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
    }
    void TearDown() override {
        if (shell)
            shell->engine()->setIncubationController(window->incubationController());
    }
    QQuickItem* shown(const QString& name) const { return findVisibleItem(window->contentItem(), name); }
    void click(const QString& name) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, kLeavingPatience))
            << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    HeldIncubation held;  // outlives the engine's use of it (TearDown)
};

TEST_F(DayPageLeavingTest, NoRowOfTheToPlaceListIsLeftInTheMaking) {
    // Many tasks due today in a project of their own: Today's To place list
    // runs far below the fold; the Inbox and the roadmap project stay short.
    const Instant today = store->calendar().startOfDay(store->now());
    const QUuid errands = store->addProject(QStringLiteral("Errands"), ProjectColor::blue).id;
    for (int i = 1; i <= 60; ++i)
        store->addTask(QStringLiteral("Errand %1").arg(i), errands, Due(today, false, QStringLiteral("today"), false),
                       Priority::p4, {});
    const QUuid plans = store->addProject(QStringLiteral("Plans"), ProjectColor::sage).id;
    store->addTask(QStringLiteral("Sketch the plan"), plans, std::nullopt, Priority::p4, {});
    model->page()->setPageLayout(ProjectLayout::calendar, Destination::fixed(Destination::Kind::today));
    model->page()->setPageLayout(ProjectLayout::roadmap, Destination::project(plans));

    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"to the Inbox from the sidebar", [&] { click(QStringLiteral("sidebarInbox")); }},
        {"to a project shown as a roadmap", [&] { model->page()->showProject(idText(plans)); }},
    };
    // The day page kept hidden, and let go of as soon as it is hidden.
    for (const int keepHiddenMs : {3'600'000, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(keepHiddenMs > 0 ? "kept hidden" : "let go");
            QQuickItem* content = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (content = shown(QStringLiteral("pageContent"))) != nullptr; },
                                        kLeavingPatience));
            content->setProperty("keepHiddenMs", keepHiddenMs);
            shell->engine()->setIncubationController(window->incubationController());
            ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("sidebarInbox")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("listPage")) != nullptr; }, kLeavingPatience));
            // Whatever the window had in the making is made before the hold.
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->incubationController()->incubatingObjectCount() == 0; },
                                        kLeavingPatience));
            shell->engine()->setIncubationController(&held);

            ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("sidebarToday")));
            QQuickItem* list = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                list = shown(QStringLiteral("toPlaceRows"));
                return list && list->property("count").toInt() >= 60;
            }, kLeavingPatience));
            ASSERT_GT(list->property("contentHeight").toDouble(), 2 * list->height()) << "no rows below the fold";
            QPointer<QQuickItem> dayPage = shown(QStringLiteral("dayPage"));
            ASSERT_NE(dayPage, nullptr);
            const QPointer<QQuickItem> rows = list;

            CalledOffWarnings warnings;
            c.leave();
            if (keepHiddenMs > 0) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return dayPage && !dayPage->isVisible(); }, kLeavingPatience))
                    << "the day page was not kept";
                ASSERT_TRUE(QTest::qWaitFor([&] { return rows.isNull() || rows->property("count").toInt() == 0; },
                                            kLeavingPatience))
                    << "the hidden To place list kept its rows";
            } else {
                ASSERT_TRUE(QTest::qWaitFor([&] { return dayPage.isNull(); }, kLeavingPatience)) << "the day page stayed";
            }
            EXPECT_EQ(warnings.count(), 0) << "the To place list could not call off a row it was making";
        }
    }
}

}  // namespace
}  // namespace qiro::test
