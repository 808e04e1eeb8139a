// The pane's layout rules as tables: the shell's columns, the pinned column,
// the chip flow, the sheet roll and the range a list settles on per frame.

#include "Qiro/TaskDetail/FlowLayout.h"
#include "Qiro/TaskDetail/PinnedColumn.h"
#include "Qiro/TaskDetail/SettledRange.h"
#include "Qiro/TaskDetail/SheetRoll.h"
#include "Qiro/TaskDetail/ShellLayout.h"

#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ShellLayoutTest, PaneWidthIsAThirdOfThePageClampedAndRounded) {
    struct Case {
        double window;
        double pane;
    };
    for (const Case& c : {Case{1200, 380}, Case{1450, 420}, Case{1600, 440}, Case{1337, 381}, Case{249, 380},
                          Case{5000, 440}})
        EXPECT_EQ(ShellLayout::paneWidth(c.window), c.pane) << c.window;
}

TEST(ShellLayoutTest, ThePageGivesWayToAnOpenPaneAndThePaneStaysAtTheRightEdge) {
    struct Case {
        bool paneOpen;
        bool sidebarAway;
        double pageX;
        double pageWidth;
    };
    const QRectF bounds(0, 0, 1200, 800);
    for (const Case& c : {Case{true, false, 249, 571}, Case{true, true, 0, 820}, Case{false, false, 249, 951},
                          Case{false, true, 0, 1200}}) {
        const QList<QRectF> frames = ShellLayout::place(4, bounds, c.paneOpen, c.sidebarAway);
        ASSERT_EQ(frames.size(), 4);
        EXPECT_EQ(frames[0], QRectF(0, 0, 248, 800)) << "the sidebar stays at the left edge";
        EXPECT_EQ(frames[1], QRectF(248, 0, 1, 800));
        EXPECT_EQ(frames[2], QRectF(c.pageX, 0, c.pageWidth, 800)) << c.paneOpen << c.sidebarAway;
        EXPECT_EQ(frames[3], QRectF(820, 0, 380, 800)) << "the pane is laid out even while closed";
    }
    EXPECT_TRUE(ShellLayout::place(2, bounds, true, false).isEmpty());
    EXPECT_EQ(ShellLayout::place(3, bounds, true, false).size(), 3) << "no pane frame with three subviews";
    EXPECT_EQ(ShellLayout::place(4, QRectF(0, 0, 300, 100), true, false)[2].width(), 0) << "never negative";
    EXPECT_EQ(ShellLayout::measure(std::nullopt, std::nullopt), QSizeF(1280, 800));
    EXPECT_EQ(ShellLayout::measure(900, std::nullopt), QSizeF(900, 800));
}

TEST(PinnedColumnTest, TheFlexibleChildTakesWhatIsLeftButNeverLessThanNothing) {
    struct Case {
        QList<double> natural;
        int flexible;
        double height;
        QList<double> heights;
    };
    for (const Case& c : {Case{{40, 300, 52}, 1, 600, {40, 508, 52}}, Case{{40, 300, 52}, 0, 600, {248, 300, 52}},
                          Case{{400, 10, 300}, 1, 600, {400, 0, 300}}, Case{{40, 30}, 5, 600, {40, 30}},
                          Case{{40, 30}, -1, 600, {40, 30}}, Case{{}, 0, 600, {}}})
        EXPECT_EQ(PinnedColumn::heights(c.natural, c.flexible, c.height), c.heights) << c.flexible;
    const QList<QSizeF> sizes{QSizeF(100, 40), QSizeF(220, 30)};
    EXPECT_EQ(PinnedColumn::measure(300, 500, sizes), QSizeF(300, 500)) << "a finite proposal is the answer";
    EXPECT_EQ(PinnedColumn::measure(std::nullopt, std::nullopt, sizes), QSizeF(220, 70));
    EXPECT_EQ(PinnedColumn::measure(300, std::numeric_limits<double>::infinity(), sizes), QSizeF(300, 70));
    EXPECT_EQ(PinnedColumn::measure(std::nullopt, std::nullopt, {}), QSizeF(0, 0));
    EXPECT_EQ(PinnedColumn::measure(120, std::nullopt, {}), QSizeF(120, 0));
}

