// A call put off to the next turn of the event loop runs once, in order,
// while the object that asked is in use; one asked by a list's row that the
// list let go before the turn does not run (its context is gone at once, the
// row itself only later).

#include "QiroDesign/Design.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace qiro {
namespace {

class KivLaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        installDesign(engine);
        QQmlComponent component(&engine);
        // Each row asks, when made, for a call that reads the row's own parts
        // and the page's by their ids.
        component.setData(R"(import QtQuick
import QiroDesign
Item {
    id: page
    property int rows: 0
    property var ran: []
    function ask(tag) { KivLater.call(page, () => page.ran = page.ran.concat([tag])) }
    function askFor(owner, tag) { KivLater.call(owner, () => page.ran = page.ran.concat([tag])) }
    Item { objectName: "holder" }
    function note() { page.ran = page.ran.concat(["note"]) }
    function noteTwice() { KivLater.call(page, page.note); KivLater.call(page, page.note) }
    Repeater {
        model: page.rows
        Item {
            id: row
            required property int index
            Item { id: part; property string tag: "row " + row.index }
            function report() { page.ran = page.ran.concat([part.tag]) }
            Component.onCompleted: KivLater.call(row, row.report)
        }
    }
})",
                          QUrl(QStringLiteral("qrc:/qiro-tests/KivLater.qml")));
        root.reset(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    }

    QStringList ran() const { return root->property("ran").toStringList(); }
    void turn() { QCoreApplication::sendPostedEvents(); }

    QQmlEngine engine;
    std::unique_ptr<QObject> root;
};

TEST_F(KivLaterTest, CallsRunOnTheNextTurnInOrderAndOnceEach) {
    QMetaObject::invokeMethod(root.get(), "ask", Q_ARG(QVariant, QStringLiteral("first")));
    QMetaObject::invokeMethod(root.get(), "ask", Q_ARG(QVariant, QStringLiteral("second")));
    QMetaObject::invokeMethod(root.get(), "noteTwice");
    EXPECT_TRUE(ran().isEmpty()) << "nothing runs before the turn";
    turn();
    EXPECT_EQ(ran(), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("note")}));
    turn();
    EXPECT_EQ(ran().size(), 3) << "a call runs once";
}

TEST_F(KivLaterTest, ARowLetGoBeforeTheTurnDoesNotRunItsCall) {
    // A number as the model: each change lets every row go and makes new ones.
    root->setProperty("rows", 3);
    root->setProperty("rows", 1);
    testsupport::LogCapture log;
    turn();
    EXPECT_EQ(ran(), QStringList{QStringLiteral("row 0")});
    // Run anyway, the call would fail to find the rows' ids (and compiled
    // code reading them crashes), so none may even be tried.
    for (const auto& line : log.lines())
        ADD_FAILURE() << line.message.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(KivLaterTest, AnOwnerDeletedBeforeTheTurnDoesNotRunItsCall) {
    QObject* holder = root->findChild<QObject*>(QStringLiteral("holder"));
    ASSERT_NE(holder, nullptr);
    QMetaObject::invokeMethod(root.get(), "askFor", Q_ARG(QVariant, QVariant::fromValue(holder)),
                              Q_ARG(QVariant, QStringLiteral("held")));
    QMetaObject::invokeMethod(root.get(), "ask", Q_ARG(QVariant, QStringLiteral("page")));
    delete holder;
    turn();
    EXPECT_EQ(ran(), QStringList{QStringLiteral("page")});
}

}  // namespace
}  // namespace qiro
