// The Talk sheet in the real shell.
// - Pages keep the open sheet's height clear at their foot: the model takes
//   the sheet's height once it has been still for a moment, the page list's
//   bottom margin grows by it, and both go when the sheet does.
// - A crowded sheet: replies with chips, task rows, entity rows and outcomes.
//   The rows are the program's task rows; their menu and tip are made on
//   first use, and the right-click menu still opens from a row in the sheet.
// - The fade under the bar keeps off the day plan only where the plan shows.
// - The slash pane shows the saved commands or the bar's settings cards.
// With QIRO_SHOTS_DIR set, each state is saved in light and dark.

#include "TalkUiTestSupport.h"
#include "app/support/AppTestSupport.h"
#include "app/support/Settled.h"
#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <QRectF>

namespace qiro::test {
namespace {

class SheetShellTest : public ShellFixture {
protected:
    // A returning user's shell, started, its window shown.
    void SetUp() override {
        returningUser();
        shell = makeShell();
        shell->start();
        window = shell->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    AppModel& model() { return *shell->model(); }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
};

int countNamed(QQuickItem* item, const QString& name) {
    int n = item->objectName() == name ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        n += countNamed(child, name);
    return n;
}

// The fade under the bar keeps off the day plan on Today and spans the whole
// page area elsewhere, following the page as it changes.
TEST_F(SheetShellTest, TheFadeFollowsThePlanColumnFromPageToPage) {
    AppModel& model = this->model();
    model.page()->setPlanHidden(false);
    const auto fadeAndOverlay = [&] {
        return std::pair{findItem(*window, QStringLiteral("commandBarFade")),
                         findItem(*window, QStringLiteral("commandBarOverlay"))};
    };
    const auto besidePlan = [&] {
        auto [fade, overlay] = fadeAndOverlay();
        return overlay && overlay->property("overlayModel").value<QObject*>()->property("besidePlan").toBool();
    };
    for (const bool today : {true, false, true}) {
        model.page()->setDestination(Destination::fixed(today ? Destination::Kind::today : Destination::Kind::inbox));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fadeAndOverlay().first && besidePlan() == today; }, kTalkPatience));
        QTest::qWait(20);
        auto [fade, overlay] = fadeAndOverlay();
        const qreal width = overlay->width();
        const qreal planColumn = width >= 733 ? 381 : 281;
        EXPECT_DOUBLE_EQ(fade->width(), today ? width - planColumn : width) << (today ? "Today" : "Inbox");
    }
}

TEST_F(SheetShellTest, PagesGainTheOpenSheetsHeightAndLoseItOnClosing) {
    AppModel& model = this->model();
    for (int i = 1; i <= 30; ++i)
        ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Task %1").arg(i)));
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = findItem(*window, QStringLiteral("pageList"));
        return list && list->property("count").toInt() >= 30 && findItem(*window, QStringLiteral("commandBarClosed"));
    }, kTalkPatience));
    const qreal closedMargin = list->property("bottomMargin").toReal();
    EXPECT_EQ(model.sidePane()->sheetClearance(), 0);

    model.capture()->openPalette();
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = findItem(*window, QStringLiteral("talkSheet"))) != nullptr; },
                                kTalkPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sidePane()->sheetClearance() > 0; }, kTalkPatience))
        << "sheet height " << sheet->height() << ", model's " << model.sidePane()->sheetHeight();
    EXPECT_NEAR(model.sidePane()->sheetClearance(), sheet->height(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const qreal clear = closedMargin + model.sidePane()->sheetClearance();
        return qAbs(list->property("bottomMargin").toReal() - clear) < 0.5;
    }, kTalkPatience)) << "margin " << list->property("bottomMargin").toReal();
    shoot(*shell, QStringLiteral("talkbar-page-sheet-open"));

    // The slash pane takes the sheet's place: nothing is left to clear.
    model.capture()->palette()->setText(QStringLiteral("/commands"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("talkSheet")) == nullptr; }, kTalkPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sidePane()->sheetClearance() == 0; }, kTalkPatience))
        << "clearance " << model.sidePane()->sheetClearance() << " with no sheet";
    model.capture()->palette()->setText(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sidePane()->sheetClearance() > 0; }, kTalkPatience));

    model.capture()->closePalette();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sidePane()->sheetClearance() == 0; }, kTalkPatience));
    EXPECT_EQ(list->property("bottomMargin").toReal(), closedMargin);
}

