// The answer chip: the return mark and its hint only on recommended and
// primary chips, a title that wraps to two lines at most when the host
// narrows the chip, and a wide chip that centres its title.

#include "app/TaskDetail/ui/PaneWindow.h"

#include <QAccessible>

namespace qiro {
namespace {

using test::PaneWindowTest;

class AnswerChipTest : public PaneWindowTest {
protected:
    QQuickItem* make(const QString& properties) {
        return showHost(QStringLiteral(R"(import QtQuick
import Qiro
Window {
    width: 400; height: 200
    property int presses: 0
    AnswerChip { objectName: "chip"; %1; onTriggered: presses += 1 }
})")
                              .arg(properties),
                        QStringLiteral("chip"));
    }
    static QString hint(QQuickItem* item) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(QAccessible::Description) : QString();
    }
};

TEST_F(AnswerChipTest, KindsMarkTheReturnChoiceOnly) {
    open();
    const struct {
        const char* kind;
        bool returns;
    } rows[] = {{"plain", false}, {"recommended", true}, {"solid", false}, {"primary", true}};
    for (const auto& row : rows) {
        QQuickItem* chip = make(QStringLiteral("title: \"Add\"; kind: \"%1\"").arg(QLatin1String(row.kind)));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(test::findVisibleItem(chip, QStringLiteral("answerChipReturn")) != nullptr, row.returns) << row.kind;
        EXPECT_EQ(hint(chip), row.returns ? QStringLiteral("Return also chooses this") : QString()) << row.kind;
        QTest::mouseClick(host.get(), Qt::LeftButton, Qt::NoModifier,
                          chip->mapToScene(QPointF(2, chip->height() / 2)).toPoint());
        EXPECT_EQ(host->property("presses").toInt(), 1) << "the edge is part of the target: " << row.kind;
    }
}

TEST_F(AnswerChipTest, LongTitlesWrapToTwoLinesAndWideChipsCentre) {
    open();
    QQuickItem* chip = make(QStringLiteral(
        "width: 120; title: \"Change the brief so every task in this project is done before noon on weekdays\""));
    ASSERT_NE(chip, nullptr);
    QQuickItem* title = test::findItem(chip, QStringLiteral("answerChipTitle"));
    EXPECT_EQ(title->property("lineCount").toInt(), 2);
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_LE(title->x() + title->width(), chip->width());

    QQuickItem* wide = make(QStringLiteral("width: 300; wide: true; title: \"No\""));
    ASSERT_NE(wide, nullptr);
    QQuickItem* no = test::findItem(wide, QStringLiteral("answerChipTitle"));
    const QPointF centre = no->mapToItem(wide, QPointF(no->width() / 2, 0));
    EXPECT_NEAR(centre.x(), wide->width() / 2, 1.0);
}

}  // namespace
}  // namespace qiro
