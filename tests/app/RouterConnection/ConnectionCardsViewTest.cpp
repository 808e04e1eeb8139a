// The connection cards in a small window over a real model: the lines and
// buttons follow the model, clicks and keys reach it. With QIRO_SHOTS_DIR set,
// the window is saved as PNGs in light and dark.

#include "RouterRig.h"

#include "app/support/AppTestSupport.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::findItem;
using test::RouterRig;

class ConnectionCardsView : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, *r.rig.model);
        QQmlComponent component(engine.get());
        component.setData(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 520
    height: 260
    color: Tokens.background
    ConnectionCards { objectName: "cards"; x: 32; y: 32; width: parent.width - 64; focus: true }
})",
                          QUrl(QStringLiteral("qrc:/test/ConnectionCardsHost.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
    QString text(const QString& name) const {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<missing>");
    }
    void click(QQuickItem* target) {
        // Rows place their children when the window is next polished; a frame
        // makes sure the target is where the pointer goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->isVisible() && target->width() > 0; }));
        (void)window->grabWindow();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void saveShots(const QString& name) {
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        Tokens* tokens = qiro::tokens(*engine);
        for (const bool dark : {false, true}) {
            tokens->setDark(dark);
            QTest::qWait(50);
            window->grabWindow().save(
                QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"))));
        }
        tokens->setDark(false);
    }

    RouterRig r;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ConnectionCardsView, FollowsTheSignInAndTheKey) {
    EXPECT_TRUE(r.network->running);  // shown: the card watches the network
    EXPECT_EQ(text(QStringLiteral("connectionStatus0")), QStringLiteral("Not connected"));
    EXPECT_EQ(text(QStringLiteral("connectionButton0")), QStringLiteral("Sign in"));
    EXPECT_FALSE(item(QStringLiteral("connectionCheck0"))->isVisible());
    saveShots(QStringLiteral("cards-idle"));

    click(item(QStringLiteral("connectionButton0")));
    EXPECT_EQ(text(QStringLiteral("connectionStatus0")), QStringLiteral("Opening your browser…"));
    EXPECT_FALSE(item(QStringLiteral("connectionButton0"))->isEnabled());
    RouterRig::turn();
    r.script->open(QUrl(QStringLiteral("https://openrouter.ai/auth")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(QStringLiteral("connectionStatus0")) == QStringLiteral("Waiting for your browser…"); }));
    EXPECT_EQ(text(QStringLiteral("connectionButton0")), QStringLiteral("Cancel"));
    saveShots(QStringLiteral("cards-waiting"));

    r.script->signInAnswer.set([] { return QStringLiteral("sk-or-v1-view"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(QStringLiteral("connectionStatus0")) == QStringLiteral("Connected on this computer"); }));
    EXPECT_EQ(text(QStringLiteral("connectionButton0")), QStringLiteral("Sign out"));
    ASSERT_TRUE(item(QStringLiteral("connectionCheck0"))->isVisible());

    click(item(QStringLiteral("connectionCheck0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.script->checks == 1; }));
    r.script->checkAnswer.set([] { return QString(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(QStringLiteral("connectionResult0")) == QStringLiteral("Connection checked."); }));
    saveShots(QStringLiteral("cards-connected"));

    r.script->running = 2;
    click(item(QStringLiteral("connectionButton0")));
    EXPECT_EQ(text(QStringLiteral("connectionStatus0")), QStringLiteral("Signing out takes back 2 running tasks"));
    saveShots(QStringLiteral("cards-confirm"));
    // Keys: Down moves to the ChatGPT card (dismissing the question), Up back, Return presses.
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(r.card.settingsSelection(), 1);
    EXPECT_FALSE(r.card.routerSignOutConfirmation());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(r.script->opened.last(), RouterSettings::chatGPTClientPage());
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(r.card.routerSignOutConfirmation());
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(text(QStringLiteral("connectionStatus0")), QStringLiteral("Signed out on this computer"));
}

TEST_F(ConnectionCardsView, StopsWatchingWhenHidden) {
    item(QStringLiteral("cards"))->setVisible(false);
    EXPECT_FALSE(r.network->running);
    item(QStringLiteral("cards"))->setVisible(true);
    EXPECT_TRUE(r.network->running);
}

}  // namespace
}  // namespace qiro