// "/commands" and "/settings" fill the side pane with their views.
TEST_F(SheetShellTest, TheSlashPaneShowsTheCommandsOrTheSettingsCards) {
    AppModel& model = this->model();
    model.capture()->openPalette();
    const auto shownTitle = [&] {
        QQuickItem* line = findItem(*window, QStringLiteral("slashTopLine"));
        return line && line->isVisible() ? line->property("title").toString() : QString();
    };
    model.capture()->palette()->setText(QStringLiteral("/commands"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("talkCommandsView")) != nullptr; },
                                kTalkPatience));
    EXPECT_EQ(shownTitle(), QStringLiteral("Commands"));
    model.capture()->palette()->setText(QStringLiteral("/settings"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("barSettingsCards")) != nullptr; },
                                kTalkPatience));
    EXPECT_EQ(shownTitle(), QStringLiteral("Settings"));
    QTest::qWait(600);  // the pane's opening
    shoot(*shell, QStringLiteral("talkbar-slash-settings"));
}

TEST_F(SheetShellTest, RowsChipsEntitiesAndOutcomesShowAndARowsMenuOpens) {
    AppModel& model = this->model();
    QList<QUuid> ids;
    for (const char* title : {"Call the plumber about the kitchen tap", "Renew the passport", "Buy stamps",
                              "Water the plants", "Book the dentist", "Send the invoice to Marta"}) {
        const std::optional<TaskItem> task = shell->store()->quickAdd(QString::fromLatin1(title));
        ASSERT_TRUE(task);
        ids << task->id();
    }
    TalkArchive archive;
    for (int i = 0; i < 24; ++i) {
        if (i % 2 == 0) {
            archive.messages.append(TalkMessage::fromOwner(QStringLiteral("What about the errands, round %1?").arg(i)));
            continue;
        }
        TalkMessage m = TalkMessage::reply(QStringLiteral("Here are the errands I found for you (%1).").arg(i));
        m.chips = {ids[i % 6], ids[(i + 1) % 6]};
        m.tasks = {ids[(i + 2) % 6], ids[(i + 3) % 6], ids[(i + 4) % 6]};
        m.resultKind = QStringLiteral("action");
        m.entities = QList<TalkEntityRow>{TalkEntityRow::fresh("Section", "Later", "In Inbox")};
        m.outcome = QStringLiteral("Moved 3 tasks");
        archive.messages.append(m);
    }
    model.talk()->setArchive(archive);
    model.capture()->openPalette();

    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = findItem(*window, QStringLiteral("talkList"));
        return list && list->property("count").toInt() == 24 && findVisibleItem(list, QStringLiteral("taskRow"));
    }, kTalkPatience));
    // The sheet has rolled up on the newest message, which lies wholly in view.
    QQuickItem* newest = nullptr;
    const auto inView = [&](QQuickItem* item) {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        return view.contains(box);
    };
    const bool settled = QTest::qWaitFor([&] {
        newest = findItem(*window, "talkMessage-" + idText(archive.messages.last().id));
        QQuickItem* roll = findItem(*window, QStringLiteral("talkSheetRoll"));
        return newest && roll && roll->property("progress").toDouble() >= 1 && inView(newest);
    }, kTalkPatience);
    ASSERT_NE(newest, nullptr);
    ASSERT_TRUE(settled) << "newest at " << newest->mapToScene(QPointF()).y() << " list "
                         << list->mapToScene(QPointF()).y() << "+" << list->height();
    EXPECT_EQ(countNamed(newest, QStringLiteral("taskRow")), 3);
    EXPECT_TRUE(findVisibleItem(newest, "talk-chip-" + idText(ids[23 % 6])));
    QQuickItem* outcome = findVisibleItem(newest, QStringLiteral("talkOutcome"));
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->property("text").toString(), "Moved 3 tasks");
    EXPECT_EQ(countNamed(list, QStringLiteral("taskRowMenu")), 0) << "no row made its menu before it was asked for";
    shoot(*shell, QStringLiteral("talkbar-crowded"));

    // A right-click on a row in the sheet opens that row's menu.
    // Pressed once it is at rest: on a busy machine the sheet may still be
    // laying out rows above it, and a click where it was would miss it.
    QQuickItem* row = findVisibleItem(newest, QStringLiteral("taskRow"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(waitUntilSettled([&] { return row->mapRectToScene(QRectF(0, 0, row->width(), row->height())); },
                                 kTalkPatience));
    ASSERT_TRUE(inView(row));
    const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, at);
    QQuickItem* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = test::findItem(row, QStringLiteral("taskRowMenu"));
        return menu && menu->property("open").toBool();
    }, kTalkPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* first = findItem(*window, QStringLiteral("menuSelect"));
        return first && first->isVisible();
    }, kTalkPatience));
    EXPECT_EQ(countNamed(list, QStringLiteral("taskRowMenu")), 1) << "only the asked row made one";
    shoot(*shell, QStringLiteral("talkbar-crowded-menu"));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("open").toBool(); }, kTalkPatience));
}

}  // namespace
}  // namespace qiro::test
