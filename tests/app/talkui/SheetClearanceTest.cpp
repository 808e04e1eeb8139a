// Pages keep the open Talk sheet's height clear at their foot, in the real
// shell: the model takes the sheet's height once it has been still for a
// moment, and the page list's bottom margin grows by it.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Shell/AppShell.h"
#include "QiroCore/Store/Store.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

constexpr int kPatience = 10000;

class SheetClearanceTest : public ShellFixture {};

TEST_F(SheetClearanceTest, PagesGainTheOpenSheetsHeightAndLoseItOnClosing) {
    returningUser();
    auto shell = makeShell();
    shell->start();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    AppModel& model = *shell->model();
    for (int i = 1; i <= 30; ++i)
        ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Task %1").arg(i)));
    model.setDestination(Destination::fixed(Destination::Kind::inbox));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = findItem(*window, QStringLiteral("pageList"));
        return list && list->property("count").toInt() >= 30 && findItem(*window, QStringLiteral("commandBarClosed"));
    }, kPatience));
    const qreal closedMargin = list->property("bottomMargin").toReal();
    EXPECT_EQ(model.sheetClearance(), 0);

    model.openPalette();
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = findItem(*window, QStringLiteral("talkSheet"))) != nullptr; },
                                kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sheetClearance() > 0; }, kPatience))
        << "sheet height " << sheet->height() << ", model's " << model.sheetHeight();
    EXPECT_NEAR(model.sheetClearance(), sheet->height(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return qAbs(list->property("bottomMargin").toReal() - (closedMargin + model.sheetClearance())) < 0.5;
    }, kPatience)) << "margin " << list->property("bottomMargin").toReal();
    shoot(*shell, QStringLiteral("talkbar-page-sheet-open"));

    // The slash pane takes the sheet's place: nothing is left to clear.
    model.palette()->setText(QStringLiteral("/commands"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(*window, QStringLiteral("talkSheet")) == nullptr; }, kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sheetClearance() == 0; }, kPatience))
        << "clearance " << model.sheetClearance() << " with no sheet";
    model.palette()->setText(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sheetClearance() > 0; }, kPatience));

    model.closePalette();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sheetClearance() == 0; }, kPatience));
    EXPECT_EQ(list->property("bottomMargin").toReal(), closedMargin);
}

}  // namespace
}  // namespace qiro::test
