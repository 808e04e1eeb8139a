// The date control and the date button in a real window: arrows across a
// month and against the minimum, typed phrases and the error line, quick
// choices, the first weekday, and a typed time applied when the pop-over
// closes.

#include "design/support/DesignTestSupport.h"

#include <QTimeZone>

#include <gmock/gmock.h>

namespace qiro {
namespace {

const QTimeZone kBerlin("Europe/Berlin");

QDateTime berlin(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), kBerlin);
}

QString show(const QVariant& v) {
    return v.toDateTime().toTimeZone(kBerlin).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

class DateControl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.ready); }

    QQuickItem* control() { return w.item(QStringLiteral("control")); }
    QString selection() { return show(control()->property("selection")); }
    QQuickItem* day(int dayOfMonth, bool inShownMonth = true) {
        // Two cells may share an identifier (the 1st of this and the next month).
        QList<QQuickItem*> cells;
        collect(w.window->contentItem(), QStringLiteral("kiv.date.day.%1").arg(dayOfMonth), cells);
        for (QQuickItem* cell : cells)
            if (cell->property("inShownMonth").toBool() == inShownMonth)
                return cell;
        return nullptr;
    }
    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
        if (item->objectName() == name)
            out << item;
        for (QQuickItem* child : item->childItems())
            collect(child, name, out);
    }
    QString monthTitle() { return w.item(QStringLiteral("kivDateMonthTitle"))->property("text").toString(); }

    test::KitWindow w{R"(
        Component.onCompleted: { KivCalendar.timeZone = "Europe/Berlin"; KivCalendar.firstWeekday = 1 }
        KivDateControl {
            objectName: "control"; x: 20; y: 20
            title: "Due"
            naturalText: true
            includesTime: true
        })",
                      {400, 560}};
};

TEST_F(DateControl, ArrowsWalkAcrossTheMonthAndKeepTheTime) {
    control()->setProperty("now", berlin(2026, 3, 9, 10, 0));
    control()->setProperty("selection", berlin(2026, 3, 31, 14, 30));
    EXPECT_EQ(monthTitle(), QStringLiteral("March 2026"));
    QQuickItem* last = day(31);
    ASSERT_NE(last, nullptr);
    w.click(last);
    ASSERT_TRUE(last->hasActiveFocus());

    w.key(Qt::Key_Right);
    EXPECT_EQ(selection(), QStringLiteral("2026-04-01 14:30"));
    EXPECT_EQ(monthTitle(), QStringLiteral("April 2026")) << "the grid follows the focus";
    QQuickItem* first = day(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hasActiveFocus());
    w.key(Qt::Key_Down);
    EXPECT_EQ(selection(), QStringLiteral("2026-04-08 14:30"));
    w.key(Qt::Key_Up);
    w.key(Qt::Key_Up);
    EXPECT_EQ(selection(), QStringLiteral("2026-03-25 14:30"));
    EXPECT_EQ(monthTitle(), QStringLiteral("March 2026"));
}

TEST_F(DateControl, TheMinimumStopsArrowsAndDisablesEarlierDays) {
    control()->setProperty("now", berlin(2026, 3, 9, 10, 0));
    control()->setProperty("minimum", berlin(2026, 3, 20, 18, 0));
    control()->setProperty("selection", berlin(2026, 3, 24, 9, 0));
    QQuickItem* cell = day(24);
    w.click(cell);
    w.key(Qt::Key_Up);  // the 17th is before the minimum's day
    EXPECT_EQ(selection(), QStringLiteral("2026-03-24 09:00"));
    EXPECT_TRUE(cell->hasActiveFocus());
    w.key(Qt::Key_Left);
    EXPECT_EQ(selection(), QStringLiteral("2026-03-23 09:00"));
    EXPECT_FALSE(day(19)->isEnabled());
    EXPECT_TRUE(day(20)->isEnabled()) << "the minimum's own day, whatever its time";
    w.click(day(19));
    EXPECT_EQ(selection(), QStringLiteral("2026-03-23 09:00"));
    // Next week (16 March) is before the minimum; Today and Tomorrow too.
    EXPECT_FALSE(w.item(QStringLiteral("kivDateQuick.Next week"))->isEnabled());
    // A later minimum reaches the cells already shown.
    control()->setProperty("minimum", berlin(2026, 3, 26, 8, 0));
    EXPECT_FALSE(day(24)->isEnabled());
    control()->setProperty("minimum", QVariant());
    EXPECT_TRUE(day(19)->isEnabled());
    EXPECT_TRUE(w.item(QStringLiteral("kivDateQuick.Next week"))->isEnabled());
}

