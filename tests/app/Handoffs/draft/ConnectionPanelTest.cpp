// The connection panel over the window, driven with the mouse and keys: both
// routes, the button rules, Return and Escape, the restored key, saving and
// the error row, and a route swap that keeps the typed text. With
// QIRO_SHOTS_DIR set it also leaves screenshots of the panel there.

#include "app/Handoffs/model/HandoffRig.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "app/support/AppTestSupport.h"

#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::findItem;

class ConnectionPanelTest : public test::HandoffFixture {
protected:
    QUuid task = rig.addTask(QStringLiteral("Plan the trip"));
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    void SetUp() override { runs->routeState = {}; }
    void TearDown() override { window.reset(); }

    void open(bool dark = false) {
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, model);
        tokens(*engine)->setDark(dark);
        QQmlComponent component(engine.get());
        component.setData(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 720
    height: 560
    color: Tokens.background
    Text { x: 24; y: 24; text: "Inbox"; color: Tokens.ink; font.pixelSize: 22 }
    ConnectionOverlay { anchors.fill: parent }
})",
                          QUrl(QStringLiteral("qrc:/test/PanelWindow.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // A hand-off without a connection brings the panel up.
    void waitForConnection() {
        model.handoffs()->handOffTask(task, false, true, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel() && panel()->isVisible(); }));
    }
    QQuickItem* item(const char* name) const {
        return findItem(window->contentItem(), QString::fromLatin1(name));
    }
    QQuickItem* panel() const { return item("connectionPanel"); }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    void key(Qt::Key k) { QTest::keyClick(window.get(), k); }
    void click(QQuickItem* target) {
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    bool shown(const char* name) const {
        QQuickItem* i = item(name);
        return i && i->isVisible();
    }
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

TEST_F(ConnectionPanelTest, TheKeyRouteTrimsForItsButtonAndReturnSendsEvenABlankKey) {
    open();
    waitForConnection();
    EXPECT_TRUE(shown("connectionChatGPT"));
    EXPECT_FALSE(shown("connectionServerField"));
    EXPECT_FALSE(shown("connectionPrivacyNote"));
    EXPECT_FALSE(shown("connectionError"));
    QQuickItem* connect = item("connectionConnect");
    ASSERT_NE(connect, nullptr);
    EXPECT_FALSE(connect->isEnabled());
    type(QStringLiteral("   "));
    EXPECT_FALSE(connect->isEnabled()) << "a blank key cannot be sent with the button";
    EXPECT_EQ(model.handoffs()->connectionKeyDraft(), QStringLiteral("   "));
    key(Qt::Key_Return);
    EXPECT_EQ(model.handoffs()->connectionError(), QStringLiteral("Paste an OpenRouter key to continue."));
    EXPECT_TRUE(shown("connectionError"));
    EXPECT_TRUE(runs->savedKeys.isEmpty());
    shoot(QStringLiteral("panel-key-error"));

    type(QStringLiteral("sk-or-1"));
    EXPECT_TRUE(connect->isEnabled());
    click(connect);
    EXPECT_EQ(runs->savedKeys, QStringList{QStringLiteral("sk-or-1")});
    EXPECT_FALSE(model.handoffs()->connectionError()) << "a new attempt clears the old sentence";
}

TEST_F(ConnectionPanelTest, SavingDisablesTheFieldAndButtonAndTheErrorRowShowsTheSentence) {
    open();
    waitForConnection();
    type(QStringLiteral("sk-or-2"));
    key(Qt::Key_Return);
    EXPECT_TRUE(model.handoffs()->connectionSaving());
    QQuickItem* connect = item("connectionConnect");
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_EQ(connect->property("text").toString(), QStringLiteral("Connecting\u2026"));
    EXPECT_FALSE(item("connectionKeyField")->isEnabled());
    shoot(QStringLiteral("panel-key-saving"));
    model.handoffs()->finishConnectionAttempt(QStringLiteral("That key didn't work."));
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_EQ(connect->property("text").toString(), QStringLiteral("Connect"));
    EXPECT_EQ(item("connectionError")->property("text").toString(), QStringLiteral("That key didn't work."));
}

TEST_F(ConnectionPanelTest, TheServerRouteSendsTheCodeUntrimmedWithTheTypedAddress) {
    runs->toServer = true;
    open(true);
    waitForConnection();
    EXPECT_FALSE(shown("connectionChatGPT"));
    EXPECT_TRUE(shown("connectionPrivacyNote"));
    click(item("connectionServerField"));
    type(QStringLiteral("https://kiv.example.test"));
    EXPECT_EQ(model.handoffs()->connectionServerDraft(), QStringLiteral("https://kiv.example.test"));
    click(item("connectionKeyField"));
    type(QStringLiteral("  "));
    QQuickItem* connect = item("connectionConnect");
    EXPECT_TRUE(connect->isEnabled()) << "the code is not trimmed for the button";
    EXPECT_EQ(model.handoffs()->connectionKeyDraft(), QString()) << "only the key route keeps its text";
    shoot(QStringLiteral("panel-server-dark"));
    click(connect);
    ASSERT_EQ(runs->enrolments.size(), 1);
    EXPECT_EQ(runs->enrolments[0], std::pair(QStringLiteral("https://kiv.example.test"), QStringLiteral("  ")));
}

TEST_F(ConnectionPanelTest, EscapeTheCloseButtonAndTheScrimEndTheWait) {
    open();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        waitForConnection();
        if (way == 0)
            key(Qt::Key_Escape);
        else if (way == 1)
            click(item("connectionClose"));
        else
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_FALSE(model.handoffs()->pendingConnectionTask());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("connectionOverlay"); }));
    }
    // A click on the panel itself is not a click on the scrim.
    waitForConnection();
    click(item("connectionPanelCard"));
    EXPECT_TRUE(model.handoffs()->pendingConnectionTask());
}

TEST_F(ConnectionPanelTest, TheKeyComesBackWhenThePanelReturnsAndSurvivesARouteSwap) {
    open();
    waitForConnection();
    type(QStringLiteral("sk-or-3"));
    key(Qt::Key_Escape);
    waitForConnection();
    QQuickItem* field = item("connectionKeyField");
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("sk-or-3"));

    runs->toServer = true;
    model.handoffs()->noteConnectionRouteChanged();
    EXPECT_TRUE(shown("connectionServerField"));
    EXPECT_EQ(item("connectionKeyField")->property("text").toString(), QStringLiteral("sk-or-3"));
    EXPECT_EQ(item("connectionKeyField")->property("echoMode").toInt(), 2) << "a password field";
}

TEST_F(ConnectionPanelTest, SignInWithChatGPTOnlySaysWhatItsSettingsCardSays) {
    open();
    waitForConnection();
    EXPECT_FALSE(shown("connectionComingSoon"));
    click(item("connectionChatGPT"));
    EXPECT_TRUE(shown("connectionComingSoon"));
    // The settings' ChatGPT card's sentence, not a promise of its own.
    EXPECT_EQ(item("connectionComingSoon")->property("text").toString(),
              QStringLiteral("Not available in Kiv. OpenAI limits this to selected apps."));
    EXPECT_TRUE(runs->savedKeys.isEmpty());
    EXPECT_FALSE(model.handoffs()->connectionSaving());
    shoot(QStringLiteral("panel-key-light"));
    tokens(*engine)->setDark(true);
    shoot(QStringLiteral("panel-key-dark"));
}

}  // namespace
}  // namespace qiro