TEST(FlowLayoutTest, ChipsBreakStrictlyAndWideOnesKeepTheirWidth) {
    const QList<QSizeF> three{QSizeF(40, 20), QSizeF(40, 20), QSizeF(40, 20)};
    EXPECT_EQ(FlowLayout::rows(three, 132, 6).size(), 1) << "a chip ending exactly at the width stays";
    const QList<FlowLayout::Row> wrapped = FlowLayout::rows(three, 131, 6);
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_EQ(wrapped[1].indices, QList<int>{2});
    EXPECT_EQ(FlowLayout::place(three, 131, 6)[2], QPointF(0, 26));

    const QList<QSizeF> wide{QSizeF(200, 20)};
    EXPECT_EQ(FlowLayout::place(wide, 100, 6)[0], QPointF(0, 0));
    EXPECT_EQ(FlowLayout::measure(wide, 100, 6), QSizeF(100, 20)) << "the reported width is still the proposal";
    const QList<QSizeF> wideAfterOne{QSizeF(50, 20), QSizeF(200, 20)};
    EXPECT_EQ(FlowLayout::rows(wideAfterOne, 100, 6).size(), 2);

    const QList<QSizeF> mixed{QSizeF(80, 20), QSizeF(80, 30)};
    EXPECT_EQ(FlowLayout::measure(mixed, 100, 6).height(), 56) << "rows of 20 and 30 with spacing 6";
    EXPECT_EQ(FlowLayout::measure(mixed, std::nullopt, 6), QSizeF(166, 30)) << "an open width is one row";
    EXPECT_EQ(FlowLayout::measure({}, std::nullopt, 6), QSizeF(0, 0));
    EXPECT_TRUE(FlowLayout::rows({}, 100, 6).isEmpty());
}

TEST(SheetRollTest, TheSheetRollsUpAndFadesInOverTheFirstHalf) {
    struct Case {
        double progress;
        double height;
        double opacity;
    };
    const QSizeF natural(400, 240);
    for (const Case& c : {Case{0, 0, 0}, Case{0.25, 60, 0.5}, Case{0.5, 120, 1}, Case{1, 240, 1}}) {
        EXPECT_EQ(SheetRoll::size(natural, c.progress), QSizeF(400, c.height)) << c.progress;
        EXPECT_DOUBLE_EQ(SheetRoll::opacity(c.progress), c.opacity) << c.progress;
    }
    EXPECT_EQ(SheetRoll::contentY(60, natural), -180) << "the content's bottom sits on the bounds' bottom";
}

TEST(SheetRollTest, OneMeasurementPerWidthDuringARollAndAfreshAtRest) {
    SheetRoll::Measure measure;
    int calls = 0;
    const auto measureAt = [&](std::optional<double> width) {
        ++calls;
        return QSizeF(width.value_or(0), 100 + calls);
    };
    for (double progress : {0.1, 0.3, 0.6, 0.9}) {
        measure.inputsChanged(progress);
        EXPECT_EQ(measure.natural(400, measureAt).height(), 101);
    }
    EXPECT_EQ(calls, 1);
    measure.natural(500, measureAt);
    EXPECT_EQ(calls, 2) << "a new width is measured";
    measure.natural(std::nullopt, measureAt);
    EXPECT_EQ(calls, 3) << "an absent width matches only an absent width";
    measure.inputsChanged(1);
    measure.natural(std::nullopt, measureAt);
    EXPECT_EQ(calls, 4) << "at rest the content is measured again";
}

// A list following the range sees only where it ends up for the frame, not
// each step of the bindings on the way (the top of a record passed while the
// pane jumps to its end); off screen there is no frame to wait for.
TEST(SettledRangeTest, TheRangeMovesOncePerFrameToWhereItEndsUp) {
    QQuickWindow window;
    window.resize(200, 200);
    qiro::SettledRange range(window.contentItem());
    QSignalSpy settled(&range, &qiro::SettledRange::settled);
    QList<QPair<qreal, qreal>> seen;
    QObject::connect(&range, &qiro::SettledRange::settled,
                     [&] { seen.append({range.settledFrom(), range.settledTo()}); });
    for (const auto& [from, to] : {std::pair{0.0, 900.0}, {400.0, 1300.0}, {2000.0, 2000.0}}) {
        range.setFrom(from);
        range.setTo(to);
    }
    EXPECT_EQ(settled.count(), 0) << "nothing passes on before the frame";
    window.grabWindow();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), qMakePair(2000.0, 2000.0));
    range.setTo(2100);
    range.setTo(2000);
    window.grabWindow();
    EXPECT_EQ(seen.size(), 1) << "back where it was: no change to pass on";

    range.setParentItem(nullptr);
    range.setFrom(10);
    range.setTo(20);
    ASSERT_EQ(seen.size(), 3) << "outside a window each change passes on at once";
    EXPECT_EQ(seen.last(), qMakePair(10.0, 20.0));
}

}  // namespace