TEST_F(DateControl, TypedPhrasesAndTheErrorLine) {
    control()->setProperty("now", berlin(2026, 3, 9, 10, 0));
    control()->setProperty("selection", berlin(2026, 3, 12, 14, 30));
    QQuickItem* input = w.item(QStringLiteral("kiv.date.input"));
    QQuickItem* error = w.item(QStringLiteral("kivDateError"));
    w.click(input);
    w.type(QStringLiteral("blorp"));
    w.key(Qt::Key_Return);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("blorp")) << "the typed text stays";
    EXPECT_EQ(selection(), QStringLiteral("2026-03-12 14:30"));

    w.click(w.item(QStringLiteral("kivDateQuick.Today")));
    EXPECT_FALSE(error->isVisible()) << "picking a day hides the error";
    EXPECT_EQ(selection(), QStringLiteral("2026-03-09 14:30"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("blorp"));

    w.click(input);
    w.key(Qt::Key_A, Qt::ControlModifier);
    w.type(QStringLiteral("apr 2 9am"));
    w.key(Qt::Key_Return);
    EXPECT_EQ(selection(), QStringLiteral("2026-04-02 09:00"));
    EXPECT_EQ(input->property("text").toString(), QString());
    EXPECT_EQ(monthTitle(), QStringLiteral("April 2026"));
}

TEST_F(DateControl, TheWeekStartsOnTheAppsFirstWeekday) {
    control()->setProperty("selection", berlin(2026, 3, 12, 14, 30));
    w.settle();
    auto weekday = [&](int column) { return w.item(QStringLiteral("kivDateWeekday.%1").arg(column))->property("text").toString(); };
    EXPECT_EQ(weekday(0), QStringLiteral("S"));
    EXPECT_EQ(weekday(1), QStringLiteral("M"));
    QQuickItem* first = day(1);  // Sunday 1 March opens the first row
    ASSERT_NE(first, nullptr);
    const qreal firstColumn = first->x();
    const qreal firstRow = first->y();

    QObject* calendar = w.engine.singletonInstance<QObject*>(qmlTypeId("QiroDesign", 1, 0, "KivCalendar"));
    calendar->setProperty("firstWeekday", 2);
    w.settle();
    EXPECT_EQ(weekday(0), QStringLiteral("M"));
    EXPECT_EQ(weekday(6), QStringLiteral("S"));
    QQuickItem* monday = day(2);
    ASSERT_NE(monday, nullptr);
    EXPECT_EQ(monday->x(), firstColumn) << "with Monday first, Monday the 2nd opens its row";
    EXPECT_GT(monday->y(), firstRow);
    EXPECT_NEAR(day(1)->x(), firstColumn + 6 * (day(2)->width() + 2), 0.01) << "Sunday the 1st ends the first row";
}

