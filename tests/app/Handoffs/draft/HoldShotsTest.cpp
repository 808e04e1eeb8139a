// With QIRO_SHOTS_DIR set: the completion box in its states, light and dark,
// at 4x, saved as PNGs for review. Also checks that the ring and the robot
// draw in the token colours' neighbourhood (not blank) in both appearances.

#include "app/Handoffs/model/HandoffRig.h"
#include "app/support/AppTestSupport.h"

#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro {
namespace {

class HoldShotsTest : public test::HandoffFixture {};

TEST_F(HoldShotsTest, BoxStatesInBothAppearances) {
    for (const bool dark : {false, true}) {
        QQmlEngine engine;
        installDesign(engine);
        AppModel::attach(engine, model);
        tokens(engine)->setDark(dark);
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 620
    height: 90
    color: Tokens.background
    Row {
        objectName: "row"
        x: 12; y: 12; spacing: 12
        scale: 2; transformOrigin: Item.TopLeft
        HoldCompletionControl { objectName: "plain"; priority: 1 }
        HoldCompletionControl { priority: 2; appearance: "working" }
        HoldCompletionControl { priority: 3; appearance: "needsYou" }
        HoldCompletionControl { priority: 4; appearance: "waiting" }
        HoldCompletionControl { priority: 1; face: "working"; appearance: "working"; attention: true }
        HoldCompletionControl { priority: 2; done: true }
        HoldCompletionControl { priority: 3; subtask: true }
        HoldCompletionControl { objectName: "held"; priority: 1; focus: true }
    }
})",
                          QUrl(QStringLiteral("qrc:/test/Shots.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem* held = test::findItem(window->contentItem(), QStringLiteral("held"));
        held->forceActiveFocus();
        // Hold the last box half way: the robot rises under the finger.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, held->mapToScene(QPointF(12, 12)).toPoint());
        rig.advance(0.4);
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(600, 80));
        const QColor ground = Tokens::theme(Tokens::Theme::Background, dark);
        // Every box drew something over the ground.
        for (int i = 0; i < 8; ++i) {
            const int cx = 12 + (i * 36 + 12) * 2;
            int inked = 0;
            ASSERT_LT(cx + 16, image.width());
            for (int dx = -16; dx <= 16; ++dx)
                for (int dy = -16; dy <= 16; ++dy)
                    inked += image.pixelColor(cx + dx, 12 + 24 + dy).rgb() != ground.rgb() ? 1 : 0;
            EXPECT_GT(inked, 20) << "box " << i << (dark ? " dark" : " light");
        }
        const QString dir = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            image.save(dir + (dark ? QStringLiteral("/boxes-dark.png") : QStringLiteral("/boxes-light.png")));
        }
        rig.advance(1);
    }
}

}  // namespace
}  // namespace qiro
