// The record button: plain or as a disclosure (chevron, 12-point text,
// "Open"/"Closed"), at least 24 high, cut at its end in a narrow place, and
// pressed by click, Space or Return.

#include "app/TaskDetail/ui/PaneWindow.h"

#include <QAccessible>

namespace qiro {
namespace {

using test::PaneWindowTest;

class RecordButtonTest : public PaneWindowTest {
protected:
    QQuickItem* make(const QString& properties, qreal width) {
        return showHost(QStringLiteral(R"(import QtQuick
import Qiro
Window {
    width: %1; height: 100
    property int presses: 0
    Item { width: %1; height: 100
        RecordButton { objectName: "button"; %2; onActivated: presses += 1 } }
})")
                              .arg(width)
                              .arg(properties),
                        QStringLiteral("button"));
    }
    static QString text(QQuickItem* item, QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(which) : QString();
    }
};

TEST_F(RecordButtonTest, PlainAndDisclosureForms) {
    open();  // the engine with the app model and the design kit
    QQuickItem* plain = make(QStringLiteral("title: \"Details\""), 400);
    ASSERT_NE(plain, nullptr);
    EXPECT_GE(plain->height(), 24);
    EXPECT_EQ(text(plain, QAccessible::Name), QStringLiteral("Details"));
    EXPECT_EQ(text(plain, QAccessible::Description), QString());
    EXPECT_FALSE(test::findVisibleItem(plain, QStringLiteral("recordButtonChevron")));
    QQuickItem* title = test::findItem(plain, QStringLiteral("recordButtonTitle"));
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 14);
    QTest::mouseClick(host.get(), Qt::LeftButton, Qt::NoModifier,
                      plain->mapToScene(QPointF(plain->width() / 2, plain->height() / 2)).toPoint());
    settle();
    host->requestActivate();
    plain->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return plain->hasActiveFocus(); }));
    QTest::keyClick(host.get(), Qt::Key_Space);
    QTest::keyClick(host.get(), Qt::Key_Return);
    EXPECT_EQ(host->property("presses").toInt(), 3);

    QQuickItem* closed = make(QStringLiteral("title: \"What Kiv used\"; expanded: false; muted: true"), 400);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(text(closed, QAccessible::Description), QStringLiteral("Closed"));
    QQuickItem* chevron = test::findVisibleItem(closed, QStringLiteral("recordButtonChevron"));
    ASSERT_NE(chevron, nullptr);
    EXPECT_EQ(chevron->property("name").toString(), QStringLiteral("chevron.right"));
    EXPECT_EQ(test::findItem(closed, QStringLiteral("recordButtonTitle"))->property("font").value<QFont>().pixelSize(), 12);
    closed->setProperty("expanded", true);
    settle();
    EXPECT_EQ(text(closed, QAccessible::Description), QStringLiteral("Open"));
    EXPECT_EQ(chevron->property("name").toString(), QStringLiteral("chevron.down"));

    QQuickItem* narrow = make(QStringLiteral("title: \"A very long record button title that cannot fit\""), 80);
    ASSERT_NE(narrow, nullptr);
    EXPECT_LE(narrow->width(), 80);
    QQuickItem* cut = test::findItem(narrow, QStringLiteral("recordButtonTitle"));
    EXPECT_TRUE(cut->property("truncated").toBool())
        << "cut at its end: " << cut->width() << " of " << cut->property("implicitWidth").toDouble();
}

}  // namespace
}  // namespace qiro