// A time typed without Return is applied when the pop-over closes by a click outside.
TEST(DateButton, ATypedTimeIsAppliedWhenThePopoverCloses) {
    test::KitWindow w(R"(
        Component.onCompleted: KivCalendar.timeZone = "Europe/Berlin"
        KivDateButton { objectName: "button"; x: 20; y: 20; title: "Due"; includesTime: true }
        Rectangle { objectName: "elsewhere"; x: 600; y: 500; width: 40; height: 40; color: "transparent" })",
                      {700, 600});
    ASSERT_TRUE(w.ready);
    QQuickItem* button = w.item(QStringLiteral("button"));
    button->setProperty("selection", berlin(2026, 3, 12, 14, 30));
    EXPECT_THAT(button->property("text").toString().toStdString(), ::testing::HasSubstr("Mar 12, 2026"));
    w.click(button);
    ASSERT_TRUE(button->property("open").toBool());
    QQuickItem* time = w.item(QStringLiteral("kivDateTime"));
    w.click(time);
    w.key(Qt::Key_A, Qt::ControlModifier);
    w.type(QStringLiteral("21:05"));
    EXPECT_EQ(show(button->property("selection")), QStringLiteral("2026-03-12 14:30")) << "not before it closes";
    w.click(w.item(QStringLiteral("elsewhere")));
    EXPECT_FALSE(button->property("open").toBool());
    EXPECT_EQ(show(button->property("selection")), QStringLiteral("2026-03-12 21:05"));

    // Done closes it too; a picked day keeps the time of day.
    w.click(button);
    w.click(w.item(QStringLiteral("kivDateQuick.Tomorrow")));
    w.click(w.item(QStringLiteral("kivDateDone")));
    EXPECT_FALSE(button->property("open").toBool());
    EXPECT_THAT(show(button->property("selection")).toStdString(), ::testing::EndsWith("21:05"));
}

// The pop-over and its control are made at the first opening; a day chosen
// there reaches the host, and the host's binding on the date survives it (a
// page's date button follows the page's day after a pick).
TEST(DateButton, ThePopoverIsMadeAtTheFirstOpeningAndAChoiceKeepsTheHostsBinding) {
    test::KitWindow w(R"(
        property date day
        Component.onCompleted: KivCalendar.timeZone = "Europe/Berlin"
        KivDateButton {
            objectName: "button"; x: 20; y: 20; title: "Go to date"
            selection: window.day
            onSelectionChanged: window.day = selection
        })",
                      {700, 600});
    ASSERT_TRUE(w.ready);
    w.root->setProperty("day", berlin(2026, 3, 12, 9, 0));
    QQuickItem* button = w.item(QStringLiteral("button"));
    EXPECT_THAT(button->property("text").toString().toStdString(), ::testing::HasSubstr("Mar 12, 2026"));
    EXPECT_EQ(button->property("picker").value<QObject*>(), nullptr);
    EXPECT_EQ(w.object(QStringLiteral("kivDatePopover")), nullptr) << "made before the first opening";

    w.click(button);
    ASSERT_TRUE(button->property("open").toBool());
    QObject* picker = button->property("picker").value<QObject*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(show(picker->property("selection")), QStringLiteral("2026-03-12 09:00"));
    w.click(w.item(QStringLiteral("kivDateQuick.Tomorrow")));
    w.click(w.item(QStringLiteral("kivDateDone")));
    EXPECT_FALSE(button->property("open").toBool());
    const QString picked = show(button->property("selection"));
    EXPECT_NE(picked, QStringLiteral("2026-03-12 09:00"));
    EXPECT_EQ(show(w.root->property("day")), picked);

    // The host moves on: the button and its control follow.
    w.root->setProperty("day", berlin(2026, 4, 1, 9, 0));
    EXPECT_EQ(show(button->property("selection")), QStringLiteral("2026-04-01 09:00"));
    EXPECT_THAT(button->property("text").toString().toStdString(), ::testing::HasSubstr("Apr 1, 2026"));
    w.click(button);
    EXPECT_EQ(show(picker->property("selection")), QStringLiteral("2026-04-01 09:00"));
    EXPECT_EQ(button->property("picker").value<QObject*>(), picker) << "made once";
}

}  // namespace
}  // namespace qiro
